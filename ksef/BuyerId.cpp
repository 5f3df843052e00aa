/*
 * Sorts a buyer's identifier text into a Polish NIP, an EU VAT number, another country's number or
 * none. Parse compacts the text, then lets its first two characters, when both are letters, choose
 * the branch. Set writes kind, prefix, number and country together, so they stay consistent.
 */
#include "ksef/BuyerId.h"

#include "ksef/CountryCodes.h"
#include "ksef/Nip.h"

namespace {

bool IsLetter(char c) { return c >= 'A' && c <= 'Z'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Upper case, without the blanks, hyphens and dots people write numbers with.
std::string Compact(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '-' || c == '.')
            continue;
        out += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    return out;
}

// The schema's NrVatUE: 1 to 12 of digits, capitals, "+" and "*".
bool IsVatUeNumber(const std::string& number)
{
    if (number.empty() || number.size() > 12)
        return false;
    for (char c : number)
        if (!IsDigit(c) && !IsLetter(c) && c != '+' && c != '*')
            return false;
    return true;
}

bool AllDigits(const std::string& text)
{
    for (char c : text)
        if (!IsDigit(c))
            return false;
    return true;
}

} // namespace

void BuyerId::Set(Kind kind, const std::string& prefix, const std::string& number,
                  const std::string& country)
{
    fKind = kind;
    fPrefix = prefix;
    fNumber = number;
    fCountry = country;
}

// False means refused; only then is reason written, so it must not be null.
bool BuyerId::Parse(const std::string& text, std::string* reason)
{
    // Resetting first means a refused text leaves kNone, not an earlier call's result.
    Set(kNone, "", "", "PL");
    const std::string compact = Compact(text);
    const bool prefixed = compact.size() >= 2 && IsLetter(compact[0]) && IsLetter(compact[1]);
    const std::string prefix = prefixed ? compact.substr(0, 2) : "";
    const std::string rest = prefixed ? compact.substr(2) : compact;
    if (compact.empty())
        return true;
    // "pl 123-45" compacts to "PL12345", so "12345" is checked; bare digits are checked whole.
    if (prefix == "PL" || (!prefixed && AllDigits(compact))) {
        if (!Nip::IsValid(rest)) {
            *reason = "nieprawidłowy NIP nabywcy: \"" + text + "\"";
            return false;
        }
        Set(kNip, "", rest, "PL");
        return true;
    }
    if (!prefixed)
        return true; // letters inside, no country to tell: BrakID
    const std::string vatPrefix = CountryCodes::EuVatPrefix(prefix);
    if (!vatPrefix.empty()) {
        if (!IsVatUeNumber(rest)) {
            *reason = "nieprawidłowy numer VAT UE nabywcy: \"" + text + "\"";
            return false;
        }
        // Prefix and country are stored separately because they can differ: Greece uses EL for VAT
        // but GR as country.
        Set(kVatUe, vatPrefix, rest, CountryCodes::CountryOfVatPrefix(vatPrefix));
        return true;
    }
    // The number keeps the text as given, prefix and separators included. An unknown prefix stays
    // kNone and still succeeds.
    if (CountryCodes::IsCountry(prefix))
        Set(kOther, prefix, text, prefix);
    return true;
}
