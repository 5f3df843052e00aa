/*
 * Runs a multi-column list on top of a Qt tree view: the model holds the rows, the view draws
 * them, and this class keeps columns, selection, sort state and filter consistent between the two.
 * Positions here count every row in list order, while the view counts only the rows it shows, so
 * calls cross between them through the model's RowOf and ItemOf. Changes by the user arrive
 * through the Peer methods, and changes by the program are pushed to the view under a SyncScope,
 * whose flag makes the selection, resize and move handlers ignore the echo. A selection change
 * updates the marks in the rows and the stored positions first, then posts the message, then
 * updates the view. Appended rows may still be waiting in the model, so code that needs view rows
 * flushes it first.
 */
#include "platform/columnlist/ColumnListView.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMenu>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>

#include "platform/columnlist/CLVCollator.h"
#include "platform/columnlist/CLVItemDelegate.h"
#include "platform/columnlist/CLVListFilter.h"
#include "platform/columnlist/CLVListModel.h"
#include "platform/columnlist/CLVSortKeys.h"
#include "platform/columnlist/CLVTreeView.h"
#include "platform/interface/BMenu.h"
#include "platform/interface/BWindow.h"
#include "platform/qt/QtKit.h"

namespace {

const float kScrollBarSize = 14.0f;

float BorderSize(border_style border)
{
    switch (border) {
    case B_FANCY_BORDER:
        return 2.0f;
    case B_PLAIN_BORDER:
        return 1.0f;
    default:
        return 0.0f;
    }
}

// Turns the rows' area into the whole view's frame. InsetBy with a negative size grows the
// rectangle: (0, 0, 100, 50) with a fancy border becomes (-2, -2, 102, 52), and a vertical scroll
// bar then moves the right edge to 116.
BRect OuterFrame(BRect frame, border_style border, bool horizontal, bool vertical)
{
    const float size = BorderSize(border);
    frame.InsetBy(-size, -size);
    if (vertical)
        frame.right += kScrollBarSize;
    if (horizontal)
        frame.bottom += kScrollBarSize;
    return frame;
}

// The widths Qt draws here must agree with BorderSize, or the rows' area would no longer be the
// one the caller asked for: a WinPanel frame is 2 wide, and the plain box is set to 1.
void ApplyBorder(QFrame* frame, border_style border)
{
    switch (border) {
    case B_FANCY_BORDER:
        frame->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
        break;
    case B_PLAIN_BORDER:
        frame->setFrameStyle(QFrame::Box | QFrame::Plain);
        frame->setLineWidth(1);
        break;
    default:
        frame->setFrameStyle(QFrame::NoFrame);
        break;
    }
}

// Sets a flag for a scope: changes the list makes to its peer are not taken
// for the user's.
class SyncScope {
public:
    explicit SyncScope(bool& flag) : fFlag(flag), fOld(flag) { fFlag = true; }
    // Puts back the value found on entry instead of false, so scopes can nest: an inner one that
    // ends leaves the flag set for the outer one.
    ~SyncScope() { fFlag = fOld; }
    SyncScope(const SyncScope&) = delete;
    SyncScope& operator=(const SyncScope&) = delete;

private:
    bool& fFlag;
    bool fOld;
};

} // namespace

ColumnListView::ColumnListView(BRect frame, BView** containerView, const char* name,
                               uint32 resizingMode, uint32 flags, list_view_type type,
                               bool, bool horizontal, bool vertical, bool,
                               border_style border, const BFont* labelFont)
    : BView(OuterFrame(frame, border, horizontal, vertical), name, resizingMode, flags,
            new CLVTreeView(this)),
      fTree(static_cast<CLVTreeView*>(Peer())),
      fModel(std::make_unique<CLVListModel>(fColumns)),
      fMultiple(type == B_MULTIPLE_SELECTION_LIST),
      fCompare(DefaultCompare),
      fTextOrder(DefaultCompare)
{
    // Setting up the view can make it send signals; none of them may count as an act of the user.
    SyncScope scope(fSyncing);
    fTree->setModel(fModel.get());
    if (fMultiple)
        fTree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    fTree->setItemDelegate(new CLVItemDelegate(fTree));
    fTree->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    fTree->setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn
                                                   : Qt::ScrollBarAlwaysOff);
    // The frame drawn here takes up the room that OuterFrame added around the rows.
    ApplyBorder(fTree, border);
    // Navigable lists take part in Tab navigation; every list takes focus on a click.
    fTree->setFocusPolicy((flags & B_NAVIGABLE) ? Qt::StrongFocus : Qt::ClickFocus);
    if (labelFont != nullptr)
        fLabelFont = *labelFont;
    else if (be_plain_font != nullptr)
        fLabelFont = *be_plain_font;
    fTree->header()->setFont(ToQFont(fLabelFont));
    if (containerView != nullptr)
        *containerView = this;
}

