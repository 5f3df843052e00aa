#pragma once
#include <string>

#include "platform/columnlist/CLVEasyItem.h"

class CLVTextArena;

// One product: id (hidden), kod, nazwa, net price "%.2f " and VAT rate "23%  " (both
// right-aligned), PKWiU in columns 1 to 6; column 0 is the spacer.
class ProductItem : public CLVEasyItem {
public:
    // Null texts (NULL in the table) are taken as empty: a missing price shows 0.00.
    // arena: where the list's load keeps its rows' texts (null: the row keeps its own).
    ProductItem(uint32 level, const char* kod, const char* nazwa, const char* netto,
                const char* vat, const char* id, const char* pkwiu,
                CLVTextArena* arena = nullptr);
    ~ProductItem() override;

    // The list's sort function: "Cena netto" (column 4) by number, every other column
    // by its text in the kit's collation, an empty text first.
    static int MyCompare(const CLVListItem* a, const CLVListItem* b, int32 column);
    // The price "Cena netto" sorts by, read from its cell text once, when the row is made.
    static bool SortNumber(const CLVListItem* item, int32 column, double* number);

    // The cell texts of the price and the rate, as the list shows them.
    static std::string PriceText(const char* netto);
    static std::string RateText(const char* vat);

private:
    double fPrice;
};
