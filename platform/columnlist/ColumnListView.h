#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/app/BMessage.h"
#include "platform/columnlist/CLVColumn.h"
#include "platform/columnlist/CLVListItem.h"
#include "platform/interface/BView.h"

class BMenu;
class CLVListFilter;
class CLVListModel;
class CLVTreeView;

// Selection modes: at most one selected row, or any number (the user extends the
// selection with Shift and Ctrl as usual, Ctrl+A selects every row).
enum list_view_type : uint32 {
    B_SINGLE_SELECTION_LIST = 0,
    B_MULTIPLE_SELECTION_LIST = 1,
};

// A multi-column list of CLVListItem rows (flat) with a header, scroll bars and a
// border of its own.
//
// Messages: the selection message is posted whenever the selection changes - by
// the user (click, arrow keys), by Select/DeselectAll, or because a selected row
// was removed (RemoveItem, MakeEmpty). The invocation message is posted when the
// user double-clicks a row or presses Enter with a row selected. Both go to the
// target (SetTarget), by default the list's window, and carry the field "index"
// (int32, the selected position or -1).
//
// Sorting: a click on the header of a CLV_SORT_KEYABLE column sorts the rows by it,
// ascending; a second click on the same column, while the rows are still in its
// order, reverses them. Adding rows leaves them where they are put (the order is
// then no longer sorted, and the next click sorts ascending again). Text columns
// sort by Polish collation without case (DefaultCompare); while the rows are sorted,
// each row's collation key is made once.
//
// The list owns its columns and its rows; MakeEmpty and the destructor destroy the
// rows. RemoveItem gives the removed row back to the caller, who destroys it.
//
// Fonts: the view's font (SetFont, SetFontSize; pixels on screen) draws the rows;
// the column labels keep the label font given to the constructor.
class ColumnListView : public BView {
public:
    // frame: the rows' area in the parent (header included). The list adds its border
    // and scroll bars around it: the view's frame is frame grown by the border (2 for
    // B_FANCY_BORDER, 1 for B_PLAIN_BORDER) on every side, by a 14-unit scroll bar on
    // the right (vertical) and at the bottom (horizontal).
    // containerView (may be null) receives the view that the caller adds to its
    // parent: the list itself, which draws its scroll bars and border.
    // hierarchical must be false: the kit lists flat rows only.
    // scrollViewCorner is accepted for the caller's reading; the corner between two
    // scroll bars is always drawn. labelFont: font of the column labels.
    ColumnListView(BRect frame, BView** containerView, const char* name = nullptr,
                   uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
                   uint32 flags = B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE,
                   list_view_type type = B_SINGLE_SELECTION_LIST, bool hierarchical = false,
                   bool horizontal = true, bool vertical = true, bool scrollViewCorner = true,
                   border_style border = B_NO_BORDER, const BFont* labelFont = be_plain_font);
    ~ColumnListView() override; // destroys rows and columns, posts nothing

    // Columns ---------------------------------------------------------------
    // Appends a column; the list takes ownership. False for null or a column that
    // already belongs to a list.
    bool AddColumn(CLVColumn* column);
    // Appends a column for each entry of the table, in order.
    void AddColumns(const CLVColumnEntry* columns, int32 count);
    template <size_t N> void AddColumns(const CLVColumnEntry (&columns)[N])
    {
        AddColumns(columns, static_cast<int32>(N));
    }
    int32 CountColumns() const { return static_cast<int32>(fColumns.size()); }
    CLVColumn* ColumnAt(int32 index) const;

