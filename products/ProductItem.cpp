#include "products/ProductItem.h"

#include <cstring>
#include <string>

#include "platform/columnlist/ColumnListView.h"
#include "store/AmountRules.h"

namespace {
constexpr int32 kPriceColumn = 4;
constexpr float kRowHeight = 16.0f;
} // namespace

ProductItem::ProductItem(uint32 level, const char* kod, const char* nazwa, const char* netto,
                         const char* vat, const char* id, const char* pkwiu)
    : CLVEasyItem(level, false, false, kRowHeight)
{
    SetColumnContent(1, id);
    SetColumnContent(2, kod);
    SetColumnContent(3, nazwa);
    SetColumnContent(kPriceColumn, PriceText(netto).c_str(), true, true);
    SetColumnContent(5, RateText(vat).c_str(), true, true);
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
    return rate == "zw" ? rate + "  " : rate + "%  ";
}

int ProductItem::MyCompare(const CLVListItem* a, const CLVListItem* b, int32 column)
{
    const char* textA = a->ColumnText(column);
    const char* textB = b->ColumnText(column);
    if (column == kPriceColumn) {
        double priceA = ReadAmount(textA);
        double priceB = ReadAmount(textB);
        return priceA < priceB ? -1 : (priceA > priceB ? 1 : 0);
    }
    // An empty text sorts first; otherwise the kit's case-blind byte comparison.
    if (*textA == '\0' || *textB == '\0')
        return (*textA != '\0') - (*textB != '\0');
    return ColumnListView::DefaultCompare(a, b, column);
}
