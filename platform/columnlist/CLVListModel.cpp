/*
 * Serves a flat list of rows to Qt views, with an optional filter that hides some of them. Rows
 * live in fItems in list order, and fShown counts those the views have been told about. Under a
 * filter, fSlots holds the filter entry of each announced item and fRows the ascending item
 * indexes that match, so a view row is a position in fRows; without one, view row and item index
 * are equal. Appended rows wait for a queued Flush, and the operations that insert, take, reorder
 * or refilter flush first so that these arrays line up.
 */
#include "platform/columnlist/CLVListModel.h"

#include <QMetaObject>
#include <algorithm>

#include "platform/columnlist/CLVListFilter.h"

CLVListModel::CLVListModel(const std::vector<CLVColumn*>& columns) : fColumns(columns) {}

CLVListModel::~CLVListModel() = default;

// The queued call runs once control returns to the event loop, so a thousand appends in one go
// cost the views a single update. Until then rowCount leaves the new items out.
void CLVListModel::Append(CLVListItem* item)
{
    fItems.push_back(item);
    if (!fFlushQueued) {
        fFlushQueued = true;
        QMetaObject::invokeMethod(this, [this] { Flush(); }, Qt::QueuedConnection);
    }
}

void CLVListModel::Flush()
{
    // Cleared before the early return, so the next Append can queue again even when another
    // operation has already flushed these items.
    fFlushQueued = false;
    const int count = static_cast<int>(fItems.size());
    if (fShown >= count)
        return;
    if (fFilter != nullptr) {
        std::vector<int32> shown;
        for (int item = fShown; item < count; item++) {
            fSlots.push_back(fFilter->Slot(fItems[static_cast<size_t>(item)]));
            if (fFilter->Matches(fSlots.back()))
                shown.push_back(item);
        }
        fShown = count;
        if (shown.empty())
            return;
        const int first = static_cast<int>(fRows.size());
        // Qt takes an inclusive range: with 4 rows in view and 3 new matches it is 4 to 6. fRows
        // grows only between the begin and end calls, because rowCount reads its size.
        beginInsertRows(QModelIndex(), first, first + static_cast<int>(shown.size()) - 1);
        fRows.insert(fRows.end(), shown.begin(), shown.end());
        endInsertRows();
        return;
    }
    if (fShown == 0) {
        beginResetModel();
        fShown = count;
        endResetModel();
        return;
    }
    beginInsertRows(QModelIndex(), fShown, count - 1);
    fShown = count;
    endInsertRows();
}

// Null removes the filter. The filter is not owned here and must outlive its use. Calling this
// again with the same filter picks up the results of a new search, since the slots are kept and
// only the matches are read anew.
void CLVListModel::SetFilter(CLVListFilter* filter)
{
    Flush();
    beginResetModel();
    fFilter = filter;
    fSlots.clear();
    fRows.clear();
    if (fFilter != nullptr) {
        fSlots.reserve(fItems.size());
        for (CLVListItem* item : fItems)
            fSlots.push_back(fFilter->Slot(item));
        FilterRows();
    }
    endResetModel();
}

// Scanning in item order keeps fRows ascending, which the binary search in RowAtOrAfter relies on.
// View rows change here, so callers wrap it in a reset or a layout change.
void CLVListModel::FilterRows()
{
    fRows.clear();
    for (size_t item = 0; item < fSlots.size(); item++) {
        if (fFilter->Matches(fSlots[item]))
            fRows.push_back(static_cast<int32>(item));
    }
}

// With fRows {1, 4, 6}, item 4 gives row 1, item 5 gives row 2, and item 7 gives 3, one past the
// last row.
size_t CLVListModel::RowAtOrAfter(int32 item) const
{
    return static_cast<size_t>(std::lower_bound(fRows.begin(), fRows.end(), item) - fRows.begin());
}

// Gives -1 for an item not yet announced or hidden by the filter.
int CLVListModel::RowOf(int32 item) const
{
    if (item < 0 || item >= fShown)
        return -1;
    if (fFilter == nullptr)
        return item;
    const size_t row = RowAtOrAfter(item);
    return row < fRows.size() && fRows[row] == item ? static_cast<int>(row) : -1;
}

int32 CLVListModel::ItemOf(int row) const
{
    if (row < 0 || row >= rowCount())
        return -1;
    return fFilter == nullptr ? row : fRows[static_cast<size_t>(row)];
}

