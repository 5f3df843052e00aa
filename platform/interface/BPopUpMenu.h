#pragma once
#include "platform/interface/BMenu.h"

// A menu for a menu field; by default in radio mode, and its field shows the
// marked item's label.
class BPopUpMenu : public BMenu {
public:
    explicit BPopUpMenu(const char* name, bool radioMode = true, bool labelFromMarked = true,
                        menu_layout layout = B_ITEMS_IN_COLUMN);
    virtual ~BPopUpMenu();
};
