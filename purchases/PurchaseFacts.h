#pragma once
#include <string>
#include <vector>

struct Fa3Document;
struct ReceivedInvoice;

// What the window of a received invoice lists of it, row by row: the seller, the buyer, the
// dates, for a correction the invoice it corrects, the currency and exchange rate, each line
// (a correction's as before and after), the sums per rate, the total, the payment and the
// notes. Amounts are in the invoice's currency, as its file states them. A file that is not
// a sound FA(3) is said first, with what the register knows of it from KSeF.
class PurchaseFacts {
public:
    struct Fact {
        std::string label, text;
    };

    static std::vector<Fact> Of(const ReceivedInvoice& invoice);
    // The facts of a document read from a sound file.
    static std::vector<Fact> Of(const Fa3Document& document, const ReceivedInvoice& invoice);
    // "Faktura VAT", "Faktura korygująca", ... for RodzajFaktury.
    static std::string KindName(const std::string& kind);
};
