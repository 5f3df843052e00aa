#include "invoices/DocumentItem.h"

#include "platform/columnlist/ColumnListView.h"
#include "store/AmountRules.h"

namespace {
constexpr int32 kValueColumn = 4;
constexpr float kRowHeight = 16.0f;
} // namespace

DocumentItem::DocumentItem(uint32 level, const char* id, const char* number,
                           const char* issued, const char* value, const char* buyer,
                           const char* due)
    : CLVEasyItem(level, false, false, kRowHeight)
{
    SetColumnContent(1, id);
    SetColumnContent(2, number);
    // Dates have one width that just fits the fixed date columns: shown whole, never
    // shortened for the cell's inner margins.
    SetColumnContent(3, issued, false);
    SetColumnContent(kValueColumn, value, true, true);
    SetColumnContent(5, buyer);
    SetColumnContent(6, due, false);
}

DocumentItem::~DocumentItem() = default;

int DocumentItem::MyCompare(const CLVListItem* a, const CLVListItem* b, int32 column)
{
    const char* textA = a->ColumnText(column);
    const char* textB = b->ColumnText(column);
    if (column == kValueColumn) {
        // The "zł" after the number is ignored by the reader.
        double amountA = ReadAmount(textA);
        double amountB = ReadAmount(textB);
        return amountA < amountB ? -1 : (amountA > amountB ? 1 : 0);
    }
    // An empty text sorts first; otherwise the kit's case-blind byte comparison.
    if (*textA == '\0' || *textB == '\0')
        return (*textA != '\0') - (*textB != '\0');
    return ColumnListView::DefaultCompare(a, b, column);
}
