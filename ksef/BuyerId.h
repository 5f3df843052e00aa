#pragma once
#include <string>

// The buyer's tax identification as FA(3) carries it, from the buyer's country, the mark
// of a private person and the stored number: a Polish NIP, an EU VAT number (prefix and
// number), another country's number, or none. A prefix is never stripped into a NIP:
// "CZ7770000005" is a Czech VAT number.
class BuyerId {
public:
    enum Kind {
        kNone,  // BrakID: a private person, no number, or none whose country can be told
        kNip,   // NIP: ten digits, "PL" or no prefix
        kVatUe, // KodUE + NrVatUE
        kOther  // KodKraju + NrID: a country outside the EU
    };
    // Why a number was refused.
    enum Problem {
        kNoProblem,
        kBadNip,         // a Polish firm's number is no valid NIP
        kBadVatUe,       // an EU firm's number does not fit NrVatUE
        kOtherCountry,   // the number's prefix names another country than the buyer's
        kUnknownCountry, // the buyer's country is no code of the schema's list
    };

    // Reads the number of a buyer from `country` (a KodKraju code):
    // - a private person, or no number: BrakID, whatever the text;
    // - Poland: a NIP (ten digits, "PL" allowed before them). A text without digits
    //   ("BRAK", "NIE DOTYCZY") or a PESEL is no tax number: BrakID. A number that names
    //   another country by its prefix is read as that country's, as invoices and clients
    //   from before the country was kept hold foreign buyers;
    // - an EU country: its VAT number, with its prefix or without ("EL" for Greece);
    // - any other country: the number as stored, for NrID.
    // False, with Problem() saying why, for a Polish firm's invalid NIP, an EU number that
    // does not fit FA(3), a prefix of another country, and an unknown country.
    bool Parse(const std::string& text, const std::string& country, bool privatePerson);
    // As Parse, for a number being typed into the client editor, where nothing of the old
    // files' leniency holds: a Polish firm's number must be a valid NIP ("PL" allowed before
    // it), never a word, a PESEL or another country's number.
    bool ParseTyped(const std::string& text, const std::string& country, bool privatePerson);

    Kind GetKind() const { return fKind; }
    Problem GetProblem() const { return fProblem; }
    // KodUE for kVatUe ("EL" for Greece), KodKraju for kOther; empty otherwise.
    const std::string& Prefix() const { return fPrefix; }
    // The NIP's ten digits, the VAT number without its prefix, or for kOther the text as
    // stored (its own form, prefix included).
    const std::string& Number() const { return fNumber; }
    // The buyer's country for Adres/KodKraju: the buyer's own, or for a Polish buyer
    // with a foreign prefix the prefix's country.
    const std::string& Country() const { return fCountry; }
    // For kOtherCountry: the country the number's prefix names.
    const std::string& PrefixCountry() const { return fPrefixCountry; }

private:
    void Set(Kind kind, const std::string& prefix, const std::string& number);
    bool Refuse(Problem problem);
    bool ParsePolish(const std::string& text, const std::string& compact);
    bool ParseForeign(const std::string& text, const std::string& compact);

    Kind fKind = kNone;
    Problem fProblem = kNoProblem;
    std::string fPrefix, fNumber, fCountry = "PL", fPrefixCountry;
};
