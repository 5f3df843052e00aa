/*
 * Asks SQLite where a table's root page lies, closes the connection, then overwrites the first
 * eight bytes of that page directly in the file.
 */
#include "tests/support/DamagedFile.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

namespace kt {

namespace {

// Gives -1 when the query fails or finds no row.
long long Number(sqlite3* db, const std::string& sql)
{
    sqlite3_stmt* statement = nullptr;
    long long value = -1;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
        value = sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
    return value;
}

} // namespace

void DamageTable(const std::string& path, const char* table)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
    const long long root =
        Number(db, std::string("SELECT rootpage FROM sqlite_master WHERE name='") + table + "'");
    const long long pageSize = Number(db, "PRAGMA page_size");
    sqlite3_close(db);
    // Rejects the -1 of an unknown table and also page 1, which holds the file header and the
    // schema table.
    ASSERT_GT(root, 1) << "no table " << table;
    // The first byte of a b-tree page says its kind; 0 is none.
    int fd = open(path.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    const unsigned char none[8] = {0, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff};
    // Pages count from 1: root 3 with 4096-byte pages starts at byte 8192.
    const off_t offset = off_t((root - 1) * pageSize);
    EXPECT_EQ(pwrite(fd, none, sizeof none, offset), ssize_t(sizeof none));
    close(fd);
}

} // namespace kt
