#pragma once
#include "platform/interface/BTabView.h"

// The main window's tab view. Selecting a tab also fits its view to the tab view.
class ETab : public BTabView {
public:
    explicit ETab(BRect frame);
    ~ETab() override;

    // The kit's selection, then the tab's view is resized to the bounds inset by 5
    // on every side and 14 more at the bottom (never taller than the page below the
    // tabs leaves room for).
    void Select(int32 index) override;
};
