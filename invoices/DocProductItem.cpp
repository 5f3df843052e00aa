/*
 * Fills one row of the invoice editor's line list. The constructor sets the id once and passes the
 * other texts to SetLineTexts, which also serves later edits, so a changed line keeps its id.
 */
#include "invoices/DocProductItem.h"

namespace {
constexpr float kRowHeight = 16.0f;
constexpr int kIdColumn = 1;
constexpr int kNameColumn = 2;
} // namespace

DocProductItem::DocProductItem(const char* id, const char* name, const char* quantity,
                               const char* net, const char* rate, const char* gross,
                               const char* pkwiu, const char* unit, const char* unitPrice)
    : CLVEasyItem(0, false, false, kRowHeight)
{
    SetColumnContent(kIdColumn, id);
    SetLineTexts(name, quantity, net, rate, gross, pkwiu, unit, unitPrice);
}

DocProductItem::~DocProductItem() = default;

void DocProductItem::SetLineTexts(const char* name, const char* quantity, const char* net,
                                  const char* rate, const char* gross, const char* pkwiu,
                                  const char* unit, const char* unitPrice)
{
    // The order here decides the columns: name goes to 2, quantity to 3, and so on to unitPrice in
    // 9.
    const char* texts[] = {name, quantity, net, rate, gross, pkwiu, unit, unitPrice};
    int column = kNameColumn;
    for (const char* text : texts) {
        // Only the id and the name are left-aligned.
        SetColumnContent(column, text, true, column > kNameColumn);
        column++;
    }
}
