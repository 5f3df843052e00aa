#pragma once
#include <vector>

#include "platform/columnlist/CLVColumn.h"
#include "platform/columnlist/CLVListItem.h"
#include "platform/columnlist/ColumnListView.h"
#include "platform/interface/BRect.h"

class BButton;
class BView;
class CLVSearchBar;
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
        // The kit's comparison (DefaultCompare or CompareEmptyFirst) compare gives for texts.
        CLVCompareFuncPtr textOrder = nullptr;
        std::vector<int32> searchColumns{}; // what the search field finds rows by (none: no field)
        int32 monthColumn = -1;             // the dates the month menu keeps (-1: no menu)
        // Any number of rows may be selected (else one at most).
        bool multipleSelection = false;
    };

    // Builds the page in `view`: its colour (216, 216, 216); the buttons, in table order,
    // in the plain font at the size the frames were drawn for, reachable by the keyboard;
    // with search columns, the search bar (CLVSearchBar, with the month menu when there is
    // a month column) in the line below the buttons; the list over the view's bounds less
    // 1 on the left, 35 on top (kSearchListTop with the bar), 17 on the right and 5 at the
    // bottom (19 with a horizontal scroll bar), following every side, with a vertical scroll
    // bar, a fancy border and the labels in that font, its columns, messages and sort
    // function, rows in size 11. buttons receives the buttons in table order, searchBar (may
    // be null) the bar. The list's container is returned, not yet added: the caller adds it
    // to `view` when its page says.
    static ColumnListView* Build(BView* view, const Layout& layout, BButton** buttons,
                                 BView** container, CLVSearchBar** searchBar = nullptr);

    // The top of the list below a search bar; the bar's frame in the page.
    static constexpr float kSearchListTop = 60;
    static BRect SearchBarFrame(const BView* view);
};
