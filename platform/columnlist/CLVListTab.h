#pragma once
#include <vector>

#include "platform/columnlist/CLVColumn.h"
#include "platform/columnlist/CLVListItem.h"
#include "platform/interface/BRect.h"

class BButton;
class BView;
class ColumnListView;

// A page of a tab view that lists records: a row of buttons above a ColumnListView that
// fills the page. The three list tabs of the main window are built by it from their tables.
class CLVListTab {
public:
    // A button: frame, internal name, label, command code, enabled when built.
    struct Button {
        BRect frame;
        const char* name;
        const char* label;
        uint32 code;
        bool enabled;
    };
    // What the page holds. The buttons keep their place towards `buttonFollow`'s edges.
    struct Layout {
        std::vector<Button> buttons;
        uint32 buttonFollow;
        const CLVColumnEntry* columns;
        int32 columnCount;
        uint32 selectionCode;
        uint32 invocationCode;
        CLVCompareFuncPtr compare;         // null: the kit's text comparison
        CLVSortNumberFuncPtr sortNumber;   // may be null
        bool horizontal = false;           // a horizontal scroll bar for columns wider
                                           // than the page
    };

    // Builds the page in `view`: its colour (216, 216, 216); the buttons, in table order,
    // in the plain font at the size the frames were drawn for, reachable by the keyboard;
    // the list over the view's bounds less 1 on the left, 35 on top, 17 on the right and 5
    // at the bottom (19 with a horizontal scroll bar), following every side, with a vertical scroll bar, a fancy border and
    // the labels in that font, its columns, messages and sort function, rows in size 11.
    // buttons receives the buttons in table order. The list's container is returned, not
    // yet added: the caller adds it to `view` when its page says.
    static ColumnListView* Build(BView* view, const Layout& layout, BButton** buttons,
                                 BView** container);
};
