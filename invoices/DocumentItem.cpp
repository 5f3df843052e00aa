#include "invoices/DocumentItem.h"

#include <cstring>

#include "platform/columnlist/ColumnListView.h"
#include "store/AmountRules.h"

namespace {
constexpr int32 kValueColumn = 4;
constexpr int32 kDueColumn = 6;
constexpr int32 kFirstColumn = 1; // column 0 is the spacer
constexpr int32 kColumns = 9;
constexpr float kRowHeight = 16.0f;
const char kPaidPrefix[] = "zapłacona";

// A "YYYY-MM-DD" text as the number YYYYMMDD, which orders as the days do; `otherwise`
// for any other text. Read in place: a sort reads it for every row.
double DayNumber(const char* date, double otherwise)
{
    double number = 0;
    for (int i = 0; i < 10; i++) {
        const bool dash = i == 4 || i == 7;
        if (dash ? date[i] != '-' : (date[i] < '0' || date[i] > '9'))
            return otherwise;
        if (!dash)
            number = number * 10 + (date[i] - '0');
    }
    return date[10] == '\0' ? number : otherwise;
}

// Unpaid invoices by their due date (so the longest overdue come first), then those without
// one, then the paid ones by the day they were paid.
double PaymentKey(const DocumentItem* item)
{
    constexpr double kPaid = 1e9, kNoDate = 1e8;
    const char* payment = item->GetColumnContentText(DocumentItem::kPaymentColumn);
    if (std::strncmp(payment, kPaidPrefix, sizeof kPaidPrefix - 1) == 0) {
        const char* day = payment + sizeof kPaidPrefix - 1;
        return kPaid + DayNumber(*day == ' ' ? day + 1 : day, 0);
    }
    if (*payment == '\0')
        return kPaid * 2; // no payment known: the end
    return DayNumber(item->GetColumnContentText(kDueColumn), kNoDate);
}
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

void DocumentItem::SetPayment(const char* text)
{
    // The same day's texts repeat down the column.
    SetColumnContentShared(kPaymentColumn, text);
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
    const auto* row = static_cast<const DocumentItem*>(item);
    if (column == kValueColumn)
        *number = row->fAmount;
    else if (column == kPaymentColumn)
        *number = PaymentKey(row);
    else
        return false;
    return true;
}

int DocumentItem::MyCompare(const CLVListItem* a, const CLVListItem* b, int32 column)
{
    double amountA, amountB;
    if (SortNumber(a, column, &amountA) && SortNumber(b, column, &amountB))
        return amountA < amountB ? -1 : (amountA > amountB ? 1 : 0);
    return ColumnListView::CompareEmptyFirst(a, b, column);
}
