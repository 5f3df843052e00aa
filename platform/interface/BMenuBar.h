#pragma once
#include "platform/interface/BMenu.h"

class QMenuBar;

// The bar of menus at the top of a window. With resizeToFit it takes the width
// of its parent (the window) and its natural height when attached. F10 opens its
// first menu.
class BMenuBar : public BMenu {
public:
    BMenuBar(BRect frame, const char* name,
             uint32 resizingMode = B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP,
             menu_layout layout = B_ITEMS_IN_ROW, bool resizeToFit = true);
    virtual ~BMenuBar();

    void AttachedToWindow() override;
    void SetFont(const BFont* font, uint32 mask = B_FONT_ALL) override;

    // The bar's natural height, in units.
    float NaturalHeight() const;

private:
    QMenuBar* fBar;
    bool fResizeToFit;
};
