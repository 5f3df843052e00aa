#include "platform/columnlist/CLVListModel.h"

#include <QMetaObject>

CLVListModel::CLVListModel(const std::vector<CLVColumn*>& columns) : fColumns(columns) {}

CLVListModel::~CLVListModel() = default;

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
    fFlushQueued = false;
    const int count = static_cast<int>(fItems.size());
    if (fShown >= count)
        return;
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

void CLVListModel::Reorder(const std::vector<uint32>& order)
{
    Flush();
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<CLVListItem*> sorted;
    sorted.reserve(order.size());
    for (uint32 place : order)
        sorted.push_back(fItems[place]);
    fItems = std::move(sorted);
    MovePersistentIndexes(order);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void CLVListModel::Insert(int32 index, CLVListItem* item)
{
    Flush();
    beginInsertRows(QModelIndex(), index, index);
    fItems.insert(fItems.begin() + index, item);
    fShown++;
    endInsertRows();
}

CLVListItem* CLVListModel::Take(int32 index)
{
    Flush();
    beginRemoveRows(QModelIndex(), index, index);
    CLVListItem* item = fItems[static_cast<size_t>(index)];
    fItems.erase(fItems.begin() + index);
    fShown--;
    endRemoveRows();
    return item;
}

std::vector<CLVListItem*> CLVListModel::TakeAll()
{
    beginResetModel();
    std::vector<CLVListItem*> items;
    items.swap(fItems);
    fShown = 0;
    endResetModel();
    return items;
}

void CLVListModel::MovePersistentIndexes(const std::vector<uint32>& order)
{
    const QModelIndexList from = persistentIndexList();
    if (from.isEmpty())
        return;
    std::vector<int> newRow(order.size());
    for (size_t row = 0; row < order.size(); row++)
        newRow[order[row]] = static_cast<int>(row);
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex& index : from)
        to.append(createIndex(newRow[static_cast<size_t>(index.row())], index.column()));
    changePersistentIndexList(from, to);
}

void CLVListModel::RowChanged(int32 index)
{
    if (index >= fShown)
        return; // drawn when announced
    emit dataChanged(createIndex(index, 0), createIndex(index, columnCount() - 1));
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
    if (parent.isValid() || row < 0 || row >= fShown || column < 0 || column >= columnCount())
        return QModelIndex();
    return createIndex(row, column);
}

QModelIndex CLVListModel::parent(const QModelIndex&) const
{
    return QModelIndex();
}

int CLVListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : fShown;
}

int CLVListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(fColumns.size());
}

QVariant CLVListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= fShown)
        return QVariant();
    const CLVListItem* item = fItems[static_cast<size_t>(index.row())];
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
