/*
 * Runs SQL directly on a caller's sqlite3 connection, as a script without results or as a query
 * read wholly into memory.
 */
#include "store/RawSql.h"

#include <sqlite3.h>

bool RawSql::Exec(sqlite3* db, const std::string& sql, std::string* error)
{
    char* message = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK)
        return true;
    *error = message ? message : sqlite3_errmsg(db);
    // The engine allocated the message, so it is freed here, after its text was copied;
    // sqlite3_free accepts null.
    sqlite3_free(message);
    return false;
}

bool RawSql::Rows(sqlite3* db, const std::string& sql, std::vector<std::vector<std::string>>* rows,
                  std::string* error)
{
    sqlite3_stmt* statement = nullptr;
    rows->clear();
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
        *error = sqlite3_errmsg(db);
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        std::vector<std::string> row;
        for (int column = 0; column < sqlite3_column_count(statement); column++) {
            const unsigned char* text = sqlite3_column_text(statement, column);
            row.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
        }
        rows->push_back(row);
    }
    // Rows read before a failing step stay in rows, so they are a complete answer only when this
    // returns true.
    if (rc != SQLITE_DONE)
        *error = sqlite3_errmsg(db);
    sqlite3_finalize(statement);
    return rc == SQLITE_DONE;
}
