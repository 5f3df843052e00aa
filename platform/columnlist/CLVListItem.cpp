#include "platform/columnlist/CLVListItem.h"

CLVListItem::CLVListItem(uint32 level, bool superItem, bool expanded, float minHeight)
    : fLevel(level), fMinHeight(minHeight), fSuperItem(superItem), fExpanded(expanded)
{
}

CLVListItem::~CLVListItem() = default;

const char* CLVListItem::ColumnText(int32) const
{
    return "";
}

bool CLVListItem::ColumnRightJustified(int32) const
{
    return false;
}

bool CLVListItem::ColumnTruncated(int32) const
{
    return true;
}