// The order matters. The peer is detached first, so nothing that happens during the teardown calls
// back into a half-destroyed list or posts a message. The rows are taken out of the model, and the
// view lets go of the model before it is destroyed; only then are rows and columns deleted, when
// neither model nor view can reach them.
ColumnListView::~ColumnListView()
{
    fTree->Detach();
    fContextMenu.reset();
    std::vector<CLVListItem*> items = fModel->TakeAll();
    fTree->setModel(nullptr);
    fModel.reset();
    for (CLVListItem* item : items)
        delete item;
    for (CLVColumn* column : fColumns)
        delete column;
}

// Columns -------------------------------------------------------------------

bool ColumnListView::AddColumn(CLVColumn* column)
{
    // A column with a parent is refused because each list deletes its columns, and a shared one
    // would be deleted twice.
    if (column == nullptr || column->fParent != nullptr)
        return false;
    column->fParent = this;
    fColumns.push_back(column);
    {
        // The header gets its new section here; ApplyColumn below needs that section to exist.
        SyncScope scope(fSyncing);
        fModel->ColumnAppended();
    }
    ApplyColumn(CountColumns() - 1);
    return true;
}

void ColumnListView::AddColumns(const CLVColumnEntry* columns, int32 count)
{
    for (int32 index = 0; index < count; index++) {
        const CLVColumnEntry& column = columns[index];
        AddColumn(new CLVColumn(column.label, column.width, column.flags, column.minWidth));
    }
}

CLVColumn* ColumnListView::ColumnAt(int32 index) const
{
    if (index < 0 || index >= CountColumns())
        return nullptr;
    return fColumns[static_cast<size_t>(index)];
}

// Pushes the column's resize mode, width, visibility and locked place to the header. The index is
// the logical one, the place in fColumns, which stays the same when the user drags columns about;
// visualIndex gives the place on screen. The index must be valid, as it is not checked.
void ColumnListView::ApplyColumn(int32 index)
{
    const CLVColumn* column = fColumns[static_cast<size_t>(index)];
    SyncScope scope(fSyncing);
    QHeaderView* head = fTree->header();
    head->setSectionResizeMode(index, column->IsResizable() ? QHeaderView::Interactive
                                                            : QHeaderView::Fixed);
    head->resizeSection(index, static_cast<int>(std::lround(column->Width())));
    head->setSectionHidden(index, !column->IsShown());
    if ((column->Flags() & CLV_LOCK_AT_BEGINNING) != 0 && head->visualIndex(index) != 0)
        head->moveSection(head->visualIndex(index), 0);
}

void ColumnListView::ApplyColumnWidth(const CLVColumn* column)
{
    const int32 index = static_cast<int32>(
        std::find(fColumns.begin(), fColumns.end(), column) - fColumns.begin());
    // A column that is not in this list gives the end of the search, which equals CountColumns(),
    // and is left alone.
    if (index >= CountColumns())
        return;
    SyncScope scope(fSyncing);
    fTree->header()->resizeSection(index, static_cast<int>(std::lround(column->Width())));
}

// Takes over a width the user dragged. A hidden section's size says nothing about the width its
// column should have when shown again, so it is not stored.
void ColumnListView::PeerColumnResized(int32 index, float width)
{
    CLVColumn* column = ColumnAt(index);
    if (fSyncing || column == nullptr || fTree->header()->isSectionHidden(index))
        return;
    // Too narrow a width is raised to the minimum and sent back to the header: with a minimum of
    // 40, a drag to 25 ends at 40 in both places.
    if (width < column->MinWidth()) {
        column->fWidth = column->MinWidth();
        ApplyColumnWidth(column);
        return;
    }
    column->fWidth = width;
}

