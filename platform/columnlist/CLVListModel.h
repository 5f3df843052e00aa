#pragma once
// Kit internal: the Qt item model behind a ColumnListView.
#include <QAbstractItemModel>
#include <vector>

#include "platform/columnlist/CLVColumn.h"
#include "platform/columnlist/CLVListItem.h"

class CLVListFilter;

// Rows of CLVListItem pointers (not owned) over the list's columns. Appended rows
// are announced to the view in one batch, from the event loop or at the next other
// change, so that adding many rows costs one model notification.
//
// With a filter, the view's rows are the list's rows the filter shows, in list order:
// "item" is a place among the list's rows, "row" one among the view's.
class CLVListModel : public QAbstractItemModel {
public:
    // Role of a bool: the cell's text is elided (true) or clipped (false).
    static constexpr int kTruncateRole = Qt::UserRole + 1;

    explicit CLVListModel(const std::vector<CLVColumn*>& columns);
    ~CLVListModel() override;

    const std::vector<CLVListItem*>& Items() const { return fItems; }
    // Appends without telling the view yet (see Flush).
    void Append(CLVListItem* item);
    void Insert(int32 index, CLVListItem* item);
    CLVListItem* Take(int32 index);
    // Forgets every row and returns them.
    std::vector<CLVListItem*> TakeAll();
    // The same rows in a new order (order[i]: the place of the row that goes to i); rows on
    // the view's persistent indexes follow.
    void Reorder(const std::vector<uint32>& order);
    void RowChanged(int32 index);
    void ColumnAppended();
    void HeaderChanged(int32 column);
    // Tells the view of the rows appended since the last flush: a reset when it had none.
    void Flush();

    // Shows only the rows filter shows (its latest Search), or every row (null). The model
    // keeps the filter, not owning it, until the next call.
    void SetFilter(CLVListFilter* filter);
    // The view's row of the list's item, -1 when the filter hides it; and back.
    int RowOf(int32 item) const;
    int32 ItemOf(int row) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    void MovePersistentIndexes(const std::vector<int>& oldRowToNew);
    // The rows the filter shows, from fSlots.
    void FilterRows();
    // The first of fRows at or after item.
    size_t RowAtOrAfter(int32 item) const;

    const std::vector<CLVColumn*>& fColumns;
    std::vector<CLVListItem*> fItems;
    int fShown = 0; // rows the view knows of: a prefix of fItems (items taken in, filtered)
    bool fFlushQueued = false;
    CLVListFilter* fFilter = nullptr;
    std::vector<uint32> fSlots; // with a filter: each item's entry there
    std::vector<int32> fRows;   // with a filter: the view's rows, as items
};
