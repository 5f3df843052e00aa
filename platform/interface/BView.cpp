/*
 * Keeps a tree of rectangles in step with a matching tree of Qt widgets, one peer widget per view.
 * The view's own frame, font and colours are the reference, and changes go from there to the peer.
 * AddChild passes the window down the tree through SetWindow, and a resize travels down as
 * ResizeTo and ParentResized call each other. Drawing calls reach fContext, which is set only
 * while DrawInto runs Draw. A view owns its children and its peer, and has to free them in that
 * order.
 */
#include "platform/interface/BView.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>

#include <algorithm>

#include "platform/interface/BWindow.h"
#include "platform/qt/QtKit.h"
#include "platform/qt/ViewPeer.h"

namespace {

// The new offset and size along one axis after the parent grew by delta.
void Follow(bool first, bool second, bool centre, float delta, float* start, float* end)
{
    // Bound at both edges the span stretches, at the second alone it moves, and centred it moves
    // by half; otherwise it stays. For 20 to 50 and a delta of 10 that gives 20 to 60, 30 to 60,
    // 25 to 55 and 20 to 50. Halves stay in the float frame, so two steps of 1 add up to a whole
    // pixel.
    if (first && second) {
        *end += delta;
    } else if (second) {
        *start += delta;
        *end += delta;
    } else if (centre) {
        *start += delta / 2;
        *end += delta / 2;
    }
}

} // namespace

BView::BView(BRect frame, const char* name, uint32 resizingMode, uint32 flags)
    : BView(frame, name, resizingMode, flags, new ViewPeer())
{
    // The cast holds because the delegated constructor was handed a ViewPeer just above; a kit
    // class with its own widget takes the other constructor and skips this step.
    static_cast<ViewPeer*>(fPeer)->SetView(this);
}

BView::BView(BRect frame, const char* name, uint32 resizingMode, uint32 flags, QWidget* peer)
    : BHandler(name), fPeer(peer), fFrame(frame), fResizingMode(resizingMode), fFlags(flags),
      fFont(be_plain_font)
{
    Init();
}

void BView::Init()
{
    if (fPeer == nullptr)
        fPeer = new ViewPeer(); // a kit class passed none: still a working view
    fPeer->setObjectName(ToQString(Name()));
    SetPeerView(fPeer, this);
    fPeer->setFont(ToQFont(fFont));
    fPeer->setGeometry(ToPixelRect(fFrame));
}

BView::~BView()
{
    // Children go first because their peers are Qt children of fPeer: deleting fPeer before them
    // would free those widgets, and each child would then delete its own a second time.
    // DetachedFromWindow is not called on this path.
    while (!fChildren.empty())
        delete fChildren.back(); // each child takes itself out of fChildren
    // Without this the parent would keep a dangling pointer, and the loop in the parent's
    // destructor would not end.
    if (fParent != nullptr) {
        auto& siblings = fParent->fChildren;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        fParent = nullptr;
    }
    if (fLooper != nullptr)
        fLooper->RemoveHandler(this);
    fWindow = nullptr;
    SetPeerView(fPeer, nullptr);
    delete fPeer;
    fPeer = nullptr;
}

void BView::Draw(BRect) {}

void BView::AttachedToWindow() {}

void BView::DetachedFromWindow() {}

void BView::FrameResized(float, float) {}

void BView::MakeFocus(bool focus)
{
    if (focus)
        fPeer->setFocus(Qt::OtherFocusReason);
    else
        fPeer->clearFocus();
}

void BView::AddChild(BView* child, BView* before)
{
    if (child == nullptr || child == this)
        return;
    // The child leaves its old parent before the position is looked up: if that parent is this
    // view, the erase changes fChildren and would spoil an iterator taken earlier.
    if (child->fParent != nullptr)
        child->fParent->RemoveChild(child);
    // A null before, or one that is not a child here, yields end(), so the child is appended.
    auto at = std::find(fChildren.begin(), fChildren.end(), before);
    fChildren.insert(at, child);
    child->fParent = this;
    child->fPeer->setParent(fPeer);
    if (before != nullptr && at != fChildren.end())
        child->fPeer->stackUnder(before->fPeer);
    // Qt moves a widget to (0, 0) and hides it when its parent changes, so both the geometry and
    // the visibility are set again.
    child->SyncPeerGeometry();
    child->fPeer->setVisible(!child->fHidden);
    // The window comes last, so AttachedToWindow already finds the parent and the peer in place.
    if (fWindow != nullptr)
        child->SetWindow(fWindow);
}

