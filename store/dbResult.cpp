/*
 * Looks up cells of a stored query result through one bounds-checked function, Entry().
 */
#include "store/dbResult.h"

const char* dbResult::Entry(int64 index) const
{
    if (index < 0 || static_cast<uint64>(index) >= fOffsets.size())
        return nullptr;
    uint32 offset = fOffsets[index];
    // Points into fData, so the text is valid only while this result lives and is not moved from.
    return offset == kNullCell ? nullptr : fData.data() + offset;
}

const char* dbResult::operator[](int32 index) const
{
    return Entry(index);
}

const char* dbResult::Cell(int32 row, int32 column) const
{
    if (row < 0 || row > fRows || column < 0 || column >= fColumns)
        return nullptr;
    // Multiplied in 64 bits: a large row times fColumns could overflow int32.
    return Entry(static_cast<int64>(row) * fColumns + column);
}

std::string dbResult::Text(int32 row, int32 column) const
{
    const char* text = Cell(row, column);
    return text ? std::string(text) : std::string();
}
