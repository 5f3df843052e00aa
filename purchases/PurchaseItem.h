#pragma once
#include <string>

#include "platform/columnlist/CLVEasyItem.h"

class CLVTextArena;

// One received invoice: id (hidden), number, seller, seller's NIP, date of issue, net, VAT
// and gross (right-aligned; with the currency when it is not PLN), kind ("BŁĄD" for a file
// that is not a sound FA(3)) and KSeF number in columns 1 to 10; column 0 is the spacer.
class PurchaseItem : public CLVEasyItem {
public:
    // What one row shows, texts as stored (null: empty).
    struct Texts {
        const char* id;
        const char* number;
        const char* seller;
        const char* nip;
        const char* issued;
        const char* net;
        const char* vat;
        const char* gross;
        const char* currency;
        const char* kind;
        const char* ksefNumber;
        bool marked; // the file is not a sound FA(3)
    };
    static constexpr int32 kNetColumn = 6, kVatColumn = 7, kGrossColumn = 8;

    // arena: where the list's load keeps its rows' texts (null: the row keeps its own).
    PurchaseItem(const Texts& texts, CLVTextArena* arena = nullptr);
    ~PurchaseItem() override;

    // The list's sort function: the amounts by number, every other column by its text in
    // the kit's collation, an empty text first.
    static int MyCompare(const CLVListItem* a, const CLVListItem* b, int32 column);
    // The amounts the number columns sort by, read once, when the row is made.
    static bool SortNumber(const CLVListItem* item, int32 column, double* number);
    // An amount as the list shows it: "1234.56", or "370.61 EUR" in another currency.
    static std::string AmountText(const char* amount, const char* currency);

private:
    double fAmounts[3];
};
