#pragma once
#include <string>

#include "ksef/KsefInvoice.h"

class XmlWriter;

// Turns one stored invoice into an FA(3) document, or says why it cannot.
class Fa3Builder {
public:
    struct Options {
        std::string zwBasis;   // legal basis of the VAT exemption; needed for "zw" lines
        std::string createdAt; // DataWytworzeniaFa, "YYYY-MM-DDThh:mm:ssZ"
    };

    Fa3Builder(const KsefSeller& seller, const Options& options);

    // True and the document in xml; false and a short reason (Polish) otherwise.
    bool Build(const KsefInvoice& invoice, std::string* xml, std::string* reason) const;

private:
    struct RateSums;
    bool WriteHeader(XmlWriter* out, std::string* reason) const;
    bool WriteSeller(XmlWriter* out, std::string* reason) const;
    bool WriteBuyer(XmlWriter* out, const KsefInvoice& invoice, std::string* reason) const;
    bool WriteFa(XmlWriter* out, const KsefInvoice& invoice, std::string* reason) const;
    bool WriteLines(XmlWriter* out, const KsefInvoice& invoice, std::string* reason) const;
    void WriteAdnotacje(XmlWriter* out, bool exempt) const;
    bool WritePayment(XmlWriter* out, const KsefInvoice& invoice, std::string* reason) const;

    KsefSeller fSeller;
    Options fOptions;
};