bool BView::RemoveChild(BView* child)
{
    auto it = std::find(fChildren.begin(), fChildren.end(), child);
    if (child == nullptr || it == fChildren.end())
        return false;
    fChildren.erase(it);
    // fParent is still set here, so DetachedFromWindow can reach the parent, although the parent
    // no longer lists this child.
    if (child->fWindow != nullptr)
        child->SetWindow(nullptr);
    child->fParent = nullptr;
    // Only the peer is hidden; fHidden keeps its value, and a later AddChild shows the view again
    // unless Hide was called on it.
    child->fPeer->hide();
    child->fPeer->setParent(nullptr);
    return true;
}

bool BView::RemoveSelf() { return fParent != nullptr && fParent->RemoveChild(this); }

int32 BView::CountChildren() const { return int32(fChildren.size()); }

BView* BView::ChildAt(int32 index) const
{
    if (index < 0 || size_t(index) >= fChildren.size())
        return nullptr;
    return fChildren[size_t(index)];
}

BWindow* BView::Window() const { return fWindow; }

BView* BView::FindView(const char* name) const
{
    if (name == nullptr)
        return nullptr;
    if (std::string(Name()) == name)
        return const_cast<BView*>(this);
    for (BView* child : fChildren) {
        if (BView* found = child->FindView(name))
            return found;
    }
    return nullptr;
}

void BView::SetWindow(BWindow* window)
{
    if (window == fWindow)
        return;
    // Leaving runs from the leaves up and joining from the root down. fWindow is valid during both
    // hooks, so DetachedFromWindow can still use the old window. A child added inside
    // AttachedToWindow gets its window at once, and the loop below then returns early for it.
    if (fWindow != nullptr) {
        for (BView* child : fChildren)
            child->SetWindow(nullptr);
        DetachedFromWindow();
        fWindow->RemoveHandler(this);
        fWindow = nullptr;
    }
    if (window != nullptr) {
        fWindow = window;
        window->AddHandler(this);
        AttachedToWindow();
        for (BView* child : fChildren)
            child->SetWindow(window);
    }
}

BRect BView::Frame() const { return fFrame; }

BRect BView::Bounds() const { return BRect(0, 0, fFrame.Width(), fFrame.Height()); }

void BView::MoveTo(float x, float y)
{
    fFrame.OffsetTo(x, y);
    SyncPeerGeometry();
}

void BView::MoveBy(float dx, float dy) { MoveTo(fFrame.left + dx, fFrame.top + dy); }

void BView::ResizeTo(float width, float height)
{
    // The deltas must be taken before fFrame changes, since the children are laid out by the
    // difference and not by the new size.
    float dw = width - fFrame.Width();
    float dh = height - fFrame.Height();
    if (dw == 0 && dh == 0)
        return;
    fFrame.right = fFrame.left + width;
    fFrame.bottom = fFrame.top + height;
    SyncPeerGeometry();
    // The loop runs over a copy because a child's FrameResized may add views to this one, which
    // could move the vector's storage.
    std::vector<BView*> children = fChildren;
    for (BView* child : children)
        child->ParentResized(dw, dh);
    if (fFlags & B_FRAME_EVENTS)
        FrameResized(width, height);
    if (fFlags & B_FULL_UPDATE_ON_RESIZE)
        Invalidate();
}

void BView::ResizeBy(float dw, float dh) { ResizeTo(fFrame.Width() + dw, fFrame.Height() + dh); }

void BView::SyncPeerGeometry() { fPeer->setGeometry(ToPixelRect(fFrame)); }

void BView::ParentResized(float dw, float dh)
{
    BRect frame = fFrame;
    Follow(fResizingMode & B_FOLLOW_LEFT, fResizingMode & B_FOLLOW_RIGHT,
           fResizingMode & B_FOLLOW_H_CENTER, dw, &frame.left, &frame.right);
    Follow(fResizingMode & B_FOLLOW_TOP, fResizingMode & B_FOLLOW_BOTTOM,
           fResizingMode & B_FOLLOW_V_CENTER, dh, &frame.top, &frame.bottom);
    if (frame == fFrame)
        return;
    // The move is applied first and synced by itself, because ResizeTo returns early when the size
    // is unchanged. A child at 10 to 60 that follows both sides becomes 10 to 80 when the parent
    // grows by 20; ResizeTo then sees 50 become 70 and hands 20 on to its own children.
    fFrame.OffsetTo(frame.left, frame.top);
    SyncPeerGeometry();
    ResizeTo(frame.Width(), frame.Height());
}

