#pragma once
#include "platform/columnlist/CLVEasyItem.h"

class CLVTextArena;

// One invoice of the register: id (hidden), number, date of issue, value with "zł"
// (right-aligned), buyer and due date in columns 1 to 6; column 0 is the spacer.
class DocumentItem : public CLVEasyItem {
public:
    // Null texts show as empty cells. arena: where the list's load keeps its rows' texts
    // (null: the row keeps its own).
    DocumentItem(uint32 level, const char* id, const char* number, const char* issued,
                 const char* value, const char* buyer, const char* due,
                 CLVTextArena* arena = nullptr);
    ~DocumentItem() override;

    // The list's sort function: "Wartość" (column 4) by amount, every other column by
    // its text in the kit's collation, an empty text first.
    static int MyCompare(const CLVListItem* a, const CLVListItem* b, int32 column);
    // The amount "Wartość" sorts by, read from the value text once, when the row is made.
    static bool SortNumber(const CLVListItem* item, int32 column, double* number);

private:
    double fAmount;
};
