#pragma once
#include <cstddef>

#include "platform/app/SupportDefs.h"

// One row of a ColumnListView. The list asks each row for the text, alignment and
// truncation of every column when it draws or sorts it. Rows are flat: the outline
// level is kept for the caller but the list shows no outline.
class CLVListItem {
public:
    explicit CLVListItem(uint32 level = 0, bool superItem = false, bool expanded = false,
                         float minHeight = 0.0f);
    virtual ~CLVListItem();
    CLVListItem(const CLVListItem&) = delete;
    CLVListItem& operator=(const CLVListItem&) = delete;

    // Rows are many and small: they come from the kit's pool, without a header each.
    static void* operator new(size_t size);
    static void operator delete(void* place, size_t size);

    // The text of the column, never null ("" when the row has none there).
    virtual const char* ColumnText(int32 column) const;
    // True when the column's text is drawn flush right. Default: false.
    virtual bool ColumnRightJustified(int32 column) const;
    // True when a text too long for the column is shortened with an ellipsis;
    // false clips it at the column's edge. Default: true.
    virtual bool ColumnTruncated(int32 column) const;

    // Whether the row is the list's selected row.
    bool IsSelected() const { return fSelected; }
    uint32 OutlineLevel() const { return fLevel; }
    bool IsSuperItem() const { return fSuperItem; }
    bool IsExpanded() const { return fExpanded; }
    // The row is drawn at least this high (units).
    float MinHeight() const { return fMinHeight; }

private:
    friend class ColumnListView;
    friend class CLVListFilter;
    uint32 fLevel;
    float fMinHeight;
    uint32 fFilterSlot = 0xffffffffu; // the row's entry in its list's filter
    bool fSuperItem;
    bool fExpanded;
    bool fSelected = false;
};

// A sort function: negative when a sorts before b in column, 0 when equal, positive after.
typedef int (*CLVCompareFuncPtr)(const CLVListItem* a, const CLVListItem* b, int32 column);
// For the columns a sort function orders by a number kept with each row: sets *number to
// the row's number and returns true; false for every other column.
typedef bool (*CLVSortNumberFuncPtr)(const CLVListItem* item, int32 column, double* number);
