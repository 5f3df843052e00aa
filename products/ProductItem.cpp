/*
 * Turns the texts of one product into list cells and gives the list its sort order. The
 * constructor formats the price and keeps its number beside the cells, so that MyCompare orders
 * the price column by value without parsing text at each comparison.
 */
#include "products/ProductItem.h"

#include <string>

#include "platform/columnlist/ColumnListView.h"
#include "store/AmountRules.h"

namespace {
constexpr int32 kPriceColumn = 4;
constexpr int32 kFirstColumn = 1; // column 0 is the spacer
constexpr int32 kColumns = 7;
constexpr float kRowHeight = 16.0f;
} // namespace

ProductItem::ProductItem(uint32 level, const char* kod, const char* nazwa, const char* netto,
                         const char* vat, const char* id, const char* pkwiu,
                         CLVTextArena* arena)
    : CLVEasyItem(arena, kFirstColumn, kColumns, level, false, false, kRowHeight)
{
    const std::string price = PriceText(netto);
    // Read back from the formatted text, so rows that show the same price also compare as equal.
    fPrice = ReadAmount(price);
    SetColumnContent(1, id);
    SetColumnContent(2, kod);
    SetColumnContent(3, nazwa);
    SetColumnContent(kPriceColumn, price.c_str(), true, true);
    // Few rates, many products: the rate texts are kept once.
    SetColumnContentShared(5, RateText(vat).c_str(), true, true);
    SetColumnContent(6, pkwiu);
}

ProductItem::~ProductItem() = default;

std::string ProductItem::PriceText(const char* netto)
{
    return FormatAmount(ReadAmount(netto ? netto : "")) + " ";
}

std::string ProductItem::RateText(const char* vat)
{
    std::string rate = vat ? vat : "";
    // "23" becomes "23%  " while "zw" gets only the blanks, which hold the right-aligned text off
    // the cell's edge.
    return rate == "zw" ? rate + "  " : rate + "%  ";
}

bool ProductItem::SortNumber(const CLVListItem* item, int32 column, double* number)
{
    // For other columns number is left unset, so callers must check the result first.
    if (column != kPriceColumn)
        return false;
    *number = static_cast<const ProductItem*>(item)->fPrice;
    return true;
}

int ProductItem::MyCompare(const CLVListItem* a, const CLVListItem* b, int32 column)
{
    double priceA, priceB;
    // By number 9.00 comes before 10.00; compared as text the two would swap.
    if (SortNumber(a, column, &priceA) && SortNumber(b, column, &priceB))
        return priceA < priceB ? -1 : (priceA > priceB ? 1 : 0);
    return ColumnListView::CompareEmptyFirst(a, b, column);
}
