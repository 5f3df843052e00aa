#pragma once
// Kit internal: the Qt item model behind a ColumnListView.
#include <QAbstractItemModel>
#include <vector>

#include "platform/columnlist/CLVColumn.h"
#include "platform/columnlist/CLVListItem.h"

// Rows of CLVListItem pointers (not owned) over the list's columns. Appended rows
// are announced to the view in one batch, from the event loop or at the next other
// change, so that adding many rows costs one model notification.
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

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    void MovePersistentIndexes(const std::vector<uint32>& order);

    const std::vector<CLVColumn*>& fColumns;
    std::vector<CLVListItem*> fItems;
    int fShown = 0; // rows the view knows of: a prefix of fItems
    bool fFlushQueued = false;
};
