#pragma once
#include <string>

// The country codes FA(3) knows: the ISO codes of KodKraju and the EU VAT prefixes of
// KodUE (which differ only for Greece: country GR, prefix EL).
namespace CountryCodes {

// True for a code of the schema's KodKraju list ("DE", "CH", "XI"...).
bool IsCountry(const std::string& code);

// The KodUE prefix of an EU VAT number written with prefix ("DE" -> "DE", "EL" and
// "GR" -> "EL"); "" when prefix is no EU country. Poland ("PL") is one.
std::string EuVatPrefix(const std::string& prefix);

// The country (KodKraju) of an EU VAT prefix: "EL" -> "GR", others unchanged.
std::string CountryOfVatPrefix(const std::string& prefix);

} // namespace CountryCodes