// Lets a drag stand only if the column is movable and lands behind the places kept for locked
// columns. With one locked column, a drop at visual place 1 stays and a drop at 0 is undone.
void ColumnListView::PeerColumnMoved(int32 index, int32 fromVisual, int32 toVisual)
{
    const CLVColumn* column = ColumnAt(index);
    if (fSyncing || column == nullptr)
        return;
    const int32 locked = static_cast<int32>(
        std::count_if(fColumns.begin(), fColumns.end(), [](const CLVColumn* c) {
            return (c->Flags() & CLV_LOCK_AT_BEGINNING) != 0;
        }));
    if (column->IsMovable() && toVisual >= locked)
        return;
    // Moving the section back makes the header report a move again; the scope keeps that report
    // from being judged as another drag.
    SyncScope scope(fSyncing);
    fTree->header()->moveSection(toVisual, fromVisual);
}

// Rows ----------------------------------------------------------------------

bool ColumnListView::AddItem(CLVListItem* item)
{
    if (item == nullptr)
        return false;
    // A new row starts unselected whatever mark it carries, since the marks must agree with the
    // stored positions: ReadSelectionFromItems rebuilds the selection from them.
    item->fSelected = false;
    fModel->Append(item);
    MarkUnsorted();
    return true;
}

// An index equal to CountItems() is valid and puts the row at the end.
bool ColumnListView::AddItem(CLVListItem* item, int32 index)
{
    if (item == nullptr || index < 0 || index > CountItems())
        return false;
    item->fSelected = false;
    {
        SyncScope scope(fSyncing);
        fModel->Insert(index, item);
    }
    // Selected positions at or after the new row move up by one, so they still name the same rows:
    // with 3 selected, an insert at 2 makes it 4, and an insert at 4 leaves it. No message is
    // posted, as the selected rows are the same.
    if (fSelected >= index)
        fSelected++;
    for (int32& row : fSelection)
        row += row >= index ? 1 : 0;
    ShowSelectionInPeer();
    MarkUnsorted();
    return true;
}

int32 ColumnListView::PutItem(CLVListItem* item, int32 keyColumn, bool isNew)
{
    if (item == nullptr)
        return -1;
    const int32 old = isNew ? -1 : FindItem(keyColumn, item->ColumnText(keyColumn));
    // The old row goes before the place is looked up, so that the index counts only the rows that
    // stay. If it was selected, its removal posts the selection message, and selecting the new row
    // posts it once more.
    if (old >= 0)
        delete RemoveItem(old);
    const int32 index = SortedPlace(item);
    // AddItem marks the list unsorted, but this row went where the sort wants it, so the earlier
    // state is put back.
    const bool sorted = fSorted;
    AddItem(item, index);
    fSorted = sorted;
    ShowSortIndicator();
    // A row the filter hides is not selected: nothing unseen is acted on.
    if (IsShown(index)) {
        Select(index);
        ScrollToSelection();
    }
    return index;
}

// Compares bytes exactly, so case matters here though it does not in sorting. The text must not be
// null. Apart from the selected row, the first match in list order wins.
int32 ColumnListView::FindItem(int32 column, const char* text) const
{
    const std::vector<CLVListItem*>& items = fModel->Items();
    auto same = [column, text](const CLVListItem* row) {
        return std::strcmp(row->ColumnText(column), text) == 0;
    };
    if (fSelected >= 0 && same(items[static_cast<size_t>(fSelected)]))
        return fSelected;
    auto found = std::find_if(items.begin(), items.end(), same);
    return found == items.end() ? -1 : static_cast<int32>(found - items.begin());
}

