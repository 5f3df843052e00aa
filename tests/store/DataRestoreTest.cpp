/*
 * Tests putting a backup copy back in place of the data file, both when it works and when it must
 * be refused. SetUp stores the client 'Z kopii' and then takes the copy for 2026-04-01; the tests
 * add 'Po kopii' afterwards, so the client names tell which state a file holds. Each successful
 * restore must also keep the replaced data in a file of its own.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "DataFileFixture.h"
#include "store/DataBackup.h"
#include "store/DataRestore.h"
#include "store/dbSQL.h"
#include "tests/support/DamagedFile.h"

namespace {

class DataRestoreTest : public DataFileFixture {
protected:
    void SetUp() override
    {
        DataFileFixture::SetUp();
        // Has to come before the backup, as this row is what marks the copy's contents.
        Write("INSERT INTO clients (firma) VALUES ('Z kopii')");
        std::string error;
        ASSERT_TRUE(DataBackup::RunOncePerDay(fDataFile, "2026-04-01", &error)) << error;
        fCopy = DataBackup::FolderFor(fDataFile) + "/data-2026-04-01.db";
    }

    void Write(const std::string& sql)
    {
        dbSQL db(fDataFile, dbSQL::kReadWrite);
        ASSERT_TRUE(db.exec(sql));
    }

    std::string Clients(const std::string& path)
    {
        dbSQL db(path, dbSQL::kReadOnly);
        // An aggregate without GROUP BY returns one row even for an empty table, so row 1 can be
        // read in each case.
        dbResult rows = db.fetch_row("SELECT group_concat(firma, ',') FROM clients");
        return rows.Text(1, 0);
    }

    // Paths of the files set aside by restores, picked out of the backup list by their kind. An
    // empty result shows that a restore stopped without setting anything aside.
    std::vector<std::string> Kept()
    {
        std::vector<std::string> kept;
        for (const DataBackup::Entry& entry : DataBackup::List(fDataFile, "2026-04-01")) {
            if (entry.name.kind == BackupName::kBeforeRestore)
                kept.push_back(entry.path);
        }
        return kept;
    }

    std::string fCopy;
};

// The program keeps its connections open, and the latest work sits in the -wal: a
// copy written over the file by hand would be undone by that -wal.
TEST_F(DataRestoreTest, RestoresIntoTheOpenFileAndKeepsWhatWasThere)
{
    // Opened without a path, it uses the file the fixture set, and it stays open across the
    // restore.
    dbSQL tab; // as a list tab holds the file
    ASSERT_TRUE(tab.exec("INSERT INTO clients (firma) VALUES ('Po kopii')"));
    // Confirms the situation under test: without a -wal the restore would have nothing to contend
    // with.
    ASSERT_TRUE(std::filesystem::exists(fDataFile + "-wal"));

    DataRestore::Result result;
    std::string error;
    ASSERT_TRUE(DataRestore::Restore(fDataFile, fCopy, "2026-04-01", "120000", &result, &error))
        << error;
    EXPECT_EQ(result.keptAs, DataBackup::FolderFor(fDataFile) + "/data-2026-04-01-120000-przed.db");
    // The row that was in the -wal must be in the kept file too, not only what had reached the
    // main file.
    EXPECT_EQ(Clients(result.keptAs), "Z kopii,Po kopii");
    EXPECT_TRUE(result.restored.valid);
    EXPECT_EQ(result.restored.clients, 1);

    // The open connection reads the restored data, and writes on top of it.
    EXPECT_EQ(tab.fetch_row("SELECT group_concat(firma, ',') FROM clients").Text(1, 0), "Z kopii");
    EXPECT_EQ(tab.fetch_row("PRAGMA journal_mode").Text(1, 0), "wal");
    ASSERT_TRUE(tab.exec("INSERT INTO clients (firma) VALUES ('Nowy')"));
    // SQLite removes the -wal when the last connection closes. If it were still there, something
    // else would be holding the file open, for example a connection left over from the restore.
    tab.close();
    EXPECT_FALSE(std::filesystem::exists(fDataFile + "-wal"));
    EXPECT_EQ(Clients(fDataFile), "Z kopii,Nowy");
    EXPECT_EQ(DataFileCheck::Check(fDataFile), DataFileCheck::kGood);
}

TEST_F(DataRestoreTest, ADamagedDataFileIsReplacedAndKept)
{
    Write("INSERT INTO clients (firma) VALUES ('Po kopii')");
    // Only one table is damaged, and the check below makes sure that the damage is noticed before
    // the restore is tried.
    kt::DamageTable(fDataFile, "clients");
    ASSERT_EQ(DataFileCheck::Check(fDataFile), DataFileCheck::kDamaged);
    DataRestore::Result result;
    std::string error;
    ASSERT_TRUE(DataRestore::Restore(fDataFile, fCopy, "2026-04-01", "120000", &result, &error))
        << error;
    EXPECT_EQ(DataFileCheck::Check(fDataFile), DataFileCheck::kGood);
    EXPECT_EQ(Clients(fDataFile), "Z kopii");
    EXPECT_EQ(DataFileCheck::Check(result.keptAs), DataFileCheck::kDamaged) << "kept as it was";
}

struct Refusal {
    const char* what;
    // Runs after both files are put back in order, and breaks one of them for this case.
    std::function<void(const std::string& copy, const std::string& data)> spoil;
    const char* reason;
};

// Each refusal must give its reason, leave the data file the same byte for byte and set nothing
// aside.
TEST_F(DataRestoreTest, RefusesWhatItCannotDoAndChangesNothing)
{
    const Refusal refusals[] = {
        {"a damaged copy", [](const std::string& copy, const std::string&) {
             kt::DamageTable(copy, "clients");
         }, "damaged"},
        {"a copy that is text", [](const std::string& copy, const std::string&) {
             std::ofstream(copy) << "not a database";
         }, "not a data file"},
        {"a copy that is gone", [](const std::string& copy, const std::string&) {
             std::remove(copy.c_str());
         }, "not a data file"},
        {"a data file that is text", [](const std::string&, const std::string& data) {
             // The one case where the copy is good and the target is at fault.
             std::ofstream(data) << "not a database";
         }, "failed"},
    };
    Write("INSERT INTO clients (firma) VALUES ('Po kopii')");
    const std::string good = fCopy + ".good";
    std::filesystem::copy_file(fCopy, good);
    const std::string saved = fDataFile + ".saved";
    std::filesystem::copy_file(fDataFile, saved);
    for (const Refusal& refusal : refusals) {
        // Both files are renewed for each case, or the damage of one would carry over and hide the
        // reason of the next.
        std::filesystem::copy_file(good, fCopy, std::filesystem::copy_options::overwrite_existing);
        std::filesystem::copy_file(saved, fDataFile,
                                   std::filesystem::copy_options::overwrite_existing);
        refusal.spoil(fCopy, fDataFile);
        // Taken after spoil, since the last case changes the data file itself. Raw bytes are
        // compared because that file is then no database to query.
        const std::string before = std::string(std::istreambuf_iterator<char>(
                                                   *std::make_unique<std::ifstream>(fDataFile)),
                                               std::istreambuf_iterator<char>());
        DataRestore::Result result;
        std::string error;
        EXPECT_FALSE(
            DataRestore::Restore(fDataFile, fCopy, "2026-04-01", "120000", &result, &error))
            << refusal.what;
        EXPECT_NE(error.find(refusal.reason), std::string::npos) << refusal.what << ": " << error;
        const std::string after = std::string(std::istreambuf_iterator<char>(
                                                  *std::make_unique<std::ifstream>(fDataFile)),
                                              std::istreambuf_iterator<char>());
        EXPECT_EQ(after, before) << refusal.what;
        EXPECT_TRUE(Kept().empty()) << refusal.what;
    }
}

} // namespace
