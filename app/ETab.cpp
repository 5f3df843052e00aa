#include "app/ETab.h"

#include <algorithm>

namespace {
constexpr float kInset = 5;
constexpr float kBottomReserve = 14;
} // namespace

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
    BView* view = ViewForTab(index);
    if (view == nullptr)
        return;
    const BRect bounds = Bounds();
    float height = bounds.Height() - 2 * kInset - kBottomReserve;
    // Tabs taller than the layout expects would push the view's bottom edge (and its
    // list's border) out of sight: keep it inside the page, with the same inset.
    if (const BView* page = ContainerView())
        height = std::min(height, page->Bounds().Height() - view->Frame().top - kInset);
    view->ResizeTo(bounds.Width() - 2 * kInset, height);
}
