#pragma once
#include "platform/columnlist/CLVEasyItem.h"

// One invoice of the register: id (hidden), number, date of issue, value with "zł"
// (right-aligned), buyer and due date in columns 1 to 6; column 0 is the spacer.
class DocumentItem : public CLVEasyItem {
public:
    // Null texts show as empty cells.
    DocumentItem(uint32 level, const char* id, const char* number, const char* issued,
                 const char* value, const char* buyer, const char* due);
    ~DocumentItem() override;

    // The list's sort function: "Wartość" (column 4) by amount, every other column by
    // its text, ASCII letters without case.
    static int MyCompare(const CLVListItem* a, const CLVListItem* b, int32 column);
};