    // Rows ------------------------------------------------------------------
    // Appends a row (amortised O(1); the view learns of appended rows in one batch, a
    // reset when it showed none). The list takes ownership. False for null.
    // A load of many rows: CLVListFill.
    bool AddItem(CLVListItem* item);
    // Inserts a row at index (0..CountItems()). False for null or a bad index.
    bool AddItem(CLVListItem* item, int32 index);
    // Puts item in the place of the row whose text in keyColumn is the same (that row is
    // destroyed), or adds it: where the current sort puts it (the rows stay sorted), at the
    // end while they are not sorted. The row is then selected and scrolled into view,
    // unless a filter hides it.
    // Returns its index; -1 for null. isNew: no row has its key yet (none is looked for).
    int32 PutItem(CLVListItem* item, int32 keyColumn, bool isNew = false);
    // The index of a row whose text in column is text (the selected row is looked at
    // first), or -1.
    int32 FindItem(int32 column, const char* text) const;
    // Takes the row out of the list; the caller owns (and destroys) it.
    // False when the row is not in the list.
    bool RemoveItem(CLVListItem* item);
    // Takes the row at index out of the list and returns it (the caller destroys
    // it), or null for a bad index.
    [[nodiscard]] CLVListItem* RemoveItem(int32 index);
    // Destroys every row.
    void MakeEmpty();
    CLVListItem* ItemAt(int32 index) const;
    int32 CountItems() const;
    bool IsEmpty() const { return CountItems() == 0; }
    // The position of the row, or -1.
    int32 IndexOf(const CLVListItem* item) const;
    // Redraws the row at index (after its texts changed).
    void InvalidateItem(int32 index);
    // Every row in list order.
    const std::vector<CLVListItem*>& Items() const;

    // Selection -------------------------------------------------------------
    // The index-th selected position, in list order (single selection: only index 0
    // can have one), or -1 when there is none.
    int32 CurrentSelection(int32 index = 0) const;
    // The number of selected rows.
    int32 CountSelected() const;
    // Selects the row at index (extend, in a multiple-selection list: keeping the rows
    // selected so far); a bad index changes nothing.
    void Select(int32 index, bool extend = false);
    void DeselectAll();
    // Scrolls so that the selected row is visible.
    void ScrollToSelection();

    // Messages --------------------------------------------------------------
    // The list takes ownership; null: nothing is posted.
    void SetSelectionMessage(BMessage* message);
    void SetInvocationMessage(BMessage* message);
    BMessage* SelectionMessage() const { return fSelectionMessage.get(); }
    BMessage* InvocationMessage() const { return fInvocationMessage.get(); }
    // Where messages go; null (the default) means the list's window.
    void SetTarget(BHandler* target) { fTarget = target; }
    BHandler* Target() const { return fTarget; }
    // Posts the invocation message (or message) with the selected position.
    status_t Invoke(const BMessage* message = nullptr);

    // The menu of the rows (the list takes ownership; null: none): it opens on a right
    // click, which first selects the row under the mouse unless that row is selected
    // already, and on the keyboard's menu key or Shift+F10 below the current row. Its
    // items post to their target, by default the list's window.
    void SetContextMenu(BMenu* menu);
    BMenu* ContextMenu() const { return fContextMenu.get(); }
    // Filtering -------------------------------------------------------------
    // Indexes (ItemAt, CountItems, the selection, the messages' "index") always count
    // every row; a filter only hides rows from the view.
    //
    // The columns a filter searches in, and the column whose text a prefix is compared
    // with (-1: none). Ends any filter.
    void SetFilterColumns(const std::vector<int32>& textColumns, int32 prefixColumn = -1);
    // Shows only the rows whose texts in the search columns contain text, without regard
    // to case or accents ("laka" finds "Łąka"), and whose prefix column starts with
    // prefix; empty or null: no condition. Both empty: every row. A selected row that is
    // hidden is deselected (and said).
    void SetFilter(const char* text, const char* prefix = nullptr);
    // Makes what a filter searches in now, so that the first keystroke finds it made.
    void PrepareFilter();
    bool IsFiltered() const { return fFilter != nullptr && fFiltering; }
    // The rows the view shows.
    int32 CountShown() const;
    // Whether the view shows the row at index.
    bool IsShown(int32 index) const;

