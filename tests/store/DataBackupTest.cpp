/*
 * Checks the dated copies that DataBackup makes of a SQLite data file: daily ones, ones at the end
 * of work and ones before a restore. The dates are passed in as text, so a test can play through
 * weeks or a wrong clock without waiting. Most tests build a state in the backup folder, make one
 * or more copies, then compare the sorted file names and open the copies with plain SQLite, so
 * that the result is not judged by the code under test. The parsing and building of names is
 * tested apart from that, without any files.
 */
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <ctime>
#include <fstream>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include "TempFolder.h"
#include "store/DataBackup.h"
#include "store/DataFileMaker.h"
#include "tests/support/DamagedFile.h"

namespace {

// Starts each test with a new data file holding one client. The helpers work out the backup folder
// from fData at each call, so a test that assigns another path to fData moves all of them to that
// file's copies.
class DataBackupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fData = fFolder.Path() + "/data.db";
        std::string error;
        // A fatal failure here keeps the test body from running, so no test works on a file that
        // was not made.
        ASSERT_TRUE(DataFileMaker::Create(fData, &error)) << error;
        Sql(fData, "INSERT INTO clients (firma) VALUES ('Firma Łąka')");
    }

    // Gives the first column of the first row, "" when the statement ends without a row, and
    // "<error>" when opening, preparing or stepping fails. Only the first statement of the text is
    // run. Each call has a connection of its own, so nothing stays open on the file between calls.
    static std::string Sql(const std::string& file, const std::string& statement)
    {
        sqlite3* db = nullptr;
        std::string result = "<error>";
        // Without SQLITE_OPEN_CREATE a missing copy gives "<error>"; with it, the query itself
        // would make an empty database in the backup folder.
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(db, statement.c_str(), -1, &st, nullptr) == SQLITE_OK) {
                int rc = sqlite3_step(st);
                result = rc == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(st, 0))
                                          : rc == SQLITE_DONE ? "" : "<error>";
            }
            sqlite3_finalize(st);
        }
        // SQLite can hand out a connection even when opening failed, so it is closed on both
        // paths, after the statement is finalized.
        sqlite3_close(db);
        return result;
    }

    // The names in byte order, which for these dates is also the order of the days. A folder that
    // does not exist gives an empty list.
    std::vector<std::string> Backups()
    {
        std::vector<std::string> names;
        if (DIR* dir = opendir(DataBackup::FolderFor(fData).c_str())) {
            // Skips "." and "..", and with them every hidden file; a test about a hidden file has
            // to look for it by path.
            while (dirent* entry = readdir(dir))
                if (entry->d_name[0] != '.')
                    names.push_back(entry->d_name);
            closedir(dir);
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string Copy(const std::string& name) const
    {
        return DataBackup::FolderFor(fData) + "/" + name;
    }

    // A file in the backup folder with that name: a real copy of the data file, or text.
    void Plant(const std::string& name, bool real = true)
    {
        // From the second call on the folder is there and mkdir just fails, which is ignored.
        // VACUUM INTO does not write over a file that has content, so a real copy can be planted
        // only once under a name.
        mkdir(DataBackup::FolderFor(fData).c_str(), 0700);
        if (real)
            Sql(fData, "VACUUM INTO '" + Copy(name) + "'");
        else
            std::ofstream(Copy(name)) << "not a database";
    }

    // Sets the file's time, which orders the copies of one day.
    void Touch(const std::string& name, time_t when)
    {
        // The first value is the access time and the second the modification time; both are set to
        // the same whole second.
        struct timespec times[2] = {{when, 0}, {when, 0}};
        utimensat(AT_FDCWD, Copy(name).c_str(), times, 0);
    }

    TempFolder fFolder;
    std::string fData;
};

struct NameCase {
    const char* name;
    bool valid;
    BackupName::Kind kind;
    const char* date;
    const char* time;
};
// Fills the kind of the invalid cases, where it is not compared. It equals kDaily, so it must not
// be read as an expected result.
constexpr BackupName::Kind kNone = BackupName::kDaily;

TEST(BackupNameTest, ReadsTheThreeKindsAndNothingElse)
{
    // The invalid names each miss a valid form by a little: a .part ending, a time of four digits,
    // a "przed" without a time, one letter too many, a month of one digit, a path in place of the
    // date.
    const NameCase cases[] = {
        {"data-2026-05-14.db", true, BackupName::kDaily, "2026-05-14", ""},
        {"data-2026-05-14-koniec.db", true, BackupName::kAtEnd, "2026-05-14", ""},
        {"data-2026-05-14-101500-przed.db", true, BackupName::kBeforeRestore, "2026-05-14",
         "101500"},
        {"data-2026-05-14.db.part", false, kNone, "", ""},
        {"data-2026-05-14-koniec.db.part", false, kNone, "", ""},
        {"data-2026-05-14-1015-przed.db", false, kNone, "", ""},
        {"data-2026-05-14-przed.db", false, kNone, "", ""},
        {"data-2026-05-14-koniecx.db", false, kNone, "", ""},
        {"data-2026-5-14.db", false, kNone, "", ""},
        {"data-../../etc.db", false, kNone, "", ""},
        {"data-2026-05-14", false, kNone, "", ""},
        {"data.db", false, kNone, "", ""},
        {"kopia-2026-05-14.db", false, kNone, "", ""},
    };
    for (const NameCase& c : cases) {
        BackupName name;
        ASSERT_EQ(name.Parse(c.name), c.valid) << c.name;
        if (!c.valid)
            continue;
        EXPECT_EQ(name.kind, c.kind) << c.name;
        EXPECT_EQ(name.date, c.date) << c.name;
        EXPECT_EQ(name.time, c.time) << c.name;
        // Make has to give back the very name that Parse took apart, so the two cannot drift from
        // each other.
        EXPECT_EQ(BackupName::Make(name.kind, name.date, name.time), c.name);
    }
    // Parts that are not a date or a time give an empty name, so "../x" cannot become a path out
    // of the folder.
    EXPECT_EQ(BackupName::Make(BackupName::kDaily, "../x"), "");
    EXPECT_EQ(BackupName::Make(BackupName::kBeforeRestore, "2026-05-14", "10:15"), "");
}

TEST_F(DataBackupTest, CopiesOncePerDayWithTheData)
{
    std::string error;
    ASSERT_TRUE(DataBackup::RunOncePerDay(fData, "2026-12-21", &error)) << error;
    const std::string copy = DataBackup::FolderFor(fData) + "/data-2026-12-21.db";
    EXPECT_EQ(Sql(copy, "SELECT firma FROM clients"), "Firma Łąka");
    EXPECT_EQ(Sql(copy, "PRAGMA integrity_check"), "ok");

    // Later the same day: the morning's copy stays as it was.
    Sql(fData, "UPDATE clients SET firma='Zmieniona'");
    // The second call of the day reports success although it copies nothing; the changed client
    // must not reach the morning's copy.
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
        // Days 1 to 28 fall in January and 29 to 31 become 1 to 3 February, which takes the series
        // over a month's end. The 31st copy is one too many, so 2026-01-01 goes and 2026-01-02 is
        // the oldest left.
        std::snprintf(date, sizeof date, "2026-%02d-%02d", day <= 28 ? 1 : 2,
                      day <= 28 ? day : day - 28);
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
    // A partial file would show up here, since Backups() leaves out only names that begin with a
    // dot.
    EXPECT_TRUE(Backups().empty());

    if (geteuid() != 0) { // root writes anywhere
        // Mode 0500 lets the owner list the folder but create nothing in it. mkdir sets the mode
        // only when it makes the folder, so no earlier step may have made it.
        mkdir(DataBackup::FolderFor(fData).c_str(), 0500);
        EXPECT_FALSE(DataBackup::RunOncePerDay(fData, "2026-12-21", &error));
        chmod(DataBackup::FolderFor(fData).c_str(), 0700);
    }
}

// A damaged file would take the place of a good copy, day after day, until none was left.
TEST_F(DataBackupTest, ADamagedFileIsNeverCopied)
{
    std::string error;
    ASSERT_TRUE(DataBackup::RunOncePerDay(fData, "2026-01-01", &error)) << error;
    kt::DamageTable(fData, "clients");
    // Thirty attempts, as many as the copies that are kept: had the damaged file been copied each
    // day, the good copy of 1 January would have been pushed out.
    for (int day = 2; day <= 31; day++) {
        char date[16];
        std::snprintf(date, sizeof date, "2026-01-%02d", day);
        // Emptied so that the message checked below comes from this day's call and not from the
        // day before.
        error.clear();
        EXPECT_FALSE(DataBackup::RunOncePerDay(fData, date, &error)) << date;
        EXPECT_NE(error.find("damaged"), std::string::npos) << error;
    }
    EXPECT_FALSE(DataBackup::RunAtEnd(fData, "2026-01-31", &error));
    EXPECT_EQ(Backups(), std::vector<std::string>{"data-2026-01-01.db"});
    EXPECT_EQ(Sql(Copy("data-2026-01-01.db"), "SELECT firma FROM clients"), "Firma Łąka");
}

TEST_F(DataBackupTest, AClockThatRanAheadNeverPushesTodaysCopyOut)
{
    // Fills the folder to its limit with dates far ahead, so today's copy can stay only if one of
    // these goes.
    for (int day = 1; day <= DataBackup::kKeep; day++) {
        char name[32];
        std::snprintf(name, sizeof name, "data-2099-01-%02d.db", day);
        Plant(name);
    }
    std::string error;
    ASSERT_TRUE(DataBackup::RunOncePerDay(fData, "2026-05-14", &error)) << error;
    std::vector<std::string> names = Backups();
    EXPECT_EQ(names.size(), size_t(DataBackup::kKeep));
    EXPECT_EQ(names.front(), "data-2026-05-14.db");
    // The future dates count as the oldest: the first of them made room.
    EXPECT_EQ(names[1], "data-2099-01-02.db");
    // And the newest good copy is today's, not the one named last.
    EXPECT_EQ(DataBackup::NewestGood(fData, "2026-05-14"), Copy("data-2026-05-14.db"));
}

TEST_F(DataBackupTest, PruningNeverDeletesTheNewestGoodCopy)
{
    // The only good copy is the oldest; 30 newer days hold text, and the data file is
    // damaged, as it is kept before a restore.
    Plant("data-2026-01-01.db");
    for (int day = 2; day <= 31; day++) {
        char name[32];
        std::snprintf(name, sizeof name, "data-2026-01-%02d.db", day);
        Plant(name, false);
    }
    // Comes after the planting, because the good copy is taken from this same file.
    kt::DamageTable(fData, "clients");
    std::string made, error;
    // Unlike the daily copy, the one before a restore is made from a damaged file too.
    ASSERT_TRUE(DataBackup::SaveBeforeRestore(fData, "2026-02-01", "093000", &made, &error))
        << error;
    EXPECT_EQ(made, Copy("data-2026-02-01-093000-przed.db"));
    std::vector<std::string> names = Backups();
    // There are 32 files before pruning. The newest 30 are 2026-02-01 and 3 to 31 January; the
    // good copy of 1 January is kept on top of them, which makes 31, and only 2 January goes.
    EXPECT_EQ(names.size(), 31u);
    EXPECT_EQ(names.front(), "data-2026-01-01.db") << "the newest good copy was pruned";
    EXPECT_EQ(names[1], "data-2026-01-03.db");
    EXPECT_EQ(DataBackup::NewestGood(fData, "2026-02-01"), Copy("data-2026-01-01.db"));
}

TEST_F(DataBackupTest, TheEndCopyHoldsTheDaysWorkAndLeavesTheMorningsAlone)
{
    std::string error;
    ASSERT_TRUE(DataBackup::RunOncePerDay(fData, "2026-03-02", &error)) << error;
    Sql(fData, "INSERT INTO clients (firma) VALUES ('Druga')");
    ASSERT_TRUE(DataBackup::RunAtEnd(fData, "2026-03-02", &error)) << error;
    Sql(fData, "INSERT INTO clients (firma) VALUES ('Trzecia')");
    ASSERT_TRUE(DataBackup::RunAtEnd(fData, "2026-03-02", &error)) << error;
    // The end copy sorts first because "-" comes before "." in byte order. The second RunAtEnd
    // replaced the first one's copy, so its count is 3, while the morning's copy still has 1
    // client.
    EXPECT_EQ(Backups(),
              (std::vector<std::string>{"data-2026-03-02-koniec.db", "data-2026-03-02.db"}));
    EXPECT_EQ(Sql(Copy("data-2026-03-02.db"), "SELECT count(*) FROM clients"), "1");
    EXPECT_EQ(Sql(Copy("data-2026-03-02-koniec.db"), "SELECT count(*) FROM clients"), "3");
    // The data file itself is in WAL mode. A copy in "delete" mode is complete in one file, with
    // no -wal file needed beside it.
    EXPECT_EQ(Sql(Copy("data-2026-03-02-koniec.db"), "PRAGMA journal_mode"), "delete");
}

TEST_F(DataBackupTest, TwoRestoresInOneSecondKeepTwoCopies)
{
    std::string first, second, error;
    ASSERT_TRUE(DataBackup::SaveBeforeRestore(fData, "2026-03-02", "101501", &first, &error));
    ASSERT_TRUE(DataBackup::SaveBeforeRestore(fData, "2026-03-02", "101500", &second, &error));
    std::string third;
    // 101500 is taken by the second copy and 101501 by the first, so the third moves on to the
    // next free second, 101502.
    ASSERT_TRUE(DataBackup::SaveBeforeRestore(fData, "2026-03-02", "101500", &third, &error));
    EXPECT_EQ(first, Copy("data-2026-03-02-101501-przed.db"));
    EXPECT_EQ(second, Copy("data-2026-03-02-101500-przed.db"));
    EXPECT_EQ(third, Copy("data-2026-03-02-101502-przed.db"));
    EXPECT_EQ(Backups().size(), 3u);
}

TEST_F(DataBackupTest, ListsNewestFirstWithWhatEachHolds)
{
    std::string error;
    // Planted before the inserts, so it holds 1 client and no invoice, while the two real copies
    // below hold 2 clients, 1 product and 1 invoice.
    Plant("data-2026-01-01.db");
    Sql(fData, "INSERT INTO clients (firma) VALUES ('Druga'); ");
    Sql(fData, "INSERT INTO products (nazwa) VALUES ('Śruba')");
    Sql(fData, "INSERT INTO documents (numer) VALUES ('0001/2026')");
    Plant("data-2026-01-01-koniec.db");
    Plant("data-2026-01-02-081500-przed.db");
    Plant("data-2026-01-03.db", false);
    Plant("notes.txt", false);
    Touch("data-2026-01-01.db", 1767254400);        // 2026-01-01 08:00 UTC
    Touch("data-2026-01-01-koniec.db", 1767286800); // 17:00 UTC
    const std::vector<DataBackup::Entry> list = DataBackup::List(fData, "2026-01-03");
    // Five files were planted. The text file with a backup's name is listed, marked as not valid;
    // notes.txt is not listed at all.
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].path, Copy("data-2026-01-03.db"));
    EXPECT_FALSE(list[0].contents.valid);
    EXPECT_EQ(list[1].name.kind, BackupName::kBeforeRestore);
    EXPECT_EQ(list[2].name.kind, BackupName::kAtEnd);
    EXPECT_EQ(list[3].name.kind, BackupName::kDaily);
    EXPECT_TRUE(list[2].contents.valid);
    EXPECT_EQ(list[2].contents.invoices, 1);
    EXPECT_EQ(list[2].contents.clients, 2);
    EXPECT_EQ(list[2].contents.products, 1);
    EXPECT_EQ(list[3].contents.invoices, 0);
    EXPECT_EQ(list[3].contents.clients, 1);
    EXPECT_EQ(list[3].madeAt.substr(0, 10), "2026-01-01");
    // The copy of 3 January is newer but holds only text, so it is passed over.
    EXPECT_EQ(DataBackup::NewestGood(fData, "2026-01-03"), Copy("data-2026-01-02-081500-przed.db"));
    EXPECT_TRUE(DataBackup::List(fFolder.File("elsewhere/data.db"), "2026-01-03").empty());
}

