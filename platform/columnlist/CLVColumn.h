#pragma once
#include <string>

#include "platform/app/SupportDefs.h"

class ColumnListView;

// Column flags (bit values).
enum : uint32 {
    CLV_SORT_KEYABLE = 0x00000001,      // a click on the header sorts by the column
    CLV_NOT_MOVABLE = 0x00000002,       // the user cannot drag the column elsewhere
    CLV_NOT_RESIZABLE = 0x00000004,     // the width stays as set
    CLV_LOCK_AT_BEGINNING = 0x00000008, // stays the first column
    CLV_HIDDEN = 0x00000020,            // not shown; its texts are still kept and sorted on
    CLV_MERGE_WITH_RIGHT = 0x00000040,  // its header is drawn as part of the next one
    CLV_PUSH_PASS = 0x00000200,         // passes a push from a growing column on
    CLV_TELL_ITEMS_WIDTH = 0x00000800,  // rows re-truncate when the width changes
    // The fixed first column of a list (0x24E): stays first, cannot be moved or resized,
    // its header merged with the next one's, passing pushes on.
    CLV_SPACER = CLV_NOT_MOVABLE | CLV_NOT_RESIZABLE | CLV_LOCK_AT_BEGINNING |
                 CLV_MERGE_WITH_RIGHT | CLV_PUSH_PASS,
};

// One entry of a table of columns (ColumnListView::AddColumns): label (may be null),
// width, flags and minimum width.
struct CLVColumnEntry {
    const char* label;
    float width;
    uint32 flags;
    float minWidth;
};

// One column of a ColumnListView: label, width, minimum width and flags. The list
// that it is added to owns it. Texts are elided at draw time, so every column
// re-truncates its rows on a width change (CLV_TELL_ITEMS_WIDTH is always honoured).
class CLVColumn {
public:
    // label may be null (no label). The width is raised to minWidth when smaller.
    CLVColumn(const char* label, float width = 20.0f, uint32 flags = 0, float minWidth = 20.0f);
    ~CLVColumn();
    CLVColumn(const CLVColumn&) = delete;
    CLVColumn& operator=(const CLVColumn&) = delete;

    const char* GetLabel() const { return fLabel.c_str(); }
    float Width() const { return fWidth; }
    // Sets the width (raised to the minimum) and shows it when the column is in a list.
    void SetWidth(float width);
    float MinWidth() const { return fMinWidth; }
    uint32 Flags() const { return fFlags; }
    bool IsShown() const { return (fFlags & CLV_HIDDEN) == 0; }
    bool IsSortable() const { return (fFlags & CLV_SORT_KEYABLE) != 0; }
    bool IsResizable() const { return (fFlags & CLV_NOT_RESIZABLE) == 0; }
    // Movable by the user: neither CLV_NOT_MOVABLE nor CLV_LOCK_AT_BEGINNING.
    bool IsMovable() const { return (fFlags & (CLV_NOT_MOVABLE | CLV_LOCK_AT_BEGINNING)) == 0; }
    // The list the column was added to, or null.
    ColumnListView* Parent() const { return fParent; }

private:
    friend class ColumnListView;
    std::string fLabel;
    float fWidth;
    float fMinWidth;
    uint32 fFlags;
    ColumnListView* fParent = nullptr;
};
