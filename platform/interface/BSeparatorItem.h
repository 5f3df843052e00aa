#pragma once
#include "platform/interface/BMenuItem.h"

// A line between groups of menu items; it cannot be chosen.
class BSeparatorItem : public BMenuItem {
public:
    BSeparatorItem();
    virtual ~BSeparatorItem();
};
