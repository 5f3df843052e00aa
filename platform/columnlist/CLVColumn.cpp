/*
 * Keeps a column's width at or above its minimum, and passes each later width change on to the
 * list that holds the column.
 */
#include "platform/columnlist/CLVColumn.h"

#include <algorithm>

#include "platform/columnlist/ColumnListView.h"

CLVColumn::CLVColumn(const char* label, float width, uint32 flags, float minWidth)
    : fLabel(label != nullptr ? label : ""),
      fWidth(std::max(width, minWidth)),
      fMinWidth(minWidth),
      fFlags(flags)
{
}

CLVColumn::~CLVColumn() = default;

void CLVColumn::SetWidth(float width)
{
    fWidth = std::max(width, fMinWidth);
    if (fParent != nullptr)
        fParent->ApplyColumnWidth(this);
}
