/*
 * Wraps a target view in a scroll area with a border and optional bars. The constructor chooses
 * between two arrangements: a target whose peer is itself a scroll area keeps its own bars and
 * fills the view, and any other target becomes the widget that the area scrolls. SyncPeerGeometry
 * fits the area into the parent widget, and ScrollPeer asks for a new fit when that parent changes
 * or is resized. fTargetScrollsItself records the choice, and the destructor and VisibleBounds
 * depend on it.
 */
#include "platform/interface/BScrollView.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

#include "platform/qt/QtKit.h"

namespace {

constexpr float kScrollBarSize = 14;

float BorderSize(border_style border)
{
    return border == B_FANCY_BORDER ? 2 : border == B_PLAIN_BORDER ? 1 : 0;
}

// The frame the view needs around its target. A target at (0,0)-(200,100) with a vertical bar and
// a fancy border first gets right = 214, then grows by 2 on all sides to (-2,-2)-(216,102). A null
// target counts as a single pixel.
BRect GrownFrame(const BView* target, bool horizontal, bool vertical, border_style border)
{
    BRect frame = target != nullptr ? target->Frame() : BRect(0, 0, 0, 0);
    if (vertical)
        frame.right += kScrollBarSize;
    if (horizontal)
        frame.bottom += kScrollBarSize;
    float b = BorderSize(border);
    return frame.InsetByCopy(-b, -b);
}

void ApplyBorder(QFrame* frame, border_style border)
{
    switch (border) {
    case B_FANCY_BORDER:
        frame->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        break;
    case B_PLAIN_BORDER:
        frame->setFrameStyle(QFrame::Box | QFrame::Plain);
        frame->setLineWidth(1);
        break;
    case B_NO_BORDER:
        frame->setFrameStyle(QFrame::NoFrame);
        break;
    }
}

// Keeps the scroll view inside its parent: it follows the parent widget (set
// when the view is added) and the parent's size.
class ScrollPeer : public QScrollArea {
public:
    // Just stores the pointer, because the view is still being constructed when its peer is made.
    explicit ScrollPeer(BScrollView* view) : fView(view) {}

    void WatchParent()
    {
        if (fWatched == parentWidget())
            return;
        // The filter moves from the old parent to the new one, so a former parent's resizing no
        // longer reaches this view.
        if (fWatched != nullptr)
            fWatched->removeEventFilter(this);
        fWatched = parentWidget();
        if (fWatched != nullptr)
            fWatched->installEventFilter(this);
    }

    bool Syncing() const { return fSyncing; }
    void SetSyncing(bool syncing) { fSyncing = syncing; }

protected:
    bool event(QEvent* event) override
    {
        // Qt sends this after the change, so parentWidget() already gives the new parent.
        if (event->type() == QEvent::ParentChange) {
            WatchParent();
            Resync();
        }
        return QScrollArea::event(event);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == fWatched && event->type() == QEvent::Resize)
            Resync();
        // QScrollArea watches its own widget through this filter too, so the base must still see
        // the events.
        return QScrollArea::eventFilter(watched, event);
    }

private:
    void Resync()
    {
        // While SyncPeerGeometry is setting the geometry, events that come back here must not
        // start another fit.
        if (!fSyncing)
            fView->Refit();
    }

    BScrollView* fView;
    QWidget* fWatched = nullptr;
    bool fSyncing = false;
};

} // namespace

BScrollView::BScrollView(const char* name, BView* target, uint32 resizingMode, uint32 flags,
                         bool horizontal, bool vertical, border_style border)
    : BView(GrownFrame(target, horizontal, vertical, border), name, resizingMode, flags,
            new ScrollPeer(this)),
      fTarget(target), fHorizontal(horizontal), fVertical(vertical), fBorder(border)
{
    auto* area = static_cast<ScrollPeer*>(Peer());
    // The target keeps its own size instead of being stretched to the viewport; the part that does
    // not fit is what can be scrolled.
    area->setWidgetResizable(false);
    if (fTarget == nullptr)
        return;
    const float b = BorderSize(border);
    // The base was built from the target's old frame, so the target can now move to just inside
    // the border, in this view's coordinates.
    fTarget->MoveTo(b, b);
    AddChild(fTarget);
    auto* selfScrolling = qobject_cast<QAbstractScrollArea*>(fTarget->Peer());
    fTargetScrollsItself = selfScrolling != nullptr;
    const auto policy = [](bool on) { return on ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff; };
    if (fTargetScrollsItself) {
        // A list draws its own bars and border over the whole area.
        area->setFrameStyle(QFrame::NoFrame);
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        ApplyBorder(selfScrolling, border);
        selfScrolling->setHorizontalScrollBarPolicy(policy(horizontal));
        selfScrolling->setVerticalScrollBarPolicy(policy(vertical));
    } else {
        ApplyBorder(area, border);
        area->setHorizontalScrollBarPolicy(policy(horizontal));
        area->setVerticalScrollBarPolicy(policy(vertical));
        area->setWidget(fTarget->Peer());
        // The area does not resize its widget, so the target's pixel size is set here; the scroll
        // range follows from it.
        fTarget->Peer()->resize(ToPixelRect(fTarget->Frame()).size());
    }
    SyncPeerGeometry();
}

BScrollView::~BScrollView()
{
    // The target is a child view and goes with the children; the scroll area must
    // not delete its widget a second time.
    auto* area = static_cast<QScrollArea*>(Peer());
    if (!fTargetScrollsItself && area->widget() != nullptr)
        area->takeWidget();
}

void BScrollView::SyncPeerGeometry()
{
    auto* area = static_cast<ScrollPeer*>(Peer());
    area->SetSyncing(true);
    QRect rect = ToPixelRect(Frame());
    if (QWidget* parent = area->parentWidget()) {
        // Never reach past the parent: the bars stay visible and the range covers
        // the rest of the target.
        rect.setWidth(std::max(0, std::min(rect.width(), parent->width() - rect.x())));
        rect.setHeight(std::max(0, std::min(rect.height(), parent->height() - rect.y())));
    }
    area->setGeometry(rect);
    // Such a target is not the area's widget, so it must be sized by hand to fill the area.
    if (fTarget != nullptr && fTargetScrollsItself)
        fTarget->Peer()->setGeometry(0, 0, rect.width(), rect.height());
    area->SetSyncing(false);
}

void BScrollView::ScrollTo(BPoint where)
{
    auto* area = static_cast<QScrollArea*>(Peer());
    // Fractions are dropped, and the scroll bar holds the value within its range.
    area->horizontalScrollBar()->setValue(int(where.x));
    area->verticalScrollBar()->setValue(int(where.y));
}

BRect BScrollView::VisibleBounds() const
{
    auto* area = static_cast<QScrollArea*>(Peer());
    if (fTarget == nullptr)
        return BRect();
    if (fTargetScrollsItself)
        return fTarget->Bounds();
    const QRect viewport = area->viewport()->rect();
    const QPoint origin(area->horizontalScrollBar()->value(), area->verticalScrollBar()->value());
    // Cut to the target's size, as the viewport may be larger. A 100 x 80 viewport scrolled down
    // by 50 over a 90 x 200 target gives (0,50)-(89,129). QRect's right() and bottom() are the
    // last pixels inside, which suits the inclusive BRect.
    const QRect visible = QRect(origin, viewport.size()).intersected(
        QRect(QPoint(0, 0), fTarget->Peer()->size()));
    return BRect(visible.left(), visible.top(), visible.right(), visible.bottom());
}
