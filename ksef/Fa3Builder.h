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
    // The parts that are the same for every invoice are written once.
    bool WriteHeader(XmlWriter* out, std::string* reason) const;
    bool WriteSeller(XmlWriter* out, std::string* reason) const;
    bool WriteBuyer(XmlWriter* out, const KsefInvoice& invoice, std::string* reason) const;
    bool WriteFa(XmlWriter* out, const KsefInvoice& invoice, std::string* reason) const;
    bool WriteLines(XmlWriter* out, const KsefInvoice& invoice, std::string* reason) const;
    void WriteAdnotacje(XmlWriter* out, bool exempt) const;
    void Prepare();
    bool WritePayment(XmlWriter* out, const KsefInvoice& invoice, std::string* reason) const;

    KsefSeller fSeller;
    Options fOptions;
    std::string fPrefix;      // Naglowek and Podmiot1, or empty with fSellerError set
    std::string fSellerError;
    std::string fAdnotacje[2]; // without and with the exemption
};
