/*
 * Turns one LineTexts into the cells of a list row and reads the split-payment flag back from its
 * cell, so the row keeps no field of its own for it.
 */
#include "invoices/DocProductItem.h"

#include <cstring>

#include "invoices/LineRules.h"

namespace {
constexpr float kRowHeight = 16.0f;
constexpr int kIdColumn = 1;
constexpr int kNameColumn = 2;
} // namespace

DocProductItem::DocProductItem(const char* id, const LineTexts& line)
    : CLVEasyItem(0, false, false, kRowHeight)
{
    SetColumnContent(kIdColumn, id);
    SetLineTexts(line);
}

DocProductItem::~DocProductItem() = default;

void DocProductItem::SetLineTexts(const LineTexts& line)
{
    // The order here is the column order: nine texts starting at column 2 put the flag in column
    // 10, the one SplitPayment reads.
    const char* texts[] = {line.name.c_str(),  line.quantity.c_str(), line.net.c_str(),
                           line.rate.c_str(),  line.gross.c_str(),    line.pkwiu.c_str(),
                           line.unit.c_str(),  line.unitPrice.c_str(), line.splitPayment ? "1" : ""};
    int column = kNameColumn;
    for (const char* text : texts) {
        // Only the id and the name are left-aligned.
        SetColumnContent(column, text, true, column > kNameColumn);
        column++;
    }
}

bool DocProductItem::SplitPayment() const
{
    return std::strcmp(GetColumnContentText(kSplitPaymentColumn), "1") == 0;
}
