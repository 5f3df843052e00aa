#include "invoices/DocumentItem.h"

#include "platform/columnlist/ColumnListView.h"
#include "store/AmountRules.h"

namespace {
constexpr int32 kValueColumn = 4;
constexpr int32 kFirstColumn = 1; // column 0 is the spacer
constexpr int32 kColumns = 8;
constexpr float kRowHeight = 16.0f;
} // namespace

DocumentItem::DocumentItem(uint32 level, const char* id, const char* number,
                           const char* issued, const char* value, const char* buyer,
                           const char* due, CLVTextArena* arena)
    : CLVEasyItem(arena, kFirstColumn, kColumns, level, false, false, kRowHeight),
      // The "zł" after the number is ignored by the reader.
      fAmount(ReadAmount(value ? value : ""))
{
    SetColumnContent(1, id);
    SetColumnContent(2, number);
    // Dates have one width that just fits the fixed date columns: shown whole, never
    // shortened for the cell's inner margins. They repeat down the list: kept once.
    SetColumnContentShared(3, issued, false);
    SetColumnContent(kValueColumn, value, true, true);
    SetColumnContent(5, buyer);
    SetColumnContentShared(6, due, false);
}

DocumentItem::~DocumentItem() = default;

bool DocumentItem::KsefAccepted() const
{
    const char* text = GetColumnContentText(kKsefColumn);
    return *text >= '0' && *text <= '9';
}

void DocumentItem::SetKsef(const char* text, bool accepted)
{
    // The status words repeat down the column; a KSeF number is the invoice's own.
    if (accepted)
        SetColumnContent(kKsefColumn, text);
    else
        SetColumnContentShared(kKsefColumn, text);
}

bool DocumentItem::SortNumber(const CLVListItem* item, int32 column, double* number)
{
    if (column != kValueColumn)
        return false;
    *number = static_cast<const DocumentItem*>(item)->fAmount;
    return true;
}

int DocumentItem::MyCompare(const CLVListItem* a, const CLVListItem* b, int32 column)
{
    double amountA, amountB;
    if (SortNumber(a, column, &amountA) && SortNumber(b, column, &amountB))
        return amountA < amountB ? -1 : (amountA > amountB ? 1 : 0);
    return ColumnListView::CompareEmptyFirst(a, b, column);
}
