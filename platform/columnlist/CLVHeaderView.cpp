#include "platform/columnlist/CLVHeaderView.h"

#include <QPainter>
#include <QPolygon>
#include <QStyleOptionHeader>

namespace {

// The arrow above the label, centred on the section's top edge; the header grows by
// the room it needs.
constexpr int kArrowHalfWidth = 4;
constexpr int kArrowHeight = 4;
constexpr int kArrowRoom = 3;

} // namespace

CLVHeaderView::CLVHeaderView(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

QSize CLVHeaderView::sizeHint() const
{
    QSize size = QHeaderView::sizeHint();
    size.setHeight(size.height() + kArrowRoom);
    return size;
}

void CLVHeaderView::initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const
{
    QHeaderView::initStyleOptionForIndex(option, logicalIndex);
    option->sortIndicator = QStyleOptionHeader::None; // drawn by paintSection
}

void CLVHeaderView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    // The base leaves the painter clipped to nothing when it had no clip before: keep
    // the painter's state around it.
    painter->save();
    QHeaderView::paintSection(painter, rect, logicalIndex);
    painter->restore();
    if (!rect.isValid() || !isSortIndicatorShown() || logicalIndex != sortIndicatorSection())
        return;
    // Ascending points up, descending down, as in file managers.
    const int x = rect.center().x();
    const int top = rect.top() + 1;
    const int bottom = top + kArrowHeight - 1;
    const bool up = sortIndicatorOrder() == Qt::AscendingOrder;
    QPolygon arrow;
    arrow << QPoint(x - kArrowHalfWidth, up ? bottom : top)
          << QPoint(x + kArrowHalfWidth, up ? bottom : top) << QPoint(x, up ? top : bottom);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(Qt::NoPen);
    painter->setBrush(palette().color(QPalette::ButtonText));
    painter->drawPolygon(arrow);
    painter->restore();
}