    // Sorting ---------------------------------------------------------------
    // null restores the default: DefaultCompare. number (may be null) gives the number
    // of a row in the columns that compare orders by number: those columns are sorted
    // by the numbers directly, in the order compare gives (smaller first, equal numbers
    // keeping their order). textOrder (may be null): the kit's comparison (DefaultCompare
    // or CompareEmptyFirst) that compare gives for every other column. The kit's
    // comparisons, and the columns a textOrder covers, sort by collation keys made once per
    // row, side by side in one array; a column whose rows are all equal is not sorted at
    // all. Any other column asks compare for every comparison.
    void SetSortFunction(CLVCompareFuncPtr compare, CLVSortNumberFuncPtr number = nullptr,
                         CLVCompareFuncPtr textOrder = nullptr);
    // Chooses the column to sort by (-1: none) and the direction; does not sort.
    void SetSortKey(int32 column, bool ascending = true);
    int32 SortKey() const { return fSortKey; }
    bool SortAscending() const { return fSortAscending; }
    // Sorts the rows (stable) by the sort key; nothing without one. The selected row
    // stays selected.
    void SortItems();
    // The kit's text comparison: the column's texts in Polish collation (A Ą B C Ć ...
    // Z Ź Ż) without regard to case; a row with an empty text there compares equal.
    static int DefaultCompare(const CLVListItem* a, const CLVListItem* b, int32 column);
    // As DefaultCompare, but an empty text sorts before any other.
    static int CompareEmptyFirst(const CLVListItem* a, const CLVListItem* b, int32 column);

private:
    friend class CLVColumn;
    friend class CLVListFill;
    friend class CLVTreeView;

    // Called by the peer.
    void PeerSelectionChanged();
    void PeerInvoked();
    void PeerHeaderClicked(int32 column);
    void PeerColumnResized(int32 column, float width);
    void PeerColumnMoved(int32 column, int32 fromVisual, int32 toVisual);
    // The user asked for the rows' menu at row (-1: none under the mouse), at the
    // screen position x, y.
    void PeerContextMenu(int32 row, int32 x, int32 y);

    void ApplyColumn(int32 index);
    void ApplyColumnWidth(const CLVColumn* column);
    void SetSelected(int32 index, bool notify);
    // Multiple selection: `rows` (ascending) become the selection.
    void SetSelection(std::vector<int32> rows, bool notify);
    // Multiple selection: the selection again from the rows' own marks (after a sort).
    void ReadSelectionFromItems();
    void ShowSelectionInPeer();
    void MarkUnsorted();
    void ShowSortIndicator();
    // Where the current sort puts item: after the rows it equals.
    int32 SortedPlace(const CLVListItem* item) const;
    // The rows' places in sorted order; false when no row would move.
    bool SortedOrder(std::vector<uint32>* order) const;
    // Shows the rows appended so far (the end of a fill).
    void ShowAppended();
    status_t Post(const BMessage* message);

    CLVTreeView* fTree;
    std::unique_ptr<CLVListModel> fModel;
    std::vector<int32> fFilterColumns;
    int32 fPrefixColumn = -1;
    std::unique_ptr<CLVListFilter> fFilter; // what the filter searches, once made
    bool fFiltering = false;
    std::string fFilterText;
    std::string fFilterPrefix;
    std::vector<CLVColumn*> fColumns;
    int32 fSelected = -1;
    bool fMultiple = false;
    std::vector<int32> fSelection; // multiple selection: every selected position, ascending
    bool fSyncing = false;
    std::unique_ptr<BMessage> fSelectionMessage;
    std::unique_ptr<BMessage> fInvocationMessage;
    BHandler* fTarget = nullptr;
    std::unique_ptr<BMenu> fContextMenu;
    CLVCompareFuncPtr fCompare;
    CLVSortNumberFuncPtr fSortNumber = nullptr;
    CLVCompareFuncPtr fTextOrder;
    int32 fSortKey = -1;
    bool fSortAscending = true;
    bool fSorted = false;
    BFont fLabelFont;
};
