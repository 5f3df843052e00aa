/*
 * Turns one received invoice's stored texts into a list row and supplies the ordering of the list.
 * The constructor fills the cells and, from the same net, VAT and gross texts, reads three
 * numbers; MyCompare later sorts the amount columns by those numbers through SortNumber and the
 * others by cell text. The currency shown after an amount plays no part in its order, so amounts
 * in different currencies compare by bare value.
 */
#include "purchases/PurchaseItem.h"

#include <cstring>
#include <string>

#include "platform/columnlist/ColumnListView.h"
#include "store/AmountRules.h"

namespace {
constexpr int32 kFirstColumn = 1; // column 0 is the spacer
constexpr int32 kColumns = 11;
constexpr float kRowHeight = 16.0f;

const char* OrEmpty(const char* text) { return text ? text : ""; }
} // namespace

// An empty or null amount stays empty even when a currency is given; a null, empty or "PLN"
// currency leaves the amount bare.
std::string PurchaseItem::AmountText(const char* amount, const char* currency)
{
    std::string text = OrEmpty(amount);
    const char* code = OrEmpty(currency);
    if (!text.empty() && *code != '\0' && std::strcmp(code, "PLN") != 0)
        text += std::string(" ") + code;
    return text;
}

PurchaseItem::PurchaseItem(const Texts& texts, CLVTextArena* arena)
    : CLVEasyItem(arena, kFirstColumn, kColumns, 0, false, false, kRowHeight),
      fAmounts{ReadAmount(OrEmpty(texts.net)), ReadAmount(OrEmpty(texts.vat)), ReadAmount(OrEmpty(texts.gross))}
{
    SetColumnContent(1, texts.id);
    SetColumnContent(2, texts.number);
    // Sellers and dates repeat down the list: kept once.
    SetColumnContentShared(3, texts.seller);
    SetColumnContentShared(4, texts.nip);
    SetColumnContentShared(5, texts.issued, false);
    SetColumnContent(kNetColumn, AmountText(texts.net, texts.currency).c_str(), true, true);
    SetColumnContent(kVatColumn, AmountText(texts.vat, texts.currency).c_str(), true, true);
    SetColumnContent(kGrossColumn, AmountText(texts.gross, texts.currency).c_str(), true, true);
    SetColumnContentShared(9, texts.marked ? "BŁĄD" : texts.kind);
    SetColumnContent(10, texts.ksefNumber);
}

PurchaseItem::~PurchaseItem() = default;

bool PurchaseItem::SortNumber(const CLVListItem* item, int32 column, double* number)
{
    // The three amount columns are consecutive, so the column maps straight onto the array: VAT, 7
    // - 6, reads fAmounts[1].
    if (column < kNetColumn || column > kGrossColumn)
        return false;
    *number = static_cast<const PurchaseItem*>(item)->fAmounts[column - kNetColumn];
    return true;
}

int PurchaseItem::MyCompare(const CLVListItem* a, const CLVListItem* b, int32 column)
{
    double amountA, amountB;
    if (SortNumber(a, column, &amountA) && SortNumber(b, column, &amountB))
        return amountA < amountB ? -1 : (amountA > amountB ? 1 : 0);
    return ColumnListView::CompareEmptyFirst(a, b, column);
}
