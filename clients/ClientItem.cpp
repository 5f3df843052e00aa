/*
 * Places one client's texts in a list row, turning the argument order, with the id last, into the
 * column order, with the id first.
 */
#include "clients/ClientItem.h"

namespace {
constexpr int32 kFirstColumn = 1; // column 0 is the spacer
// Counts the spacer, so the last column index is 5.
constexpr int32 kColumns = 6;
constexpr float kRowHeight = 16.0f;
} // namespace

ClientItem::ClientItem(uint32 level, const char* symbol, const char* firma,
                       const char* miasto, const char* nip, const char* id, CLVTextArena* arena)
    : CLVEasyItem(arena, kFirstColumn, kColumns, level, false, false, kRowHeight)
{
    SetColumnContent(1, id);
    SetColumnContent(2, symbol);
    SetColumnContent(3, firma);
    // Many clients share a town: kept once.
    SetColumnContentShared(4, miasto);
    SetColumnContent(5, nip);
}

ClientItem::~ClientItem() = default;