// A binary search, valid only while the rows are in order; otherwise the answer is the end. With
// ascending keys 10, 20, 20, 30, an item with key 20 gets index 3, after its equals. The sign
// turns the comparison round for a descending list, where equals are still passed over first.
int32 ColumnListView::SortedPlace(const CLVListItem* item) const
{
    const std::vector<CLVListItem*>& items = fModel->Items();
    if (!fSorted || fSortKey < 0)
        return static_cast<int32>(items.size());
    const CLVCompareFuncPtr compare = fCompare;
    const int32 key = fSortKey;
    const int sign = fSortAscending ? 1 : -1;
    auto place = std::upper_bound(items.begin(), items.end(), item,
                                  [&](const CLVListItem* a, const CLVListItem* b) {
                                      return sign * compare(a, b, key) < 0;
                                  });
    return static_cast<int32>(place - items.begin());
}

bool ColumnListView::RemoveItem(CLVListItem* item)
{
    const int32 index = IndexOf(item);
    if (index < 0)
        return false;
    return RemoveItem(index) != nullptr;
}

CLVListItem* ColumnListView::RemoveItem(int32 index)
{
    if (index < 0 || index >= CountItems())
        return nullptr;
    // The mark is read before the row leaves the model and its mark is cleared, as it decides
    // below whether a message is due.
    const bool wasSelected = ItemAt(index)->fSelected;
    CLVListItem* item;
    {
        SyncScope scope(fSyncing);
        item = fModel->Take(index);
    }
    item->fSelected = false;
    // Drops the removed position and moves later ones down: removing 3 from {1, 3, 5} leaves {1,
    // 4}. The list stays ascending, so its first entry is again fSelected.
    if (fMultiple) {
        std::vector<int32> rows;
        for (int32 row : fSelection)
            if (row != index)
                rows.push_back(row > index ? row - 1 : row);
        fSelection = rows;
        fSelected = rows.empty() ? -1 : rows.front();
        ShowSelectionInPeer();
        if (wasSelected)
            Post(fSelectionMessage.get());
    } else if (wasSelected) {
        // Set directly and not through SetSelected, which would clear the mark of whatever row has
        // meanwhile moved into this position.
        fSelected = -1;
        ShowSelectionInPeer();
        Post(fSelectionMessage.get());
    } else if (index < fSelected) {
        // The same row stays selected at a position one lower, so nothing is posted.
        fSelected--;
    }
    return item;
}

void ColumnListView::MakeEmpty()
{
    // Holds for both selection modes, since fSelected is the first selected position in a
    // multiple-selection list.
    const bool hadSelection = fSelected >= 0;
    std::vector<CLVListItem*> items;
    {
        SyncScope scope(fSyncing);
        items = fModel->TakeAll();
    }
    fSelected = -1;
    fSelection.clear();
    for (CLVListItem* item : items)
        delete item;
    // What the filter searched in was of the rows gone: a reload is searched anew.
    if (fFilter != nullptr) {
        SyncScope scope(fSyncing);
        // The new filter keeps the columns and the search but none of the old rows' texts. The
        // assignment destroys the old filter, so the model must be given the new one straight
        // away.
        fFilter = std::make_unique<CLVListFilter>(fFilterColumns, fPrefixColumn);
        fFilter->Search(fFilterText.c_str(), fFilterPrefix.c_str());
        fModel->SetFilter(fFiltering ? fFilter.get() : nullptr);
    }
    MarkUnsorted();
    if (hadSelection)
        Post(fSelectionMessage.get());
}

CLVListItem* ColumnListView::ItemAt(int32 index) const
{
    if (index < 0 || index >= CountItems())
        return nullptr;
    return fModel->Items()[static_cast<size_t>(index)];
}

int32 ColumnListView::CountItems() const
{
    return static_cast<int32>(fModel->Items().size());
}

int32 ColumnListView::IndexOf(const CLVListItem* item) const
{
    const std::vector<CLVListItem*>& items = fModel->Items();
    auto found = std::find(items.begin(), items.end(), item);
    return found == items.end() ? -1 : static_cast<int32>(found - items.begin());
}

void ColumnListView::InvalidateItem(int32 index)
{
    if (index < 0 || index >= CountItems())
        return;
    // While no search is on, the model does not hold the filter: the entry made by an
    // earlier search is made anew here, or the next search would meet the old texts.
    if (fFilter != nullptr && !fFiltering)
        fFilter->Refold(ItemAt(index));
    fModel->RowChanged(index);
}

const std::vector<CLVListItem*>& ColumnListView::Items() const
{
    return fModel->Items();
}

