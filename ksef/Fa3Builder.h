#pragma once
#include <ctime>
#include <string>

#include "ksef/KsefInvoice.h"

class BuyerId;
class InvoiceFigures;
class XmlWriter;

// Turns one stored invoice into an FA(3) document, or says why it cannot. Pure: no
// output, no clock (the options carry the time), safe to use from any one thread.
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

        // createdAt and today of the moment now (UTC time, local date); the rest default.
        static Options At(std::time_t now);
    };

    Fa3Builder(const KsefSeller& seller, const Options& options);

    // True and the document in xml; false and a short one-line reason (Polish) otherwise,
    // xml untouched.
    bool Build(const KsefInvoice& invoice, std::string* xml, std::string* reason) const;

    // "KR", "WDT", "EX" (any case) as the override; false for anything else.
    static bool ParseZeroRate(const std::string& text, ZeroRate* rate);

private:
    // The parts that are the same for every invoice are written once.
    bool WriteHeader(XmlWriter* out, std::string* reason) const;
    bool WriteSeller(XmlWriter* out, std::string* reason) const;
    bool WriteBuyer(XmlWriter* out, const KsefInvoice& invoice, const BuyerId& buyer,
                    std::string* reason) const;
    bool CheckDates(const KsefInvoice& invoice, std::string* reason) const;
    bool Sum(const KsefInvoice& invoice, ZeroRate zero, InvoiceFigures* figures, std::string* reason) const;
    bool WriteFa(XmlWriter* out, const KsefInvoice& invoice, ZeroRate zero,
                 std::string* reason) const;
    bool WriteLines(XmlWriter* out, const KsefInvoice& invoice, ZeroRate zero,
                    std::string* reason) const;
    void WriteAdnotacje(XmlWriter* out, bool exempt) const;
    void Prepare();
    bool WritePayment(XmlWriter* out, const KsefInvoice& invoice, std::string* reason) const;

    KsefSeller fSeller;
    Options fOptions;
    std::string fPrefix;      // Naglowek and Podmiot1, or empty with fSellerError set
    std::string fSellerError;
    std::string fAdnotacje[2]; // without and with the exemption
};
