#pragma once
#include "platform/columnlist/CLVEasyItem.h"

// One row of a dictionary window: id (hidden column 1), name (column 2) and the
// second text (column 3, right-aligned), each truncated to fit. Keeps its own copies.
class DictionaryItem : public CLVEasyItem {
public:
    // Null texts are taken as empty.
    DictionaryItem(const char* id, const char* name, const char* value);
    ~DictionaryItem() override;

    // Replaces the shown name and second text (the list must redraw the row).
    void SetTexts(const char* name, const char* value);

    const char* Id() const { return GetColumnContentText(kIdColumn); }
    const char* Name() const { return GetColumnContentText(kNameColumn); }
    const char* Value() const { return GetColumnContentText(kValueColumn); }

    static constexpr int kIdColumn = 1;
    static constexpr int kNameColumn = 2;
    static constexpr int kValueColumn = 3;
};
