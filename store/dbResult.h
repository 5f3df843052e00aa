#pragma once
#include <string>
#include <vector>

#include "platform/app/SupportDefs.h"

// The whole result of one query, owned by whoever holds it (moves, does not copy).
// Layout: (Rows() + 1) x Columns() entries, row by row; the first Columns() entries are
// the column names, then the data rows. An entry is a text, or null where the value is
// NULL. Data row r (from 1) column c (from 0) is entry r * Columns() + c.
// A failed query gives an invalid result: no table, Rows() and Columns() 0.
class dbResult {
public:
    dbResult() = default;
    dbResult(dbResult&&) noexcept = default;
    dbResult& operator=(dbResult&&) noexcept = default;
    dbResult(const dbResult&) = delete;
    dbResult& operator=(const dbResult&) = delete;

    // True when the query ran and produced a table (possibly with no data rows).
    bool IsValid() const { return fValid; }
    explicit operator bool() const { return fValid; }

    // Number of data rows (the header row is not counted).
    int32 Rows() const { return fRows; }
    // Number of columns.
    int32 Columns() const { return fColumns; }

    // Entry by flat index (header first); null for NULL or an index out of range.
    const char* operator[](int32 index) const;
    // Entry of data row `row` (1-based; 0 is the header) and column `column` (0-based);
    // null for NULL or a position out of range.
    const char* Cell(int32 row, int32 column) const;
    // As Cell(), but "" for NULL or out of range: a copy the caller keeps.
    std::string Text(int32 row, int32 column) const;

private:
    friend class dbResultBuilder;

    const char* Entry(int64 index) const;

    static constexpr uint32 kNullCell = 0xffffffffu;

    bool fValid = false;
    int32 fRows = 0;
    int32 fColumns = 0;
    std::string fData;            // every text, each followed by a NUL
    std::vector<uint32> fOffsets; // start of each entry in fData, kNullCell for NULL
};
