/*
 * Reads the cells of the row a statement currently stands on, without owning the statement. Column
 * numbers are checked here because the engine does not define the result for one out of range.
 */
#include "store/dbRow.h"

#include <sqlite3.h>

dbRow::dbRow(sqlite3_stmt* statement)
    : fStatement(statement), fColumns(sqlite3_column_count(statement))
{
}

const char* dbRow::Cell(int32 column) const
{
    if (column < 0 || column >= fColumns)
        return nullptr;
    return reinterpret_cast<const char*>(sqlite3_column_text(fStatement, column));
}

// Copies up to the first NUL byte; Bytes() is the one to use for binary content.
std::string dbRow::Text(int32 column) const
{
    const char* text = Cell(column);
    return text ? std::string(text) : std::string();
}

std::string dbRow::Bytes(int32 column) const
{
    if (column < 0 || column >= fColumns)
        return std::string();
    // The blob is asked for before its size, so the size belongs to this form of the value. The
    // engine gives a null pointer for an empty blob, which becomes "".
    const void* bytes = sqlite3_column_blob(fStatement, column);
    const int size = sqlite3_column_bytes(fStatement, column);
    return bytes != nullptr && size > 0 ? std::string(static_cast<const char*>(bytes), size_t(size)) : std::string();
}
