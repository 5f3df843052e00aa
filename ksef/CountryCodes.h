#pragma once
#include <cstddef>
#include <string>

// The country codes FA(3) knows: the ISO codes of KodKraju, with their Polish names, and
// the EU VAT prefixes of KodUE (which differ only for Greece: country GR, prefix EL).
namespace CountryCodes {

struct Country {
    const char* code; // "PL", "DE", ...
    const char* name; // "Polska", "Niemcy", ...
};

// Every country of the schema's KodKraju list: Poland first, then the others in Polish
// alphabetical order of their names; the count in *count.
const Country* All(size_t* count);

// The Polish name of a code of the list, or null for anything else.
const char* NameOf(const std::string& code);

// True for a code of the schema's KodKraju list ("DE", "CH", "XI"...).
bool IsCountry(const std::string& code);

// The KodUE prefix of an EU VAT number written with prefix ("DE" -> "DE", "EL" and
// "GR" -> "EL"); "" when prefix is no EU country. Poland ("PL") is one.
std::string EuVatPrefix(const std::string& prefix);

// The country (KodKraju) of an EU VAT prefix: "EL" -> "GR", others unchanged.
std::string CountryOfVatPrefix(const std::string& prefix);

// True for a country (KodKraju) whose firms carry EU VAT numbers: the member states and
// Northern Ireland ("XI"). Poland is one.
bool IsEu(const std::string& country);

} // namespace CountryCodes
