#pragma once
#include <vector>

#include "platform/interface/BView.h"

class BTab;
class QTabBar;

enum button_width : uint32 {
    B_WIDTH_AS_USUAL = 0,
    B_WIDTH_FROM_WIDEST = 1,
    B_WIDTH_FROM_LABEL = 2,
};

// A row of tabs over a container area that shows the selected tab's view. Every
// tab's view is a child of the container (ContainerView(), just below the tabs)
// and keeps the frame the program gives it; only the selected one is visible.
// Clicking a tab (or choosing it with the keyboard: the arrows on the tabs, Ctrl+Tab and
// Ctrl+Page Down/Up anywhere in the view) calls the virtual Select.
class BTabView : public BView {
public:
    BTabView(BRect frame, const char* name, button_width width = B_WIDTH_AS_USUAL,
             uint32 resizingMode = B_FOLLOW_ALL,
             uint32 flags = B_FULL_UPDATE_ON_RESIZE | B_WILL_DRAW | B_NAVIGABLE_JUMP |
                            B_FRAME_EVENTS | B_NAVIGABLE);
    virtual ~BTabView(); // destroys the tabs; the views go with the container

    // Shows tab index's view and hides the others; out-of-range indexes are ignored.
    virtual void Select(int32 index);
    int32 Selection() const { return fSelection; }

    // Adds a tab showing target (the tab view owns both; tab null: a new BTab).
    // The label is target's name unless the tab has one. The first tab added is
    // selected.
    virtual void AddTab(BView* target, BTab* tab = nullptr);
    // Removes the tab and gives it (with its view, out of the container) to the caller.
    virtual BTab* RemoveTab(int32 index);
    BTab* TabAt(int32 index) const;
    int32 CountTabs() const { return static_cast<int32>(fTabs.size()); }
    BView* ViewForTab(int32 index) const;
    int32 IndexOf(const BTab* tab) const;

    // Height of the row of tabs (the container starts there).
    float TabHeight() const;
    BView* ContainerView() const { return fContainer; }

    // The tab labels use the view's font.
    void SetFont(const BFont* font, uint32 mask = B_FONT_ALL) override;

    // Kit internal: a tab's label or state changed.
    void TabChanged(BTab* tab);

protected:
    void SyncPeerGeometry() override;

private:
    void LayoutParts();
    void AddSwitchKeys();

    QTabBar* fBar;
    BView* fContainer;
    std::vector<BTab*> fTabs;
    int32 fSelection = -1;
};
