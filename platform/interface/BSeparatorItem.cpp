/*
 * Makes a menu item with an empty label act as a separator line by flagging its QAction.
 */
#include "platform/interface/BSeparatorItem.h"

#include <QAction>

BSeparatorItem::BSeparatorItem() : BMenuItem("", nullptr)
{
    Action()->setSeparator(true);
}

BSeparatorItem::~BSeparatorItem() = default;