void ColumnListView::ShowAppended()
{
    fModel->Flush();
}

// Selection -----------------------------------------------------------------

int32 ColumnListView::CurrentSelection(int32 index) const
{
    if (!fMultiple)
        return index == 0 ? fSelected : -1;
    return index >= 0 && size_t(index) < fSelection.size() ? fSelection[size_t(index)] : -1;
}

int32 ColumnListView::CountSelected() const
{
    return fMultiple ? int32(fSelection.size()) : (fSelected >= 0 ? 1 : 0);
}

// In a multiple-selection list the index is inserted in order and a duplicate dropped: extending
// {2, 5} by 3 gives {2, 3, 5}, while extending it by 5 gives {2, 5, 5} and then {2, 5}. That
// equals the current selection, so SetSelection changes and posts nothing.
void ColumnListView::Select(int32 index, bool extend)
{
    if (index < 0 || index >= CountItems())
        return;
    if (!fMultiple) {
        SetSelected(index, true);
        return;
    }
    std::vector<int32> rows = extend ? fSelection : std::vector<int32>();
    rows.insert(std::lower_bound(rows.begin(), rows.end(), index), index);
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    SetSelection(std::move(rows), true);
}

void ColumnListView::DeselectAll()
{
    if (fMultiple)
        SetSelection({}, true);
    else
        SetSelected(-1, true);
}

// In a multiple-selection list this is the first selected row. A row hidden by the filter has no
// view row, and the view then stays where it is.
void ColumnListView::ScrollToSelection()
{
    if (fSelected < 0)
        return;
    fModel->Flush();
    const int row = fModel->RowOf(fSelected);
    if (row >= 0)
        fTree->scrollTo(fModel->index(row, 0));
}

// Changes the selection of a single-selection list; -1 means none, and ItemAt gives null for it,
// so no mark is touched. Selecting the same position again posts nothing.
void ColumnListView::SetSelected(int32 index, bool notify)
{
    if (fMultiple) {
        SetSelection(index >= 0 ? std::vector<int32>{index} : std::vector<int32>(), notify);
        return;
    }
    if (index == fSelected)
        return;
    if (CLVListItem* old = ItemAt(fSelected))
        old->fSelected = false;
    fSelected = index;
    if (CLVListItem* now = ItemAt(fSelected))
        now->fSelected = true;
    // Post reads fSelected, so the new position must be stored before this.
    if (notify)
        Post(fSelectionMessage.get());
    // While syncing, the change came from the view, which shows it already.
    if (!fSyncing)
        ShowSelectionInPeer();
}

// The rows must be ascending and without duplicates, because the equality test, the first entry as
// fSelected and the insertion in Select rely on it.
void ColumnListView::SetSelection(std::vector<int32> rows, bool notify)
{
    if (rows == fSelection)
        return;
    // All old marks are cleared before the new ones are set; the other way round, a row in both
    // selections would end up unmarked.
    for (int32 row : fSelection)
        if (CLVListItem* old = ItemAt(row))
            old->fSelected = false;
    fSelection = std::move(rows);
    for (int32 row : fSelection)
        if (CLVListItem* now = ItemAt(row))
            now->fSelected = true;
    fSelected = fSelection.empty() ? -1 : fSelection.front();
    if (notify)
        Post(fSelectionMessage.get());
    if (!fSyncing)
        ShowSelectionInPeer();
}

// Sorting moves the rows but leaves their marks, so walking the list gives the new positions,
// already ascending. With A and C marked, the order C, B, A gives {0, 2}. Nothing is posted.
void ColumnListView::ReadSelectionFromItems()
{
    fSelection.clear();
    const std::vector<CLVListItem*>& items = fModel->Items();
    for (size_t place = 0; place < items.size(); place++)
        if (items[place]->fSelected)
            fSelection.push_back(int32(place));
    fSelected = fSelection.empty() ? -1 : fSelection.front();
}

