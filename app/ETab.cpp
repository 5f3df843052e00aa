#include "app/ETab.h"

ETab::ETab(BRect frame)
    : BTabView(frame, "", B_WIDTH_AS_USUAL, B_FOLLOW_ALL_SIDES,
               B_FULL_UPDATE_ON_RESIZE | B_WILL_DRAW | B_NAVIGABLE_JUMP | B_FRAME_EVENTS |
                   B_NAVIGABLE)
{
}

ETab::~ETab() = default;

void ETab::Select(int32 index)
{
    BTabView::Select(index);
    if (BView* view = ViewForTab(index)) {
        BRect bounds = Bounds();
        view->ResizeTo(bounds.Width() - 10, bounds.Height() - 24);
    }
}
