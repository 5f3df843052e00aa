#include "platform/columnlist/CLVEasyItem.h"

CLVEasyItem::CLVEasyItem(uint32 level, bool superItem, bool expanded, float minHeight)
    : CLVListItem(level, superItem, expanded, minHeight)
{
}

CLVEasyItem::~CLVEasyItem() = default;

void CLVEasyItem::SetColumnContent(int column, const char* text, bool truncate,
                                   bool rightJustify)
{
    if (column < 0)
        return;
    if (static_cast<size_t>(column) >= fCells.size())
        fCells.resize(static_cast<size_t>(column) + 1);
    Cell& cell = fCells[static_cast<size_t>(column)];
    cell.text.assign(text != nullptr ? text : "");
    cell.truncate = truncate;
    cell.rightJustify = rightJustify;
}

const CLVEasyItem::Cell* CLVEasyItem::CellAt(int32 column) const
{
    if (column < 0 || static_cast<size_t>(column) >= fCells.size())
        return nullptr;
    return &fCells[static_cast<size_t>(column)];
}

const char* CLVEasyItem::GetColumnContentText(int column) const
{
    const Cell* cell = CellAt(column);
    return cell != nullptr ? cell->text.c_str() : "";
}

const char* CLVEasyItem::ColumnText(int32 column) const
{
    return GetColumnContentText(column);
}

bool CLVEasyItem::ColumnRightJustified(int32 column) const
{
    const Cell* cell = CellAt(column);
    return cell != nullptr && cell->rightJustify;
}

bool CLVEasyItem::ColumnTruncated(int32 column) const
{
    const Cell* cell = CellAt(column);
    return cell == nullptr || cell->truncate;
}