// Makes the view show the stored selection, leaving out rows hidden by the filter. It changes
// neither marks nor positions and posts nothing.
void ColumnListView::ShowSelectionInPeer()
{
    SyncScope scope(fSyncing);
    QItemSelectionModel* selection = fTree->selectionModel();
    if (fSelected < 0) {
        selection->clearSelection();
        return;
    }
    fModel->Flush();
    if (fMultiple) {
        // Runs of neighbouring shown rows as one range each: a select-all is one range.
        std::vector<int> rows;
        for (int32 index : fSelection)
            if (const int row = fModel->RowOf(index); row >= 0)
                rows.push_back(row);
        std::sort(rows.begin(), rows.end());
        QItemSelection ranges;
        const int last = fModel->columnCount() - 1;
        // Each pass extends a run while the next row follows directly: rows 2, 3, 4, 7 become the
        // ranges 2 to 4 and 7 to 7.
        for (size_t first = 0; first < rows.size();) {
            size_t end = first + 1;
            while (end < rows.size() && rows[end] == rows[end - 1] + 1)
                end++;
            ranges.select(fModel->index(rows[first], 0), fModel->index(rows[end - 1], last));
            first = end;
        }
        selection->select(ranges, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        // Moves the current row, from which the keyboard goes on, without touching the ranges just
        // selected.
        if (const int current = fModel->RowOf(fSelected); current >= 0)
            selection->setCurrentIndex(fModel->index(current, 0), QItemSelectionModel::NoUpdate);
        return;
    }
    const int row = fModel->RowOf(fSelected);
    if (row < 0) {
        selection->clearSelection();
        return;
    }
    selection->setCurrentIndex(fModel->index(row, 0),
                               QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// Reads the user's selection from the view and stores it as list positions. Ranges can meet in the
// same row, so the positions are sorted and duplicates removed, as SetSelection requires.
void ColumnListView::PeerSelectionChanged()
{
    if (fSyncing)
        return;
    if (fMultiple) {
        std::vector<int32> rows;
        for (const QItemSelectionRange& range : fTree->selectionModel()->selection())
            for (int row = range.top(); row <= range.bottom(); row++)
                rows.push_back(fModel->ItemOf(row));
        std::sort(rows.begin(), rows.end());
        rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
        SyncScope scope(fSyncing);
        SetSelection(std::move(rows), true);
        return;
    }
    const QModelIndexList rows = fTree->selectionModel()->selectedRows();
    SyncScope scope(fSyncing); // the peer shows it already
    SetSelected(rows.isEmpty() ? -1 : fModel->ItemOf(rows.first().row()), true);
}

// Filtering -----------------------------------------------------------------

void ColumnListView::SetFilterColumns(const std::vector<int32>& textColumns, int32 prefixColumn)
{
    // The filter is ended while its object still exists, so the model lets go of it before it is
    // destroyed. PrepareFilter makes the next one with the new columns.
    SetFilter(nullptr, nullptr);
    fFilter.reset();
    fFilterColumns = textColumns;
    fPrefixColumn = prefixColumn;
}

// The filter is made once and kept when a search ends, so later searches return here at once.
// SetFilterColumns discards it and MakeEmpty replaces it.
void ColumnListView::PrepareFilter()
{
    if (fFilter != nullptr)
        return;
    fModel->Flush();
    fFilter = std::make_unique<CLVListFilter>(fFilterColumns, fPrefixColumn);
    fFilter->AddRows(fModel->Items());
}

void ColumnListView::SetFilter(const char* text, const char* prefix)
{
    const bool any = (text != nullptr && *text != '\0') || (prefix != nullptr && *prefix != '\0');
    if (!any && !fFiltering)
        return;
    // Kept so that MakeEmpty can repeat the search for rows loaded later.
    fFilterText = text != nullptr ? text : "";
    fFilterPrefix = prefix != nullptr ? prefix : "";
    {
        SyncScope scope(fSyncing);
        if (any) {
            PrepareFilter();
            fFilter->Search(text, prefix);
            fModel->SetFilter(fFilter.get());
        } else {
            fModel->SetFilter(nullptr);
        }
    }
    fFiltering = any;
    // This runs outside the scope above, so SetSelection also updates the view. If {1, 4, 6} is
    // selected and the filter hides 4, {1, 6} remains and a message is posted; if nothing is
    // hidden, the view is only told again, since its row numbers have changed.
    if (fMultiple) {
        // The selected rows the filter hides are no longer selected.
        std::vector<int32> shown;
        for (int32 index : fSelection)
            if (IsShown(index))
                shown.push_back(index);
        if (shown != fSelection)
            SetSelection(std::move(shown), true);
        else
            ShowSelectionInPeer();
    } else if (fSelected >= 0 && !IsShown(fSelected)) {
        SetSelected(-1, true);
    } else {
        ShowSelectionInPeer();
    }
    ScrollToSelection();
}

// Rows still waiting in the model would be missing from the count, hence the flush.
int32 ColumnListView::CountShown() const
{
    fModel->Flush();
    return fModel->rowCount();
}

bool ColumnListView::IsShown(int32 index) const
{
    fModel->Flush();
    return fModel->RowOf(index) >= 0;
}

// Messages ------------------------------------------------------------------

void ColumnListView::SetSelectionMessage(BMessage* message)
{
    fSelectionMessage.reset(message);
}

void ColumnListView::SetInvocationMessage(BMessage* message)
{
    fInvocationMessage.reset(message);
}

// A message given here replaces the stored one for this call. With neither, the result is
// B_BAD_VALUE. Unlike PeerInvoked, this also posts with nothing selected, with an index of -1.
status_t ColumnListView::Invoke(const BMessage* message)
{
    return Post(message != nullptr ? message : fInvocationMessage.get());
}

void ColumnListView::SetContextMenu(BMenu* menu)
{
    fContextMenu.reset(menu);
    if (menu == nullptr)
        return;
    menu->SetOwnerView(this);
    menu->AttachPopupTo(fTree);
}

// The row is used as a list position, so under a filter it must not be the view's own row number.
// With -1 the menu opens and the selection stays. A click on a row already selected keeps a
// multiple selection whole.
void ColumnListView::PeerContextMenu(int32 row, int32 x, int32 y)
{
    if (!fContextMenu)
        return;
    const CLVListItem* item = ItemAt(row);
    if (item != nullptr && !item->IsSelected())
        Select(row);
    fContextMenu->MenuPeer()->popup(QPoint(x, y));
}

void ColumnListView::PeerInvoked()
{
    if (fSelected >= 0)
        Invoke();
}

status_t ColumnListView::Post(const BMessage* message)
{
    if (message == nullptr)
        return B_BAD_VALUE;
    // The stored message is used again and again, so a copy is sent. A value already under "index"
    // is removed first, as adding would only put the new one behind it and a reader would find the
    // old one.
    BMessage copy(*message);
    copy.RemoveName("index");
    copy.AddInt32("index", fSelected);
    if (fTarget != nullptr) {
        BLooper* looper = fTarget->Looper();
        return looper != nullptr ? looper->PostMessage(&copy, fTarget) : B_BAD_HANDLER;
    }
    BWindow* window = Window();
    return window != nullptr ? window->PostMessage(&copy) : B_BAD_HANDLER;
}

// Sorting -------------------------------------------------------------------

void ColumnListView::SetSortFunction(CLVCompareFuncPtr compare, CLVSortNumberFuncPtr number,
                                     CLVCompareFuncPtr textOrder)
{
    fCompare = compare != nullptr ? compare : DefaultCompare;
    fSortNumber = number;
    const bool kitOrder = fCompare == DefaultCompare || fCompare == CompareEmptyFirst;
    fTextOrder = kitOrder ? fCompare : textOrder;
}

// An index out of range counts as no key. The rows are not in the new order yet, so the header
// shows no arrow until SortItems has run.
void ColumnListView::SetSortKey(int32 column, bool ascending)
{
    fSortKey = (column >= 0 && column < CountColumns()) ? column : -1;
    fSortAscending = ascending;
    fSorted = false;
    ShowSortIndicator();
}

void ColumnListView::SortItems()
{
    if (fSortKey < 0 || fSortKey >= CountColumns())
        return;
    fModel->Flush();
    std::vector<uint32> order;
    if (SortedOrder(&order)) {
        // Positions change in the sort, so the selected row is remembered by pointer and looked up
        // again afterwards; a multiple selection is read back from the marks.
        CLVListItem* selected = ItemAt(fSelected);
        {
            SyncScope scope(fSyncing);
            fModel->Reorder(order);
        }
        if (fMultiple)
            ReadSelectionFromItems();
        else
            fSelected = selected != nullptr ? IndexOf(selected) : -1;
        ShowSelectionInPeer();
    }
    // Also set when SortedOrder returned false: the rows then stay where they are and count as
    // sorted.
    fSorted = true;
    ShowSortIndicator();
}

// Chooses among three ways: by number, by collation key, or by asking the comparison. The result
// lists old positions in their new order.
bool ColumnListView::SortedOrder(std::vector<uint32>* order) const
{
    const std::vector<CLVListItem*>& items = fModel->Items();
    if (items.empty())
        return false;
    double number = 0;
    // The first row decides for the whole column: if it yields a number there, all rows are sorted
    // by number.
    if (fSortNumber != nullptr && fSortNumber(items.front(), fSortKey, &number))
        return CLVSortKeys::ByNumber(items, fSortKey, fSortNumber, fSortAscending, order);
    if (fTextOrder == DefaultCompare || fTextOrder == CompareEmptyFirst) {
        const CLVSortKeys::EmptyText empty = fTextOrder == DefaultCompare
                                                 ? CLVSortKeys::kEmptyEqualsAny
                                                 : CLVSortKeys::kEmptyFirst;
        return CLVSortKeys::ByText(items, fSortKey, empty, fSortAscending, order);
    }
    // A sort function of the caller's own: every comparison asks it.
    order->resize(items.size());
    // Indexes are sorted instead of rows: for the texts c, a, b in alphabetical order, {0, 1, 2}
    // becomes {1, 2, 0}.
    std::iota(order->begin(), order->end(), 0u);
    const CLVCompareFuncPtr compare = fCompare;
    const int32 key = fSortKey;
    // Turning the sign and not the finished order keeps equal rows in their previous order when
    // descending too, as 0 stays 0.
    const int sign = fSortAscending ? 1 : -1;
    std::stable_sort(order->begin(), order->end(), [&](uint32 a, uint32 b) {
        return sign * compare(items[a], items[b], key) < 0;
    });
    return true;
}

void ColumnListView::PeerHeaderClicked(int32 index)
{
    const CLVColumn* column = ColumnAt(index);
    if (column != nullptr && column->IsSortable()) {
        // The direction is reversed only while the rows are still in this column's order: two
        // clicks give ascending, then descending, but a row appended in between makes the second
        // click ascending again.
        if (fSorted && fSortKey == index) {
            fSortAscending = !fSortAscending;
        } else {
            fSortKey = index;
            fSortAscending = true;
        }
        SortItems();
    }
    ShowSortIndicator(); // the header flips its own indicator on every click
}

// The key and direction are kept, so SortItems can restore the order. The early return spares a
// long run of appends from updating the header each time.
void ColumnListView::MarkUnsorted()
{
    if (!fSorted)
        return;
    fSorted = false;
    ShowSortIndicator();
}

// Section -1 makes the header show no arrow, so one appears only while the rows really are in the
// key's order.
void ColumnListView::ShowSortIndicator()
{
    fTree->header()->setSortIndicator(fSorted ? fSortKey : -1,
                                      fSortAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

int ColumnListView::DefaultCompare(const CLVListItem* a, const CLVListItem* b, int32 column)
{
    const char* textA = a->ColumnText(column);
    const char* textB = b->ColumnText(column);
    if (*textA == '\0' || *textB == '\0')
        return 0;
    return CLVCollator::Compare(textA, textB);
}

// With an empty text on either side, the difference of the flags decides: empty against "x" gives
// 0 - 1 = -1, and two empty texts give 0. A descending sort turns this round and puts empty texts
// last.
int ColumnListView::CompareEmptyFirst(const CLVListItem* a, const CLVListItem* b, int32 column)
{
    const bool hasA = *a->ColumnText(column) != '\0';
    const bool hasB = *b->ColumnText(column) != '\0';
    if (!hasA || !hasB)
        return static_cast<int>(hasA) - static_cast<int>(hasB);
    return CLVCollator::Compare(a->ColumnText(column), b->ColumnText(column));
}
