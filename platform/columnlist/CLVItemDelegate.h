#pragma once
// Kit internal: draws a ColumnListView cell, elided or clipped as the row asks, at
// least as high as the row's minimum height.
#include <QStyledItemDelegate>

class CLVItemDelegate : public QStyledItemDelegate {
public:
    explicit CLVItemDelegate(QObject* parent);

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};
