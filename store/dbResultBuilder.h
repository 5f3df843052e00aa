#pragma once
#include <string>

#include "store/dbResult.h"

struct sqlite3_stmt;

// Fills a dbResult from the rows a statement steps through.
class dbResultBuilder {
public:
    dbResultBuilder() = default;

    // Takes the header from `statement` unless one was taken already. Returns false when
    // a header of a different width is already there.
    bool Header(sqlite3_stmt* statement);
    // Appends the current row of `statement`. False when the table would grow too large.
    bool AddRow(sqlite3_stmt* statement);
    // True once a header with at least one column was taken.
    bool HasHeader() const { return fResult.fColumns > 0; }
    // The finished table, valid.
    dbResult Finish();

private:
    bool Append(const unsigned char* text, int length);

    dbResult fResult;
};
