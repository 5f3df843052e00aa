#pragma once
#include <string>
#include <vector>

#include "platform/columnlist/CLVListItem.h"

// A row that holds one text per column. The row keeps its own copy of every text.
class CLVEasyItem : public CLVListItem {
public:
    explicit CLVEasyItem(uint32 level = 0, bool superItem = false, bool expanded = false,
                         float minHeight = 0.0f);
    ~CLVEasyItem() override;

    // Copies text (null: empty) into the column. truncate: shortened with an ellipsis
    // to the column's width when drawn (otherwise clipped); rightJustify: flush right.
    // After changing a row that is in a list, call the list's InvalidateItem.
    void SetColumnContent(int column, const char* text, bool truncate = true,
                          bool rightJustify = false);
    // The column's text as set, never null ("" for a column never set).
    const char* GetColumnContentText(int column) const;

    const char* ColumnText(int32 column) const override;
    bool ColumnRightJustified(int32 column) const override;
    bool ColumnTruncated(int32 column) const override;

private:
    struct Cell {
        std::string text;
        bool truncate = true;
        bool rightJustify = false;
    };
    const Cell* CellAt(int32 column) const;

    std::vector<Cell> fCells;
};
