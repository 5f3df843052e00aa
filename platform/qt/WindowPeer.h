#pragma once
// Kit internal: the top-level Qt widget of a BWindow.
#include <QWidget>

class BWindow;

// The close box asks the window to quit (B_QUIT_REQUESTED) instead of closing;
// user resizes reach the window's top view.
class WindowPeer : public QWidget {
public:
    WindowPeer(BWindow* window, Qt::WindowFlags flags);

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    BWindow* fWindow;
};
