/*
 * Stores a row's texts in an arena and keeps one 32-bit cell per column, holding the text's
 * position and two drawing flags. Setting a text first makes sure the column has a cell, then adds
 * the text and writes the cell. Replaced texts stay in the arena, so a row with its own arena
 * rebuilds it when little of it is live. Reads outside the row's column range give an empty text.
 */
#include "platform/columnlist/CLVEasyItem.h"

#include <algorithm>
#include <cstring>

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

CLVEasyItem::CLVEasyItem(CLVTextArena* arena, int32 first, int32 end, uint32 level,
                         bool superItem, bool expanded, float minHeight)
    : CLVListItem(level, superItem, expanded, minHeight)
{
    if (arena != nullptr) {
        arena->Acquire();
        fArena = arena;
    }
    // The upper bound also keeps both ends within the uint8 fields.
    if (first >= 0 && first < end && end <= kMaxColumns)
        MakeCells(first, end);
}

CLVEasyItem::~CLVEasyItem()
{
    if (fArena != nullptr)
        fArena->Release();
}

// The range only widens, and stays contiguous. In its own arena, a new row setting column 0 gets
// cells 0 to 7; setting column 8 later doubles that to 0 to 15.
void CLVEasyItem::MakeCells(int32 column, int32 end)
{
    const int32 first = fEnd > fFirst ? std::min<int32>(column, fFirst) : column;
    end = std::max<int32>(end, fEnd);
    // Equal ends mean that no cells exist yet, so the check for an unchanged range must exclude
    // that case.
    if (fEnd > fFirst && first == fFirst && end == fEnd)
        return;
    if (fArena == nullptr) {
        fArena = CLVTextArena::Create(kOwnArenaStart);
        fOwnArena = true;
    }
    // A row of its own is filled column by column: room for a few more at once.
    if (fOwnArena)
        end = std::max<int32>(end, first + std::max<int32>(kOwnCells, 2 * (fEnd - fFirst)));
    end = std::min<int32>(end, kMaxColumns);
    const uint32 cells = fArena->AddCells(end - first);
    if (fEnd > fFirst) {
        // Each old cell keeps its column: when a range starting at 3 grows down to 1, the old
        // cells land from index 2.
        std::memcpy(fArena->Cells(cells) + (fFirst - first), fArena->Cells(fCells),
                    sizeof(uint32) * (fEnd - fFirst));
    }
    fCells = cells;
    fFirst = static_cast<uint8>(first);
    fEnd = static_cast<uint8>(end);
}

uint32 CLVEasyItem::Cell(int32 column) const
{
    if (column < fFirst || column >= fEnd)
        return 0;
    return fArena->Cells(fCells)[column - fFirst];
}

// The column must already lie in the range made by MakeCells. Position 100, not truncated and
// right justified, is stored as 0xC0000064.
void CLVEasyItem::SetCell(int column, uint32 position, bool truncate, bool rightJustify)
{
    fArena->Cells(fCells)[column - fFirst] =
        position | (truncate ? 0 : kClipped) | (rightJustify ? kRight : 0);
}

void CLVEasyItem::SetColumnContent(int column, const char* text, bool truncate,
                                   bool rightJustify)
{
    if (column < 0 || column >= kMaxColumns)
        return;
    MakeCells(column, column + 1);
    // The text is added before SetCell asks for the cell's address, so no address is held across a
    // change to the arena.
    SetCell(column, fArena->Add(text), truncate, rightJustify);
    CompactIfWasteful();
}

void CLVEasyItem::SetColumnContentShared(int column, const char* text, bool truncate,
                                         bool rightJustify)
{
    if (column < 0 || column >= kMaxColumns)
        return;
    MakeCells(column, column + 1);
    SetCell(column, fArena->AddShared(text), truncate, rightJustify);
    CompactIfWasteful();
}

void CLVEasyItem::CompactIfWasteful()
{
    // A shared arena is left alone, and small ones skip the measuring below, which walks every
    // text.
    if (!fOwnArena || fArena->BlockBytes() <= kCompactAbove)
        return;
    size_t live = sizeof(uint32) * (fEnd - fFirst);
    for (int32 column = fFirst; column < fEnd; column++)
        live += std::strlen(GetColumnContentText(column)) + 1;
    // With 1500 live bytes, the copy is made only once the block exceeds 6000.
    if (fArena->BlockBytes() <= 4 * live)
        return;
    CLVTextArena* fresh = CLVTextArena::Create(live);
    const uint32 cells = fresh->AddCells(fEnd - fFirst);
    for (int32 column = fFirst; column < fEnd; column++) {
        const uint32 cell = Cell(column);
        // The flags carry over unchanged; only the position is new. Since C++17 the right side is
        // evaluated first, so the cell is addressed after Add.
        fresh->Cells(cells)[column - fFirst] =
            fresh->Add(fArena->Text(cell & kPosition)) | (cell & ~kPosition);
    }
    // Released only now, because the loop above reads its texts from the old arena.
    fArena->Release();
    fArena = fresh;
    fCells = cells;
}

const char* CLVEasyItem::GetColumnContentText(int column) const
{
    if (column < fFirst || column >= fEnd)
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
    // The flag is stored inverted, so a column without a cell, read as 0, counts as truncated,
    // like the default in SetColumnContent.
    return (Cell(column) & kClipped) == 0;
}

// A list may hold a million rows: a row of the kit stays this small (the pool rounds to 16).
static_assert(sizeof(CLVEasyItem) <= 40, "CLVEasyItem grew");
