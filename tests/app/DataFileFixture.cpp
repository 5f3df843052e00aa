/*
 * Gives a test a database of its own in a new temporary folder and makes dbSQL use it until the
 * object is destroyed. The constructor works in a fixed order: folder, file inside it, then the
 * override that names the file. Exec and Scalar each open and close their own connection, so they
 * share no handle or open transaction with the program under test.
 */
#include "tests/app/DataFileFixture.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>

#include "store/DataFileMaker.h"
#include "store/dbSQL.h"

namespace {

// Opens without SQLITE_OPEN_CREATE, so a missing file is an error here instead of a new empty
// database.
struct Connection {
    sqlite3* handle = nullptr;
    explicit Connection(const std::string& path)
    {
        EXPECT_EQ(sqlite3_open_v2(path.c_str(), &handle, SQLITE_OPEN_READWRITE, nullptr),
                  SQLITE_OK);
    }
    ~Connection() { sqlite3_close(handle); }
};

} // namespace

DataFileFixture::DataFileFixture()
{
    // An array, not a pointer to a literal: mkdtemp writes the chosen name over the X characters.
    char folder[] = "/tmp/kolvex-app-test.XXXXXX";
    EXPECT_NE(mkdtemp(folder), nullptr);
    fFolder = folder;
    fPath = fFolder + "/data.db";
    std::string error;
    EXPECT_TRUE(DataFileMaker::Create(fPath, &error)) << error;
    dbSQL::SetDataFileForTests(fPath);
}

DataFileFixture::~DataFileFixture()
{
    dbSQL::SetDataFileForTests("");
    // The error_code overload reports a failed removal here instead of throwing out of the
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(fFolder, ignored);
}

void DataFileFixture::Exec(const std::string& sql) const
{
    Connection db(fPath);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db.handle, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
        << (error ? error : "") << "\n" << sql;
    sqlite3_free(error);
}

std::string DataFileFixture::Scalar(const std::string& sql) const
{
    Connection db(fPath);
    sqlite3_stmt* statement = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db.handle, sql.c_str(), -1, &statement, nullptr), SQLITE_OK)
        << sql;
    std::string value;
    // The statement stays null when preparing fails, and the text is null for an SQL NULL; both
    // leave the value empty.
    if (statement && sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_text(statement, 0))
        value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    sqlite3_finalize(statement);
    return value;
}

void DataFileFixture::PointAtMissingFile()
{
    // The "missing" subfolder is never created, so SQLite can neither open nor create a file
    // there.
    dbSQL::SetDataFileForTests(fFolder + "/missing/data.db");
}
