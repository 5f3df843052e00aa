/*
 * Runs SQL on a data file over a raw SQLite connection that lives only for the call, so nothing
 * carries over between calls except what is in the file.
 */
#include "SqlOnFile.h"

#include <sqlite3.h>

std::string ExecOnFile(const std::string& path, const std::string& sql)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
    // The message may be null even on failure, so the connection's own text is the fallback. It is
    // copied before the free and close below.
    std::string text = rc == SQLITE_OK ? "" : message ? message : sqlite3_errmsg(db);
    sqlite3_free(message);
    sqlite3_close(db);
    return text;
}

std::string ValueOnFile(const std::string& path, const std::string& query)
{
    sqlite3* db = nullptr;
    sqlite3_stmt* statement = nullptr;
    std::string value = "<none>";
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    if (sqlite3_prepare_v2(db, query.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(statement, 0);
        // Copied now, because SQLite's pointer is no longer valid once the statement is finalized.
        value = text ? reinterpret_cast<const char*>(text) : "";
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return value;
}
