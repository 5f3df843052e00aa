#pragma once
// Kit internal: the column header of a ColumnListView.
#include <QHeaderView>

// Labels keep their section's whole width: the sort column's arrow is drawn small on
// the section's top edge, above the label, instead of taking room beside it (in the
// narrow columns of the lists it would cut "Wystawiono" short). The header is a few
// pixels taller than the style's for it.
class CLVHeaderView : public QHeaderView {
public:
    explicit CLVHeaderView(QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const override;
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
};
