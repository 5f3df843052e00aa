#include "platform/columnlist/CLVEasyItem.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "platform/columnlist/CLVTextArena.h"

namespace {
// An arena of its own starts small and is copied anew past this size when mostly waste.
constexpr size_t kOwnArenaStart = 64;
constexpr int32 kOwnCells = 8;
constexpr size_t kCompactAbove = 4096;
} // namespace

CLVEasyItem::CLVEasyItem(uint32 level, bool superItem, bool expanded, float minHeight)
    : CLVListItem(level, superItem, expanded, minHeight)
{
}

CLVEasyItem::CLVEasyItem(CLVTextArena* arena, int32 columns, uint32 level, bool superItem,
                         bool expanded, float minHeight)
    : CLVListItem(level, superItem, expanded, minHeight)
{
    if (arena != nullptr) {
        arena->Acquire();
        fArena = arena;
    }
    MakeCells(columns);
}

CLVEasyItem::~CLVEasyItem()
{
    if (fArena != nullptr)
        fArena->Release();
}

void CLVEasyItem::MakeCells(int32 count)
{
    if (count <= fCellCount)
        return;
    if (fArena == nullptr) {
        fArena = CLVTextArena::Create(kOwnArenaStart);
        fOwnArena = true;
    }
    // A row of its own is filled column by column: room for a few more at once.
    if (fOwnArena)
        count = std::max<int32>(count, std::max<int32>(kOwnCells, 2 * fCellCount));
    count = std::min<int32>(count, std::numeric_limits<uint16>::max());
    const uint32 cells = fArena->AddCells(count);
    if (fCellCount > 0)
        std::memcpy(fArena->Cells(cells), fArena->Cells(fCells), sizeof(uint32) * fCellCount);
    fCells = cells;
    fCellCount = static_cast<uint16>(count);
}

uint32 CLVEasyItem::Cell(int32 column) const
{
    if (column < 0 || column >= fCellCount)
        return 0;
    return fArena->Cells(fCells)[column];
}

void CLVEasyItem::SetCell(int column, uint32 position, bool truncate, bool rightJustify)
{
    fArena->Cells(fCells)[column] =
        position | (truncate ? 0 : kClipped) | (rightJustify ? kRight : 0);
}

void CLVEasyItem::SetColumnContent(int column, const char* text, bool truncate,
                                   bool rightJustify)
{
    if (column < 0 || column >= std::numeric_limits<uint16>::max())
        return;
    MakeCells(column + 1);
    SetCell(column, fArena->Add(text), truncate, rightJustify);
    CompactIfWasteful();
}

void CLVEasyItem::SetColumnContentShared(int column, const char* text, bool truncate,
                                         bool rightJustify)
{
    if (column < 0 || column >= std::numeric_limits<uint16>::max())
        return;
    MakeCells(column + 1);
    SetCell(column, fArena->AddShared(text), truncate, rightJustify);
    CompactIfWasteful();
}

void CLVEasyItem::CompactIfWasteful()
{
    if (!fOwnArena || fArena->BlockBytes() <= kCompactAbove)
        return;
    size_t live = sizeof(uint32) * fCellCount;
    for (int32 column = 0; column < fCellCount; column++)
        live += std::strlen(GetColumnContentText(column)) + 1;
    if (fArena->BlockBytes() <= 4 * live)
        return;
    CLVTextArena* fresh = CLVTextArena::Create(live);
    const uint32 cells = fresh->AddCells(fCellCount);
    for (int32 column = 0; column < fCellCount; column++) {
        const uint32 cell = Cell(column);
        fresh->Cells(cells)[column] =
            fresh->Add(fArena->Text(cell & kPosition)) | (cell & ~kPosition);
    }
    fArena->Release();
    fArena = fresh;
    fCells = cells;
}

const char* CLVEasyItem::GetColumnContentText(int column) const
{
    if (column < 0 || column >= fCellCount)
        return "";
    return fArena->Text(Cell(column) & kPosition);
}

const char* CLVEasyItem::ColumnText(int32 column) const
{
    return GetColumnContentText(column);
}

bool CLVEasyItem::ColumnRightJustified(int32 column) const
{
    return (Cell(column) & kRight) != 0;
}

bool CLVEasyItem::ColumnTruncated(int32 column) const
{
    return (Cell(column) & kClipped) == 0;
}
