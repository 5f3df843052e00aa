#pragma once
#include <string>

// The buyer's tax identification as FA(3) carries it, told from the stored NIP text:
// a Polish NIP, an EU VAT number (prefix and number), another country's number, or none.
// A prefix is never stripped into a NIP: "CZ7770000005" is a Czech VAT number.
class BuyerId {
public:
    enum Kind {
        kNone,  // BrakID: no number, or none whose country can be told
        kNip,   // NIP: ten digits, "PL" or no prefix
        kVatUe, // KodUE + NrVatUE
        kOther  // KodKraju + NrID: a country outside the EU
    };

    // Reads the stored text. False, with a one-line reason, for a number that is meant
    // as a NIP (digits only, or "PL" and digits) but is not a valid one, and for an EU
    // prefix followed by something no VAT number looks like.
    bool Parse(const std::string& text, std::string* reason);

    Kind GetKind() const { return fKind; }
    // KodUE for kVatUe ("EL" for Greece), KodKraju for kOther; empty otherwise.
    const std::string& Prefix() const { return fPrefix; }
    // The NIP's ten digits, the VAT number without its prefix, or for kOther the text as
    // stored (its own form, prefix included).
    const std::string& Number() const { return fNumber; }
    // The buyer's country for Adres/KodKraju: from the number, else "PL".
    const std::string& Country() const { return fCountry; }

private:
    void Set(Kind kind, const std::string& prefix, const std::string& number,
             const std::string& country);

    Kind fKind = kNone;
    std::string fPrefix, fNumber, fCountry = "PL";
};