// A clock set back to a day that has copies never replaces them: the end of work then
// gets a timed end copy of its own. Told either way: a copy dated after today, or the
// day's end copy written after now.
TEST_F(DataBackupTest, AClockSetBackNeverReplacesThatDaysCopies)
{
    for (bool byName : {true, false}) {
        SCOPED_TRACE(byName ? "a later day's copy" : "the end copy written after now");
        // Each round needs a data file without copies, so it gets a folder of its own, and fData
        // is pointed there for the helpers to follow.
        TempFolder folder;
        fData = folder.Path() + "/data.db";
        std::string error;
        ASSERT_TRUE(DataFileMaker::Create(fData, &error)) << error;
        Sql(fData, "INSERT INTO clients (firma) VALUES ('Prawdziwy dzień')");
        ASSERT_TRUE(DataBackup::RunAtEnd(fData, "2026-04-05", &error)) << error;
        if (byName)
            Plant("data-2026-04-09.db");
        else {
            // Puts the end copy's time a day (86400 seconds) ahead of the real clock, since the
            // file's time is what tells here; the date passed in stays the same.
            const timespec future[2] = {{std::time(nullptr) + 86400, 0}, {std::time(nullptr) + 86400, 0}};
            ASSERT_EQ(utimensat(AT_FDCWD, Copy("data-2026-04-05-koniec.db").c_str(), future, 0), 0);
        }
        Sql(fData, "UPDATE clients SET firma='Po cofnięciu zegara'");
        ASSERT_TRUE(DataBackup::RunAtEnd(fData, "2026-04-05", &error)) << error;
        EXPECT_EQ(Sql(Copy("data-2026-04-05-koniec.db"), "SELECT firma FROM clients"), "Prawdziwy dzień");
        std::string timed;
        // HHMMSS only gives the length. The day's plain end copy is seven characters shorter, and
        // the copy planted for 9 April has another date.
        for (const std::string& name : Backups())
            if (name.size() == std::string("data-2026-04-05-HHMMSS-koniec.db").size() &&
                name.rfind("data-2026-04-05-", 0) == 0 && name.find("-koniec.db") != std::string::npos)
                timed = name;
        ASSERT_FALSE(timed.empty());
        EXPECT_EQ(Sql(Copy(timed), "SELECT firma FROM clients"), "Po cofnięciu zegara");
        BackupName parsed;
        EXPECT_TRUE(parsed.Parse(timed));
        EXPECT_EQ(parsed.kind, BackupName::kAtEnd);
    }
}

// What a copy killed half-way left (its .part and the engine's journal beside it, a
// restore's scratch) is removed before the next start copies anything; nothing else is.
TEST_F(DataBackupTest, LeftoversOfAKilledCopyAreRemoved)
{
    Plant("data-2026-04-01.db");
    const std::vector<std::string> left = {"data-2026-04-01-120000-przed.db.part",
                                           "data-2026-04-01-120000-przed.db.part-journal",
                                           "data-2026-04-02.db.part", ".przywracanie.db"};
    for (const std::string& name : left)
        std::ofstream(Copy(name)) << "half";
    // Ends in .part too, but what stands before that is not a backup's name, so the ending alone
    // must not be enough to delete a file.
    std::ofstream(Copy("notatki.part")) << "the user's";
    DataBackup::RemoveLeftovers(fData);
    // Looked up by path, because Backups() would hide .przywracanie.db whether it was removed or
    // not.
    for (const std::string& name : left)
        EXPECT_NE(access(Copy(name).c_str(), F_OK), 0) << name;
    EXPECT_EQ(access(Copy("notatki.part").c_str(), F_OK), 0);
    EXPECT_EQ(access(Copy("data-2026-04-01.db").c_str(), F_OK), 0);
}

} // namespace
