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

bool HasDigit(const std::string& text)
{
    for (char c : text)
        if (IsDigit(c))
            return true;
    return false;
}

// The country named by the first two letters of a compact number ("GR" for "EL"), or "".
std::string CountryOfPrefix(const std::string& compact)
{
    if (compact.size() < 2 || !IsLetter(compact[0]) || !IsLetter(compact[1]))
        return "";
    const std::string prefix = compact.substr(0, 2);
    if (prefix == "EL")
        return "GR";
    return CountryCodes::IsCountry(prefix) ? prefix : "";
}

} // namespace

void BuyerId::Set(Kind kind, const std::string& prefix, const std::string& number)
{
    fKind = kind;
    fPrefix = prefix;
    fNumber = number;
}

bool BuyerId::Refuse(Problem problem)
{
    fProblem = problem;
    return false;
}

bool BuyerId::Parse(const std::string& text, const std::string& country, bool privatePerson)
{
    Set(kNone, "", "");
    fProblem = kNoProblem;
    fCountry = country;
    fPrefixCountry.clear();
    if (!CountryCodes::IsCountry(country))
        return Refuse(kUnknownCountry);
    const std::string compact = Compact(text);
    if (privatePerson || compact.empty())
        return true;
    return country == "PL" ? ParsePolish(text, compact) : ParseForeign(text, compact);
}

bool BuyerId::ParseTyped(const std::string& text, const std::string& country, bool privatePerson)
{
    if (!Parse(text, country, privatePerson) || privatePerson || country != "PL" || fKind == kNip)
        return fProblem == kNoProblem;
    // Another country's number (read by its prefix), or no number at all.
    if (fKind != kNone) {
        fPrefixCountry = fCountry;
        fCountry = country;
        return Refuse(kOtherCountry);
    }
    return Compact(text).empty() || Refuse(kBadNip);
}

bool BuyerId::ParsePolish(const std::string& text, const std::string& compact)
{
    // A consumer's word for "none", or a personal number: no tax number at all.
    if (!HasDigit(compact) || compact.rfind("PESEL", 0) == 0)
        return true;
    const std::string prefix = CountryOfPrefix(compact);
    const std::string rest = prefix.empty() ? compact : compact.substr(2);
    if (prefix == "PL" || (prefix.empty() && AllDigits(compact))) {
        if (!Nip::IsValid(rest))
            return Refuse(kBadNip);
        Set(kNip, "", rest);
        return true;
    }
    if (prefix.empty())
        return true; // letters inside, no country to tell: BrakID
    // Kept as such buyers were always written: the prefix tells the country.
    fCountry = prefix;
    const std::string vatPrefix = CountryCodes::EuVatPrefix(compact.substr(0, 2));
    if (vatPrefix.empty()) {
        Set(kOther, prefix, text);
        return true;
    }
    if (!IsVatUeNumber(rest))
        return Refuse(kBadVatUe);
    Set(kVatUe, vatPrefix, rest);
    return true;
}

bool BuyerId::ParseForeign(const std::string& text, const std::string& compact)
{
    const std::string prefix = CountryOfPrefix(compact);
    if (!prefix.empty() && prefix != fCountry) {
        fPrefixCountry = prefix;
        return Refuse(kOtherCountry);
    }
    if (!CountryCodes::IsEu(fCountry)) {
        Set(kOther, fCountry, text);
        return true;
    }
    const std::string rest = prefix.empty() ? compact : compact.substr(2);
    if (!IsVatUeNumber(rest))
        return Refuse(kBadVatUe);
    Set(kVatUe, CountryCodes::EuVatPrefix(fCountry), rest);
    return true;
}
