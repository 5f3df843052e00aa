#pragma once
#include "platform/columnlist/CLVListItem.h"

class CLVTextArena;

// A row that holds one text per column (columns 0 to kMaxColumns - 1). The row keeps its
// own copy of every text: in an arena of its own, or in the arena shared by the rows of
// one load (CLVListFill), with each cell a 32-bit position there.
class CLVEasyItem : public CLVListItem {
public:
    explicit CLVEasyItem(uint32 level = 0, bool superItem = false, bool expanded = false,
                         float minHeight = 0.0f);
    // A row of a load: its texts go to `arena` (held while the row lives; null: one of its
    // own), with room made now for the cells of columns first to end - 1 (a column before
    // first stays empty).
    CLVEasyItem(CLVTextArena* arena, int32 first, int32 end, uint32 level = 0,
                bool superItem = false, bool expanded = false, float minHeight = 0.0f);
    ~CLVEasyItem() override;

    // Copies text (null: empty) into the column. truncate: shortened with an ellipsis
    // to the column's width when drawn (otherwise clipped); rightJustify: flush right.
    // After changing a row that is in a list, call the list's InvalidateItem.
    void SetColumnContent(int column, const char* text, bool truncate = true,
                          bool rightJustify = false);
    // The column's text as set, never null ("" for a column never set).
    const char* GetColumnContentText(int column) const;

    const char* ColumnText(int32 column) const override;
    static constexpr int32 kMaxColumns = 255;
    bool ColumnRightJustified(int32 column) const override;
    bool ColumnTruncated(int32 column) const override;

protected:
    // As SetColumnContent, for a text that repeats down the column (a date): the rows of
    // one arena keep a single copy of it.
    void SetColumnContentShared(int column, const char* text, bool truncate = true,
                                bool rightJustify = false);

private:
    // A cell: the text's position in the arena and two flags.
    static constexpr uint32 kClipped = 0x80000000u;
    static constexpr uint32 kRight = 0x40000000u;
    static constexpr uint32 kPosition = 0x3fffffffu;

    uint32 Cell(int32 column) const;
    void SetCell(int column, uint32 position, bool truncate, bool rightJustify);
    // Room for the cells of columns fFirst to end - 1 (fFirst moves down to column).
    void MakeCells(int32 column, int32 end);
    // A row with an arena of its own copies its texts anew when most of it is old texts.
    void CompactIfWasteful();

    CLVTextArena* fArena = nullptr;
    uint32 fCells = 0; // the cells of columns fFirst to fEnd - 1
    uint8 fFirst = 0;  // small: rows are many
    uint8 fEnd = 0;
    bool fOwnArena = false;
};
