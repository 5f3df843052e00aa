/*
 * Gives rows pooled memory and the defaults a subclass may override.
 */
#include "platform/columnlist/CLVListItem.h"

#include "platform/columnlist/CLVItemPool.h"

CLVListItem::CLVListItem(uint32 level, bool superItem, bool expanded, float minHeight)
    : fLevel(level), fMinHeight(minHeight), fSuperItem(superItem), fExpanded(expanded)
{
}

CLVListItem::~CLVListItem() = default;

void* CLVListItem::operator new(size_t size)
{
    return CLVItemPool::Allocate(size);
}

// The virtual destructor makes size that of the object's real class, so the pool finds the same
// size index as in Allocate.
void CLVListItem::operator delete(void* place, size_t size)
{
    CLVItemPool::Free(place, size);
}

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
