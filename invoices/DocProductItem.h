#pragma once
#include "platform/columnlist/CLVEasyItem.h"

// One line of the invoice editor's line list. Columns 1 to 9 hold: id (hidden), name,
// quantity, net amount, VAT rate, gross amount, PKWiU (hidden), unit, unit net price
// (hidden); column 0 stays empty. Id and name are left-aligned, the rest flush right.
class DocProductItem : public CLVEasyItem {
public:
    // Null texts show as empty cells.
    DocProductItem(const char* id, const char* name, const char* quantity, const char* net,
                   const char* rate, const char* gross, const char* pkwiu, const char* unit,
                   const char* unitPrice);
    ~DocProductItem() override;

    // Replaces the texts of columns 2 to 9 (the id stays); the list must then redraw the row.
    void SetLineTexts(const char* name, const char* quantity, const char* net, const char* rate,
                      const char* gross, const char* pkwiu, const char* unit,
                      const char* unitPrice);
};
