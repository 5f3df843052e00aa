/*
 * Makes a data file in a temporary folder and points dbSQL at it for the sandbox's lifetime. Exec,
 * Query and Value each open a separate SQLite connection to that file, so they see what dbSQL has
 * committed, not its cached state. Problems are reported as test failures and do not throw.
 */
#include "tests/support/DataSandbox.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>

#include "store/DataFileMaker.h"
#include "store/dbSQL.h"

namespace {

// Closes the connection however the caller leaves.
struct Connection {
    explicit Connection(const std::string& path)
    {
        if (sqlite3_open_v2(path.c_str(), &handle, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            ADD_FAILURE() << "cannot open " << path;
    }
    // SQLite usually hands out a handle even when opening fails, so it is closed in either case.
    ~Connection() { sqlite3_close(handle); }
    sqlite3* handle = nullptr;
};

// Declared after the Connection in Query, so it is destroyed first: the statement must be
// finalized before its connection closes.
struct Statement {
    ~Statement() { sqlite3_finalize(handle); }
    sqlite3_stmt* handle = nullptr;
};

} // namespace

DataSandbox::DataSandbox()
{
    std::string pattern =
        (std::filesystem::temp_directory_path() / "kolvex-editor-XXXXXX").string();
    // mkdtemp replaces the X characters in pattern itself, which is why the folder's name is read
    // from it afterwards.
    if (mkdtemp(pattern.data()) == nullptr)
        ADD_FAILURE() << "cannot make a temporary folder";
    fFolder = pattern;
    fPath = fFolder + "/data.db";
    std::string error;
    if (!DataFileMaker::Create(fPath, &error))
        ADD_FAILURE() << "cannot make the data file: " << error;
    dbSQL::SetDataFileForTests(fPath);
}

DataSandbox::~DataSandbox()
{
    // The override is changed before the folder goes, so dbSQL is not left pointing at a deleted
    // file.
    dbSQL::SetDataFileForTests("");
    std::error_code ignored;
    std::filesystem::remove_all(fFolder, ignored);
}

void DataSandbox::Exec(const std::string& sql)
{
    Connection db(fPath);
    char* error = nullptr;
    if (sqlite3_exec(db.handle, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK)
        ADD_FAILURE() << sql << ": " << (error ? error : "?");
    sqlite3_free(error);
}

std::vector<std::vector<std::string>> DataSandbox::Query(const std::string& sql)
{
    Connection db(fPath);
    Statement statement;
    std::vector<std::vector<std::string>> rows;
    if (sqlite3_prepare_v2(db.handle, sql.c_str(), -1, &statement.handle, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db.handle);
        return rows;
    }
    while (sqlite3_step(statement.handle) == SQLITE_ROW) {
        std::vector<std::string>& row = rows.emplace_back();
        for (int c = 0; c < sqlite3_column_count(statement.handle); c++) {
            const unsigned char* text = sqlite3_column_text(statement.handle, c);
            row.push_back(text ? reinterpret_cast<const char*>(text) : "<NULL>");
        }
    }
    return rows;
}

std::string DataSandbox::Value(const std::string& sql)
{
    auto rows = Query(sql);
    return rows.empty() || rows[0].empty() ? std::string() : rows[0][0];
}

void DataSandbox::PointAtMissingFile()
{
    // The folder "missing" is never made here, so SQLite could not create the file either.
    dbSQL::SetDataFileForTests(fFolder + "/missing/data.db");
}
