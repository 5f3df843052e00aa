/*
 * Runs a Qt tree view as a flat list of rows and reports what the user does to the owning
 * ColumnListView. Header clicks, resizes and moves come in as signals, while selection, keys,
 * context menus and double clicks come in through overridden handlers. Each report first tests
 * that there is an owner.
 */
#include "platform/columnlist/CLVTreeView.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

#include "platform/columnlist/CLVHeaderView.h"
#include "platform/columnlist/ColumnListView.h"

CLVTreeView::CLVTreeView(ColumnListView* owner) : fOwner(owner)
{
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setExpandsOnDoubleClick(false);
    // Lets Qt take one row's height for all instead of measuring each, so the rows must really be
    // equally high.
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTextElideMode(Qt::ElideRight);
    // Keeps Qt from sorting through the model on a header click; the click goes to the owner
    // instead.
    setSortingEnabled(false);

    // Must come before ConnectHeader, which connects to whichever header is installed at that
    // moment.
    setHeader(new CLVHeaderView(this));
    QHeaderView* head = header();
    head->setStretchLastSection(false);
    head->setSectionsClickable(true);
    head->setSectionsMovable(true);
    head->setSortIndicatorShown(true);
    // Section -1 means that no column carries the sort arrow yet.
    head->setSortIndicator(-1, Qt::AscendingOrder);
    head->setHighlightSections(false);
    head->setMinimumSectionSize(1);
    head->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    ConnectHeader();
}

void CLVTreeView::ConnectHeader()
{
    QHeaderView* head = header();
    connect(head, &QHeaderView::sectionClicked, this, [this](int section) {
        if (fOwner != nullptr)
            fOwner->PeerHeaderClicked(section);
    });
    connect(head, &QHeaderView::sectionResized, this, [this](int section, int, int size) {
        if (fOwner != nullptr)
            fOwner->PeerColumnResized(section, static_cast<float>(size));
    });
    // section is the column's logical index, which stays the same when it is dragged; from and to
    // are visual positions.
    connect(head, &QHeaderView::sectionMoved, this, [this](int section, int from, int to) {
        if (fOwner != nullptr)
            fOwner->PeerColumnMoved(section, from, to);
    });
}

// Qt calls this for selection changes made by code too, so the owner hears of those as well as the
// user's.
void CLVTreeView::selectionChanged(const QItemSelection& selected,
                                   const QItemSelection& deselected)
{
    QTreeView::selectionChanged(selected, deselected);
    if (fOwner != nullptr)
        fOwner->PeerSelectionChanged();
}

void CLVTreeView::keyPressEvent(QKeyEvent* event)
{
    const bool menuKey = event->key() == Qt::Key_Menu ||
                         (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier);
    if (menuKey) {
        // Empty points will do, because contextMenuEvent works out the place of a keyboard request
        // from the current row.
        QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(), QPoint());
        contextMenuEvent(&request);
        event->accept();
        return;
    }
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && fOwner != nullptr) {
        fOwner->PeerInvoked();
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

void CLVTreeView::contextMenuEvent(QContextMenuEvent* event)
{
    if (fOwner == nullptr)
        return;
    QModelIndex index = indexAt(event->pos());
    QPoint at = event->globalPos();
    if (event->reason() != QContextMenuEvent::Mouse) {
        // From the keyboard: below the current row, or at the list's top corner.
        index = currentIndex();
        const QRect row = visualRect(index);
        // A current row whose bottom left is (0, 39) puts the menu at (20, 39) in the viewport;
        // with no current row it opens at (20, 0).
        at = viewport()->mapToGlobal(index.isValid() ? row.bottomLeft() + QPoint(20, 0) : QPoint(20, 0));
    }
    // Row -1 means that no row was hit or current. Otherwise it is the view's row, which under a
    // filter can differ from the item's place in the list.
    fOwner->PeerContextMenu(index.isValid() ? index.row() : -1, at.x(), at.y());
    event->accept();
}

void CLVTreeView::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTreeView::mouseDoubleClickEvent(event);
    const QModelIndex index = indexAt(event->position().toPoint());
    // A double click on the empty area below the rows has no valid index and invokes nothing.
    if (index.isValid() && fOwner != nullptr)
        fOwner->PeerInvoked();
}
