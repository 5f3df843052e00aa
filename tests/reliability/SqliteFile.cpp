/*
 * Gives tests a raw sqlite3 connection to a data file and reports SQLite errors as test failures
 * carrying SQLite's own message. The constructor opens the handle, the destructor closes it, and
 * the methods in between run their statements on that one handle. A failed call does not throw: it
 * returns false, or whatever rows were read before the error.
 */
#include "SqliteFile.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace
{

// Finalizes however the caller leaves.
struct Statement {
    ~Statement() { sqlite3_finalize(handle); }
    sqlite3_stmt* handle = nullptr;
};

} // namespace

SqliteFile::SqliteFile(const std::string& path)
{
    if (sqlite3_open_v2(path.c_str(), &fHandle, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails, so the message is read from
        // it before it is closed. The null set afterwards makes IsOpen() false and keeps the
        // destructor from closing the handle twice.
        ADD_FAILURE() << "cannot open " << path << ": " << sqlite3_errmsg(fHandle);
        sqlite3_close(fHandle);
        fHandle = nullptr;
    }
}

SqliteFile::~SqliteFile()
{
    sqlite3_close(fHandle);
}

bool SqliteFile::Exec(const std::string& sql)
{
    char* error = nullptr;
    const bool ok = sqlite3_exec(fHandle, sql.c_str(), nullptr, nullptr, &error) == SQLITE_OK;
    if (!ok)
        ADD_FAILURE() << sql << ": " << (error ? error : sqlite3_errmsg(fHandle));
    sqlite3_free(error);
    return ok;
}

bool SqliteFile::Exec(const std::string& sql, const std::vector<std::string>& values)
{
    Statement statement;
    bool ok = sqlite3_prepare_v2(fHandle, sql.c_str(), -1, &statement.handle, nullptr) == SQLITE_OK;
    // Parameters count from 1, so values[0] is bound to index 1.
    for (size_t i = 0; ok && i < values.size(); i++)
        ok = sqlite3_bind_text(statement.handle, int(i + 1), values[i].data(),
                               int(values[i].size()), SQLITE_TRANSIENT) == SQLITE_OK;
    // Only SQLITE_DONE passes, so a statement that yields a row counts as failed.
    ok = ok && sqlite3_step(statement.handle) == SQLITE_DONE;
    if (!ok)
        ADD_FAILURE() << sql << ": " << sqlite3_errmsg(fHandle);
    return ok;
}

SqliteFile::Rows SqliteFile::Query(const std::string& sql)
{
    Rows rows;
    Statement statement;
    if (sqlite3_prepare_v2(fHandle, sql.c_str(), -1, &statement.handle, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << sql << ": " << sqlite3_errmsg(fHandle);
        return rows;
    }
    int rc;
    while ((rc = sqlite3_step(statement.handle)) == SQLITE_ROW) {
        std::vector<Cell>& row = rows.emplace_back();
        for (int c = 0; c < sqlite3_column_count(statement.handle); c++) {
            const auto* text =
                reinterpret_cast<const char*>(sqlite3_column_text(statement.handle, c));
            // A null pointer means SQL NULL; an empty text gives a non-null pointer and length 0.
            if (text == nullptr)
                row.emplace_back(std::nullopt);
            else
                row.emplace_back(std::string(text, sqlite3_column_bytes(statement.handle, c)));
        }
    }
    if (rc != SQLITE_DONE)
        ADD_FAILURE() << sql << ": " << sqlite3_errmsg(fHandle);
    return rows;
}

std::string SqliteFile::Value(const std::string& sql)
{
    const Rows rows = Query(sql);
    return rows.empty() || rows[0].empty() || !rows[0][0] ? std::string() : *rows[0][0];
}
