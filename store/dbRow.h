#pragma once
#include <string>

#include "platform/app/SupportDefs.h"

struct sqlite3_stmt;

// One row of a query as dbSQL::fetch_each hands it over: its texts are valid only during
// that call, so a reader that keeps one keeps a copy.
class dbRow {
public:
    explicit dbRow(sqlite3_stmt* statement);

    int32 Columns() const { return fColumns; }
    // The cell's text, or null for NULL or a column out of range.
    const char* Cell(int32 column) const;
    // As Cell(), but "" for NULL or out of range.
    std::string Text(int32 column) const;
    // Every byte of the cell as stored (a file's bytes may hold any byte, NUL included);
    // "" for NULL or out of range.
    std::string Bytes(int32 column) const;

private:
    sqlite3_stmt* fStatement;
    int32 fColumns;
};
