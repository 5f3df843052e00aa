/*
 * Turns stored values and FA(3) codes into the Polish texts a page prints. The functions keep no
 * state. Amounts, prices and quantities all go through Plain, which groups thousands and sets a
 * decimal comma. Most code lookups hand back an unknown value as it came, so that the page still
 * shows it.
 */
#include "printing/PageFormat.h"

#include "ksef/Decimal.h"
#include "printing/CountryNames.h"

namespace PageFormat {
namespace {

bool IsDigits(const std::string& text)
{
    // An empty text is no number; otherwise Rate would print a missing rate as a bare "%".
    if (text.empty())
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// "1234567" as "1 234 567".
std::string Grouped(const std::string& digits)
{
    std::string out;
    for (size_t i = 0; i < digits.size(); i++) {
        // A space goes wherever a multiple of three digits is left: in "1234567" before the 2 and
        // the 5, with 6 and 3 to go. The i > 0 keeps "123" from starting with one.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += ' ';
        out += digits[i];
    }
    return out;
}

// A plain decimal with its whole part grouped and a comma, at least minFraction decimals.
std::string Plain(const std::string& text, size_t minFraction)
{
    // What is not a plain decimal is printed unchanged rather than refused.
    if (!Decimal::IsPlain(text))
        return text;
    // The sign is set aside so that it is not counted as a digit when grouping: "-1234.5" with two
    // decimals becomes "1 234" and "50", then "-1 234,50".
    const bool negative = text[0] == '-';
    const std::string body = negative ? text.substr(1) : text;
    const size_t point = body.find('.');
    const std::string whole = body.substr(0, point);
    std::string fraction = point == std::string::npos ? "" : body.substr(point + 1);
    // Only pads, never cuts or rounds: a price of 0.1234 keeps its four decimals.
    if (fraction.size() < minFraction)
        fraction.append(minFraction - fraction.size(), '0');
    return (negative ? "-" : "") + Grouped(whole.empty() ? "0" : whole) + (fraction.empty() ? "" : "," + fraction);
}

} // namespace

std::string Money(int64_t grosze) { return Plain(Decimal::FromGrosze(grosze), 2); }

std::string Price(const std::string& decimal) { return Plain(decimal, 2); }

// No least number of decimals, so "2" stays "2", while zeros already there, as in "2.50", are
// kept.
std::string Quantity(const std::string& decimal) { return Plain(decimal, 0); }

std::string Rate(const std::string& p12)
{
    if (IsDigits(p12))
        return p12 + "%";
    if (p12 == "0 KR")
        return "0%";
    // substr(1) drops the 0 but keeps the space, so "0 WDT" becomes "0% WDT".
    if (p12 == "0 WDT" || p12 == "0 EX")
        return "0%" + p12.substr(1);
    if (p12.rfind("np", 0) == 0)
        return "np";
    return p12;
}

std::string Account(const std::string& account)
{
    // Only 26 bare digits are grouped, as two and then six fours; an account with spaces or a
    // country prefix is returned as it stands.
    if (account.size() != 26 || !IsDigits(account))
        return account;
    std::string out = account.substr(0, 2);
    for (size_t i = 2; i < account.size(); i += 4)
        out += " " + account.substr(i, 4);
    return out;
}

std::string PaymentForm(const std::string& code)
{
    static const char* const kForms[] = {"Gotówka", "Karta", "Bon", "Czek", "Kredyt", "Przelew", "Płatność mobilna"};
    // The length is checked first, so "12" is not taken for "1" and the index stays within the
    // seven names.
    if (code.size() == 1 && code[0] >= '1' && code[0] <= '7')
        return kForms[code[0] - '1'];
    return code;
}

std::string Identification(const Fa3Party& party)
{
    // Comes before the kind of number, so a private person's id is not printed even if one is set.
    if (party.privatePerson)
        return "Osoba prywatna";
    switch (party.idKind) {
    case Fa3Party::IdKind::kNip:
        return party.id.empty() ? "" : "NIP: " + party.idPrefix + party.id;
    case Fa3Party::IdKind::kVatUe:
        return "Nr VAT UE: " + party.idPrefix + party.id;
    case Fa3Party::IdKind::kOther:
        return "Nr identyfikacyjny: " + party.id;
    case Fa3Party::IdKind::kNone:
        break;
    }
    return "";
}

std::string PartyInLine(const Fa3Party& party)
{
    std::string line;
    // The country is left out when it is Poland or not given. Empty parts are skipped below, so no
    // comma is left without a text.
    const std::string parts[] = {party.name, party.addressLine1, party.addressLine2,
                                 party.country.empty() || party.country == "PL" ? "" : CountryName(party.country),
                                 Identification(party)};
    for (const std::string& part : parts)
        if (!part.empty())
            line += (line.empty() ? "" : ", ") + part;
    return line;
}

std::string Title(const std::string& kind)
{
    // Matches by prefix, so every kind beginning with KOR gets this title. IsCorrection makes the
    // same test; the two must change together or the title and the table would disagree.
    if (kind.rfind("KOR", 0) == 0)
        return "FAKTURA KORYGUJĄCA";
    static const std::pair<const char*, const char*> kTitles[] = {
        {"VAT", "Faktura VAT"},
        {"ZAL", "Faktura zaliczkowa"},
        {"ROZ", "Faktura rozliczeniowa"},
        {"UPR", "Faktura uproszczona"},
    };
    for (const auto& [code, title] : kTitles)
        if (kind == code)
            return title;
    // A kind not listed is shown by its code, and an empty one gives just "Faktura".
    return kind.empty() ? "Faktura" : "Faktura " + kind;
}

bool IsCorrection(const Fa3Document& document) { return document.kind.rfind("KOR", 0) == 0; }

std::string CorrectionEffect(const std::string& type)
{
    static const char* const kEffects[] = {"w dacie ujęcia faktury pierwotnej", "w dacie wystawienia korekty",
                                           "w innej dacie"};
    if (type.size() == 1 && type[0] >= '1' && type[0] <= '3')
        return kEffects[type[0] - '1'];
    return type;
}

std::vector<std::string> CorrectionFacts(const Fa3Correction& correction)
{
    // The date is added only when known, so "z dnia" never stands without one. A missing KSeF
    // number, by contrast, is spelled out as "poza KSeF".
    std::string corrected = "Faktura korygowana: " + correction.correctedNumber;
    if (!correction.correctedIssued.empty())
        corrected += " z dnia " + correction.correctedIssued;
    return {
        corrected,
        "Numer KSeF faktury korygowanej: " +
            (correction.correctedKsefNumber.empty() ? std::string("poza KSeF") : correction.correctedKsefNumber),
        "Przyczyna korekty: " + correction.reason,
        "Skutek korekty: " + CorrectionEffect(correction.type),
    };
}

} // namespace PageFormat
