#pragma once
#include <ctime>
#include <string>

#include "ksef/Fa3Document.h"
#include "ksef/InvoiceFigures.h"
#include "ksef/KsefInvoice.h"
#include "ksef/VatRate.h"

class BuyerId;

// Turns one stored invoice into an FA(3) document, or says why it cannot. It first decides
// the invoice as FA(3) states it (Decide: the parties' identification, dates, figures,
// notes, payment; every check), then writes that (Fa3Writer). The printed invoice takes
// the same decision, so page and file never disagree. Pure: no output, no clock (the
// options carry the time), safe to use from any one thread.
class Fa3Builder {
public:
    // What a 0 % line is: sales in Poland, an intra-community supply, an export.
    enum class ZeroRate { kByBuyer, kKR, kWDT, kEX };

    struct Options {
        std::string zwBasis;   // legal basis of the VAT exemption; needed for "zw" lines
        // The refusal of a "zw" line without a basis: it says where the user gives one.
        std::string missingZwBasis = "pozycja ze stawką zw wymaga podstawy zwolnienia (--zw-basis)";
        std::string createdAt; // DataWytworzeniaFa, "YYYY-MM-DDThh:mm:ssZ"
        // kByBuyer: "0 KR" for a Polish buyer, "0 WDT" for an EU VAT number, "0 EX" for
        // a buyer from outside the EU; any other value holds for every 0 % line.
        ZeroRate zeroRate = ZeroRate::kByBuyer;
        // The latest issue date accepted ("YYYY-MM-DD", the user's local date); empty:
        // the date of createdAt.
        std::string today;
        // For the printed page (Decide only): the figures as for the file, but what stops
        // only the file is taken as stored: texts and their lengths, dates, a buyer's
        // number or an account that fails its check, a missing name, address, number or
        // basis of the exemption, a negative total, a quantity or price that is no plain
        // number, an np II or oo rate for a buyer it does not fit. What
        // leaves no figures (a rate FA(3) does not know, a net that is no number, a sum
        // beyond 16 digits) is still refused.
        bool printing = false;

        // createdAt and today of the moment now (UTC time, local date); the rest default.
        static Options At(std::time_t now);
    };

    Fa3Builder(const KsefSeller& seller, const Options& options);

    // True and the document in xml; false and a short one-line reason (Polish) otherwise,
    // xml untouched.
    bool Build(const KsefInvoice& invoice, std::string* xml, std::string* reason) const;
    // The invoice as FA(3) states it; false and the reason Build would give, document
    // untouched.
    bool Decide(const KsefInvoice& invoice, Fa3Document* document, std::string* reason) const;

    // Only the sums per rate and the total (P_15) as Decide states them, the kind of a 0 %
    // sale told from the buyer's number as Decide tells it, with none of the other checks:
    // what a sales register adds up, also of an invoice that cannot be sent as it stands.
    // False with the reason for amounts FA(3) cannot state (an unknown rate, a net that is
    // not a number, a sum beyond 16 digits).
    bool DecideSums(const KsefInvoice& invoice, Fa3Document* document, std::string* reason) const;

    // "KR", "WDT", "EX" (any case) as the override; false for anything else.
    static bool ParseZeroRate(const std::string& text, ZeroRate* rate);

    // A text as FA(3) takes it (valid characters, blanks collapsed) into *out, at most
    // maxChars characters; false with the reason (naming `what`) otherwise.
    static bool CheckedText(const std::string& what, const std::string& raw, size_t maxChars, std::string* out,
                            std::string* reason);
    // True for "YYYY-MM-DD" naming a real day FA(3) takes (2006-01-01 to 2050-01-01).
    static bool IsDate(const std::string& text);

private:
    // Decide without the seller (which the prefix holds); document is left half-filled on
    // a refusal.
    bool DecideInvoice(const KsefInvoice& invoice, Fa3Document* document, std::string* reason) const;
    // True, with reason set, when the refusal holds (never while printing).
    bool Refuse(std::string* reason, const std::string& why) const;
    // A text fit for FA(3) (see CleanText), or while printing the text as stored.
    bool Clean(const std::string& what, const std::string& raw, size_t maxChars, std::string* out,
               std::string* reason) const;
    bool DecideAddress(const std::string& who, const std::string& country, const std::string& street,
                       const std::string& code, const std::string& town, bool required, Fa3Party* party,
                       std::string* reason) const;
    bool CheckCreatedAt(std::string* reason) const;
    bool DecideSeller(const KsefSeller& seller, Fa3Party* party, std::string* reason) const;
    bool DecideBuyer(const KsefInvoice& invoice, const BuyerId& buyer, Fa3Party* party,
                     std::string* reason) const;
    bool CheckDates(const KsefInvoice& invoice, std::string* reason) const;
    bool DecideHeader(const KsefInvoice& invoice, Fa3Document* document, std::string* reason) const;
    bool DecideFigures(const KsefInvoice& invoice, ZeroRateKind zero, Fa3Document* document,
                       std::string* reason) const;
    bool DecideLines(const KsefInvoice& invoice, const InvoiceFigures& figures, Fa3Document* document,
                     std::string* reason) const;
    // The line's rate fits the buyer: np II only for an EU firm, oo only for a Polish one.
    bool CheckRateForBuyer(const InvoiceFigures::Line& line, size_t index, const Fa3Party& buyer,
                           std::string* reason) const;
    // Adnotacje (cash accounting, reverse charge, split payment) and the seller's
    // PrefiksPodatnika, from the figures and the buyer.
    void DecideNotes(const InvoiceFigures& figures, Fa3Document* document) const;
    bool DecidePayment(const KsefInvoice& invoice, Fa3Payment* payment, std::string* reason) const;
    // What a plain 0 % line of this buyer is: the option, or told from the buyer's number
    // and country.
    ZeroRateKind ZeroKindFor(const BuyerId& buyer) const;
    static void PutSums(const InvoiceFigures& figures, ZeroRateKind zero, Fa3Document* document);

    Options fOptions;
    Fa3Party fSeller;          // decided once: the same on every invoice of a run
    std::string fAccount;      // the seller's account as FA(3) carries it
    bool fAccountFits = false, fAccountChecksOut = false; // checked once for every invoice
    std::string fAccountText;  // as stored, for messages
    std::string fBank;
    bool fCashAccounting = false;
    std::string fPrefix;       // Naglowek and Podmiot1, or empty with fSellerError set
    std::string fPrefixEu;     // the same with PrefiksPodatnika PL
    std::string fSellerError;
};
