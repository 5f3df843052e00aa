#pragma once
#include "platform/columnlist/CLVEasyItem.h"

struct LineTexts;

// One line of the invoice editor's line list. Columns 1 to 10 hold: id (hidden), name,
// quantity, net amount, VAT rate, gross amount, PKWiU (hidden), unit, unit price as typed
// (hidden), "1" for annex 15 goods (hidden); column 0 stays empty. Id and name are
// left-aligned, the rest flush right.
class DocProductItem : public CLVEasyItem {
public:
    static constexpr int32 kSplitPaymentColumn = 10;

    DocProductItem(const char* id, const LineTexts& line);
    ~DocProductItem() override;

    // Replaces the texts of columns 2 to 10 (the id stays); the list must then redraw the row.
    void SetLineTexts(const LineTexts& line);
    bool SplitPayment() const;
};
