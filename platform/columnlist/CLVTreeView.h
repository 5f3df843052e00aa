#pragma once
// Kit internal: the Qt peer of a ColumnListView, a flat QTreeView that reports
// selection changes, invocations and header actions to its list.
#include <QTreeView>

class ColumnListView;

class CLVTreeView : public QTreeView {
public:
    explicit CLVTreeView(ColumnListView* owner);

    // The list stops hearing from the peer (it is being destroyed).
    void Detach() { fOwner = nullptr; }

protected:
    void selectionChanged(const QItemSelection& selected,
                          const QItemSelection& deselected) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void ConnectHeader();

    ColumnListView* fOwner;
};
