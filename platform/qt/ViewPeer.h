#pragma once
// Kit internal: the Qt widget of an ordinary BView.
#include <QWidget>

class BView;

// Fills the view colour and runs the view's Draw through a painter context.
class ViewPeer : public QWidget {
public:
    ViewPeer() = default;
    void SetView(BView* view) { fView = view; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    BView* fView = nullptr;
};
