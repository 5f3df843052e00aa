/*
 * Copies column names and then rows out of a stepping SQLite statement into the flat text and
 * offset arrays of a dbResult. The header has to come first, since its width tells AddRow() how
 * many cells to read.
 */
#include "store/dbResultBuilder.h"

#include <sqlite3.h>

#include <cstring>
#include <limits>

bool dbResultBuilder::Header(sqlite3_stmt* statement)
{
    int columns = sqlite3_column_count(statement);
    // An INSERT, for one, has no columns: it leaves the header to a later statement.
    if (columns == 0)
        return true;
    if (fResult.fColumns > 0)
        return columns == fResult.fColumns;
    fResult.fColumns = columns;
    for (int c = 0; c < columns; c++) {
        const char* name = sqlite3_column_name(statement, c);
        if (!Append(reinterpret_cast<const unsigned char*>(name ? name : ""),
                    name ? static_cast<int>(strlen(name)) : 0))
            return false;
    }
    return true;
}

bool dbResultBuilder::AddRow(sqlite3_stmt* statement)
{
    if (fResult.fRows == std::numeric_limits<int32>::max())
        return false;
    for (int c = 0; c < fResult.fColumns; c++) {
        const unsigned char* text = sqlite3_column_text(statement, c);
        if (text == nullptr) {
            fResult.fOffsets.push_back(dbResult::kNullCell);
            continue;
        }
        // The byte count is asked for after sqlite3_column_text, so it measures the converted
        // text.
        if (!Append(text, sqlite3_column_bytes(statement, c)))
            return false;
    }
    fResult.fRows++;
    return true;
}

bool dbResultBuilder::Append(const unsigned char* text, int length)
{
    size_t offset = fResult.fData.size();
    // Offsets stay below kNullCell, which marks NULL. "ab" then "c" start at 0 and 3.
    if (offset + length + 1 >= dbResult::kNullCell)
        return false;
    fResult.fOffsets.push_back(static_cast<uint32>(offset));
    fResult.fData.append(reinterpret_cast<const char*>(text), length);
    fResult.fData.push_back('\0');
    return true;
}

dbResult dbResultBuilder::Finish()
{
    fResult.fValid = true;
    return std::move(fResult);
}
