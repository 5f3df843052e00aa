/*
 * Adapts Qt's stock cell handling to the list's rows: the elide mode comes from the model's
 * truncate role, and the height is raised to the row's own minimum.
 */
#include "platform/columnlist/CLVItemDelegate.h"

#include <algorithm>
#include <cmath>

#include "platform/columnlist/CLVListModel.h"

CLVItemDelegate::CLVItemDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

void CLVItemDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    option->textElideMode =
        index.data(CLVListModel::kTruncateRole).toBool() ? Qt::ElideRight : Qt::ElideNone;
}

QSize CLVItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // The cast is unchecked: the view's model must be the CLVListModel itself, not a proxy over
    // it.
    const auto* model = static_cast<const CLVListModel*>(index.model());
    if (index.isValid() && index.row() < static_cast<int>(model->Items().size())) {
        const float minHeight = model->Items()[static_cast<size_t>(index.row())]->MinHeight();
        // Rounded up, so a minimum of 17.2 gives 18.
        size.setHeight(std::max(size.height(), static_cast<int>(std::ceil(minHeight))));
    }
    return size;
}
