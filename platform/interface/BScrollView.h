#pragma once
#include "platform/interface/BView.h"

// Scroll bars and a border around a target view. The scroll view's frame is the
// target's frame grown by the scroll bars (14 units each) and the border (2 units
// fancy, 1 plain); the target moves inside and becomes its child. The range is the
// target's whole size, and the visible part never reaches beyond the parent, so
// every part of the target can be scrolled into view. A target that scrolls
// itself (a list) fills the inner area and shows its own scroll bars instead.
class BScrollView : public BView {
public:
    BScrollView(const char* name, BView* target,
                uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP, uint32 flags = 0,
                bool horizontal = false, bool vertical = false,
                border_style border = B_FANCY_BORDER);
    virtual ~BScrollView();

    BView* Target() const { return fTarget; }
    border_style Border() const { return fBorder; }
    bool HasHorizontalScrollBar() const { return fHorizontal; }
    bool HasVerticalScrollBar() const { return fVertical; }

    // Kit internal: scrolls so that the target's point lies at the top-left of
    // the visible area (as far as the range allows).
    void ScrollTo(BPoint where);
    // Kit internal: the part of the target that is visible, in target coordinates.
    BRect VisibleBounds() const;
    // Kit internal: lays the view out again inside its parent (the parent changed).
    void Refit() { SyncPeerGeometry(); }

protected:
    void SyncPeerGeometry() override;

private:
    BView* fTarget;
    bool fHorizontal, fVertical;
    border_style fBorder;
    bool fTargetScrollsItself = false;
};