// order[new place] is the old index, and must name every item exactly once, pending ones included:
// an index left out would drop its item from the list.
void CLVListModel::Reorder(const std::vector<uint32>& order)
{
    Flush();
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<CLVListItem*> sorted;
    sorted.reserve(order.size());
    for (uint32 place : order)
        sorted.push_back(fItems[place]);
    fItems = std::move(sorted);
    // Where each of the view's rows goes.
    std::vector<int> oldRowToNew;
    // Checked after layoutAboutToBeChanged, since views may create persistent indexes in answer to
    // that signal.
    if (!persistentIndexList().isEmpty()) {
        // The inverse of order: {2, 0, 1} gives newPlace {1, 2, 0}, so old item 0 ends at place 1.
        std::vector<int> newPlace(order.size());
        for (size_t place = 0; place < order.size(); place++)
            newPlace[order[place]] = static_cast<int>(place);
        const int rows = rowCount();
        // ItemOf must still see the old fRows here, so this runs before FilterRows.
        for (int row = 0; row < rows; row++)
            oldRowToNew.push_back(newPlace[static_cast<size_t>(ItemOf(row))]);
    }
    if (fFilter != nullptr) {
        std::vector<uint32> moved;
        moved.reserve(order.size());
        for (uint32 place : order)
            moved.push_back(fSlots[place]);
        fSlots = std::move(moved);
        FilterRows();
        // Until now these were item places; the rebuilt fRows turns them into view rows. A row
        // whose texts changed since the last filtering can drop out here and becomes -1.
        for (int& item : oldRowToNew)
            item = RowOf(item);
    }
    MovePersistentIndexes(oldRowToNew);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void CLVListModel::Insert(int32 index, CLVListItem* item)
{
    Flush();
    if (fFilter == nullptr) {
        beginInsertRows(QModelIndex(), index, index);
        fItems.insert(fItems.begin() + index, item);
        fShown++;
        endInsertRows();
        return;
    }
    // The later rows move up by one even if the new item is hidden. Inserting at 4 into fRows {1,
    // 4, 6} gives {1, 5, 7}, then {1, 4, 5, 7} if the item matches.
    const size_t row = RowAtOrAfter(index);
    for (size_t later = row; later < fRows.size(); later++)
        fRows[later]++;
    const uint32 slot = fFilter->Slot(item);
    fItems.insert(fItems.begin() + index, item);
    fSlots.insert(fSlots.begin() + index, slot);
    fShown++;
    if (!fFilter->Matches(slot))
        return;
    beginInsertRows(QModelIndex(), static_cast<int>(row), static_cast<int>(row));
    fRows.insert(fRows.begin() + static_cast<long>(row), index);
    endInsertRows();
}

// Hands the item back without deleting it; index must be in range.
CLVListItem* CLVListModel::Take(int32 index)
{
    Flush();
    CLVListItem* item = fItems[static_cast<size_t>(index)];
    if (fFilter == nullptr) {
        beginRemoveRows(QModelIndex(), index, index);
        fItems.erase(fItems.begin() + index);
        fShown--;
        endRemoveRows();
        return item;
    }
    const int row = RowOf(index);
    if (row >= 0)
        beginRemoveRows(QModelIndex(), row, row);
    fItems.erase(fItems.begin() + index);
    fSlots.erase(fSlots.begin() + index);
    fShown--;
    if (row >= 0)
        fRows.erase(fRows.begin() + row);
    // Runs after the taken row has left fRows, so that only later items shift: taking 4 from {1,
    // 4, 6} leaves {1, 6}, then {1, 5}.
    for (size_t later = RowAtOrAfter(index); later < fRows.size(); later++)
        fRows[later]--;
    if (row >= 0)
        endRemoveRows();
    return item;
}

// Needs no Flush: items still pending are handed over too, and a Flush already queued then finds
// nothing to announce. The filter stays set for rows added later.
std::vector<CLVListItem*> CLVListModel::TakeAll()
{
    beginResetModel();
    std::vector<CLVListItem*> items;
    items.swap(fItems);
    fShown = 0;
    fSlots.clear();
    fRows.clear();
    endResetModel();
    return items;
}

void CLVListModel::MovePersistentIndexes(const std::vector<int>& oldRowToNew)
{
    const QModelIndexList from = persistentIndexList();
    if (from.isEmpty())
        return;
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex& index : from) {
        const int row = oldRowToNew[static_cast<size_t>(index.row())];
        // An invalid index tells Qt that the row is gone from the view, so a selection or current
        // cell there is dropped.
        to.append(row >= 0 ? createIndex(row, index.column()) : QModelIndex());
    }
    changePersistentIndexList(from, to);
}

void CLVListModel::RowChanged(int32 index)
{
    if (index >= fShown)
        return; // drawn when announced
    if (fFilter != nullptr) {
        // A changed row is searched by its new texts, and keeps its place in the view
        // until the next search.
        fSlots[static_cast<size_t>(index)] = fFilter->Refold(fItems[static_cast<size_t>(index)]);
    }
    const int row = RowOf(index);
    if (row >= 0)
        emit dataChanged(createIndex(row, 0), createIndex(row, columnCount() - 1));
}

void CLVListModel::ColumnAppended()
{
    const int column = columnCount() - 1;
    beginInsertColumns(QModelIndex(), column, column);
    endInsertColumns();
}

void CLVListModel::HeaderChanged(int32 column)
{
    emit headerDataChanged(Qt::Horizontal, column, column);
}

QModelIndex CLVListModel::index(int row, int column, const QModelIndex& parent) const
{
    if (parent.isValid() || row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return QModelIndex();
    return createIndex(row, column);
}

QModelIndex CLVListModel::parent(const QModelIndex&) const
{
    return QModelIndex();
}

// Cells have no children, so a valid parent has no rows; a tree view would otherwise see the whole
// list again under each row.
int CLVListModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    return fFilter == nullptr ? fShown : static_cast<int>(fRows.size());
}

int CLVListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(fColumns.size());
}

QVariant CLVListModel::data(const QModelIndex& index, int role) const
{
    const int32 at = index.isValid() ? ItemOf(index.row()) : -1;
    if (at < 0)
        return QVariant();
    const CLVListItem* item = fItems[static_cast<size_t>(at)];
    const int32 column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        return QString::fromUtf8(item->ColumnText(column));
    case Qt::TextAlignmentRole: {
        const Qt::Alignment horizontal = item->ColumnRightJustified(column) ? Qt::AlignRight
                                                                             : Qt::AlignLeft;
        return static_cast<int>(horizontal | Qt::AlignVCenter);
    }
    case kTruncateRole:
        return item->ColumnTruncated(column);
    default:
        return QVariant();
    }
}

QVariant CLVListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return QVariant();
    if (role == Qt::DisplayRole)
        return QString::fromUtf8(fColumns[static_cast<size_t>(section)]->GetLabel());
    if (role == Qt::TextAlignmentRole)
        return static_cast<int>(Qt::AlignLeft | Qt::AlignVCenter);
    return QVariant();
}

Qt::ItemFlags CLVListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}