void BView::Show()
{
    fHidden = false;
    // A Qt widget without a parent would open as a separate top-level window, so a loose view only
    // records that it is shown; AddChild makes it visible later.
    fPeer->setVisible(fParent != nullptr || fWindow != nullptr);
}

void BView::Hide()
{
    fHidden = true;
    fPeer->hide();
}

bool BView::IsHidden() const { return fHidden || (fParent != nullptr && fParent->IsHidden()); }

void BView::SetViewColor(rgb_color color)
{
    fViewColor = color;
    QPalette palette = fPeer->palette();
    palette.setColor(QPalette::Window, ToQColor(color));
    fPeer->setPalette(palette);
    fPeer->update();
}

void BView::SetHighColor(rgb_color color)
{
    // The colour outlasts the current Draw and is the starting colour of the next one. No repaint
    // is requested here.
    fHighColor = color;
    if (fContext != nullptr)
        fContext->SetHighColor(color);
}

void BView::SetLowColor(rgb_color color)
{
    fLowColor = color;
    if (fContext != nullptr)
        fContext->SetLowColor(color);
}

void BView::SetFont(const BFont* font, uint32 mask)
{
    if (font == nullptr)
        return;
    if (mask & B_FONT_FAMILY_AND_STYLE) {
        fFont.SetFamily(font->Family());
        fFont.SetFace(B_REGULAR_FACE);
        fFont.SetFace(font->Face());
    }
    if (mask & B_FONT_SIZE)
        fFont.SetSize(font->Size());
    // The family and style branch has already copied the face, so this one serves a mask with the
    // face alone.
    if ((mask & B_FONT_FACE) && !(mask & B_FONT_FAMILY_AND_STYLE)) {
        fFont.SetFace(B_REGULAR_FACE);
        fFont.SetFace(font->Face());
    }
    // While drawing only the pen changes: a font given to the widget then would ask for
    // another paint, and a view that sets its font in Draw would repaint for ever.
    if (fContext != nullptr)
        fContext->SetFont(fFont);
    else
        fPeer->setFont(ToQFont(fFont));
}

void BView::SetFontSize(float size)
{
    BFont font(fFont);
    font.SetSize(size);
    // SetFont is virtual, so a class that overrides it hears of a size change too.
    SetFont(&font, B_FONT_SIZE);
}

float BView::StringWidth(const char* text) const
{
    return fContext != nullptr ? fContext->StringWidth(text, fFont) : fFont.StringWidth(text);
}

void BView::DrawString(const char* text)
{
    if (text == nullptr)
        return;
    if (fContext != nullptr)
        fContext->DrawString(text, fPen);
    // The pen moves on even without a context, so successive calls join up: from x 10, a text 30
    // wide leaves the pen at 40.
    fPen.x += StringWidth(text);
}

void BView::DrawString(const char* text, BPoint baseline)
{
    fPen = baseline;
    DrawString(text);
}

void BView::StrokeLine(BPoint a, BPoint b)
{
    if (fContext != nullptr)
        fContext->StrokeLine(a, b);
    fPen = b;
}

void BView::StrokeLine(BPoint to) { StrokeLine(fPen, to); }

void BView::StrokeRect(BRect rect)
{
    if (fContext != nullptr)
        fContext->StrokeRect(rect);
}

void BView::FillRect(BRect rect)
{
    if (fContext != nullptr)
        fContext->FillRect(rect, false);
}

void BView::FillRectLow(BRect rect)
{
    if (fContext != nullptr)
        fContext->FillRect(rect, true);
}

void BView::DrawBitmap(const BBitmap* bitmap, BPoint leftTop)
{
    if (fContext != nullptr)
        fContext->DrawBitmap(bitmap, leftTop);
}

void BView::Invalidate() { fPeer->update(); }

void BView::Invalidate(BRect rect) { fPeer->update(ToPixelRect(rect)); }

void BView::DrawInto(BDrawContext* context, BRect update)
{
    // The previous context is put back at the end, so a nested DrawInto does not cut off the outer
    // one. The pen is not reset and starts where the last drawing left it.
    BDrawContext* outer = fContext;
    fContext = context;
    context->SetFont(fFont);
    context->SetHighColor(fHighColor);
    context->SetLowColor(fLowColor);
    Draw(update);
    fContext = outer;
}
