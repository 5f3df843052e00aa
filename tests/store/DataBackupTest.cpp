#include <gtest/gtest.h>

#include <dirent.h>
#include <fstream>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include "TempFolder.h"
#include "store/DataBackup.h"
#include "store/DataFileMaker.h"

namespace {

class DataBackupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fData = fFolder.Path() + "/data.db";
        std::string error;
        ASSERT_TRUE(DataFileMaker::Create(fData, &error)) << error;
        Sql(fData, "INSERT INTO clients (firma) VALUES ('Firma Łąka')");
    }

    static std::string Sql(const std::string& file, const std::string& statement)
    {
        sqlite3* db = nullptr;
        std::string result = "<error>";
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(db, statement.c_str(), -1, &st, nullptr) == SQLITE_OK) {
                int rc = sqlite3_step(st);
                result = rc == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(st, 0))
                                          : rc == SQLITE_DONE ? "" : "<error>";
            }
            sqlite3_finalize(st);
        }
        sqlite3_close(db);
        return result;
    }

    std::vector<std::string> Backups()
    {
        std::vector<std::string> names;
        if (DIR* dir = opendir(DataBackup::FolderFor(fData).c_str())) {
            while (dirent* entry = readdir(dir))
                if (entry->d_name[0] != '.')
                    names.push_back(entry->d_name);
            closedir(dir);
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    TempFolder fFolder;
    std::string fData;
};

TEST_F(DataBackupTest, CopiesOncePerDayWithTheData)
{
    std::string error;
    ASSERT_TRUE(DataBackup::RunOncePerDay(fData, "2026-12-21", &error)) << error;
    const std::string copy = DataBackup::FolderFor(fData) + "/data-2026-12-21.db";
    EXPECT_EQ(Sql(copy, "SELECT firma FROM clients"), "Firma Łąka");
    EXPECT_EQ(Sql(copy, "PRAGMA integrity_check"), "ok");

    // Later the same day: the morning's copy stays as it was.
    Sql(fData, "UPDATE clients SET firma='Zmieniona'");
    ASSERT_TRUE(DataBackup::RunOncePerDay(fData, "2026-12-21", &error)) << error;
    EXPECT_EQ(Sql(copy, "SELECT firma FROM clients"), "Firma Łąka");
    EXPECT_EQ(Backups(), std::vector<std::string>{"data-2026-12-21.db"});
    EXPECT_EQ(Sql(fData, "SELECT firma FROM clients"), "Zmieniona");
}

TEST_F(DataBackupTest, KeepsTheNewestThirty)
{
    std::string error;
    for (int day = 1; day <= 31; day++) {
        char date[16];
        std::snprintf(date, sizeof date, "2026-%02d-%02d", day <= 28 ? 1 : 2, day <= 28 ? day : day - 28);
        ASSERT_TRUE(DataBackup::RunOncePerDay(fData, date, &error)) << error;
    }
    std::vector<std::string> names = Backups();
    ASSERT_EQ(names.size(), 30u);
    EXPECT_EQ(names.front(), "data-2026-01-02.db");
    EXPECT_EQ(names.back(), "data-2026-02-03.db");
}

TEST_F(DataBackupTest, FailuresAreReportedAndLeaveNothingHalfMade)
{
    std::string error;
    EXPECT_FALSE(DataBackup::RunOncePerDay(fFolder.Path() + "/missing.db", "2026-12-21", &error));
    EXPECT_NE(error.find("no data file"), std::string::npos);
    EXPECT_FALSE(DataBackup::RunOncePerDay(fData, "../../etc", &error));

    // A file that is not a database cannot be copied; no copy, no partial file.
    std::ofstream(fFolder.Path() + "/junk.db") << "not a database at all, just text";
    EXPECT_FALSE(DataBackup::RunOncePerDay(fFolder.Path() + "/junk.db", "2026-12-21", &error));
    EXPECT_TRUE(Backups().empty());

    if (geteuid() != 0) { // root writes anywhere
        mkdir(DataBackup::FolderFor(fData).c_str(), 0500);
        EXPECT_FALSE(DataBackup::RunOncePerDay(fData, "2026-12-21", &error));
        chmod(DataBackup::FolderFor(fData).c_str(), 0700);
    }
}

} // namespace
