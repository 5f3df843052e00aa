/*
 * Builds a page from its table: the buttons, then the list below them, then, if the table names
 * search columns, the bar that filters that list. The bar comes last because it needs the finished
 * list with its filter columns already set. Buttons and bar become children of the view here,
 * while the list's container goes back to the caller through an out parameter.
 */
#include "platform/columnlist/CLVListTab.h"

#include "platform/columnlist/CLVSearchBar.h"
#include "platform/columnlist/ColumnListView.h"
#include "platform/interface/BButton.h"
#include "platform/interface/BFont.h"

namespace {
// The plain system font at the size the tabs' layout was drawn for: the labels of the
// buttons (such as "Usuń produkt / usługę") and the column headers fit their frames.
constexpr float kControlFontSize = 10;
constexpr float kRowFontSize = 11;
} // namespace

BRect CLVListTab::SearchBarFrame(const BView* view)
{
    // With bounds ending at 600 on the right, the bar runs from 1 to 583, in line with the list,
    // and its bottom at 52 leaves 8 free above kSearchListTop.
    return BRect(1, 32, view->Bounds().right - 17, 52);
}

ColumnListView* CLVListTab::Build(BView* view, const Layout& layout, BButton** buttons,
                                  BView** container, CLVSearchBar** searchBar)
{
    view->SetViewColor(216, 216, 216);
    for (size_t index = 0; index < layout.buttons.size(); index++) {
        const Button& entry = layout.buttons[index];
        BButton* button = new BButton(entry.frame, entry.name, entry.label,
                                      new BMessage(entry.code), layout.buttonFollow,
                                      B_WILL_DRAW | B_NAVIGABLE);
        button->SetFontSize(kControlFontSize);
        view->AddChild(button);
        button->SetEnabled(entry.enabled);
        // The caller's array must have room for as many pointers as layout.buttons has entries.
        buttons[index] = button;
    }

    // Bounds of (0, 0, 600, 400) without search or horizontal bar give a list at (1, 35, 583,
    // 395).
    BRect frame = view->Bounds();
    frame.left += 1;
    const bool search = !layout.searchColumns.empty();
    frame.top += search ? kSearchListTop : 35;
    frame.right -= 17;
    frame.bottom -= layout.horizontal ? 19 : 5;
    BFont labelFont(be_plain_font);
    labelFont.SetSize(kControlFontSize);
    ColumnListView* list = new ColumnListView(
        frame, container, nullptr, B_FOLLOW_ALL_SIDES, B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE,
        layout.multipleSelection ? B_MULTIPLE_SELECTION_LIST : B_SINGLE_SELECTION_LIST, false, layout.horizontal,
        true, true, B_FANCY_BORDER, &labelFont);
    list->AddColumns(layout.columns, layout.columnCount);
    list->SetSelectionMessage(new BMessage(layout.selectionCode));
    list->SetInvocationMessage(new BMessage(layout.invocationCode));
    list->SetSortFunction(layout.compare, layout.sortNumber, layout.textOrder);
    list->SetFontSize(kRowFontSize);
    // Without search columns *searchBar is not written and keeps what the caller put there.
    if (search) {
        list->SetFilterColumns(layout.searchColumns, layout.monthColumn);
        auto* bar = new CLVSearchBar(SearchBarFrame(view), list, layout.monthColumn >= 0);
        view->AddChild(bar);
        if (searchBar != nullptr)
            *searchBar = bar;
    }
    return list;
}
