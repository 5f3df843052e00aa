/*
 * Puts a day's copy back over a data file and checks what comes back, what is kept aside and what
 * must outlive the swap. The fixture writes one client and makes the copy, so a later row tells
 * the live file from the copy. The tests then restore over an open connection, over a damaged file
 * and over invoices already sent to KSeF, reading the results back through fresh connections. The
 * last test spoils one condition at a time and compares the data file byte for byte around the
 * refused restore.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "DataFileFixture.h"
#include "store/DataBackup.h"
#include "store/DataRestore.h"
#include "store/SenderLock.h"
#include "store/dbSQL.h"
#include "tests/support/DamagedFile.h"

namespace {

class DataRestoreTest : public DataFileFixture {
protected:
    void SetUp() override
    {
        // The base class goes first: the lines below already need fDataFile.
        DataFileFixture::SetUp();
        // This row has to be written before the copy is made. It is then the only client the tests
        // find in fCopy, and anything written later is missing there.
        Write("INSERT INTO clients (firma) VALUES ('Z kopii')");
        std::string error;
        // A failed ASSERT in SetUp makes gtest skip the test body, so no test runs without its
        // copy.
        ASSERT_TRUE(DataBackup::RunOncePerDay(fDataFile, "2026-04-01", &error)) << error;
        fCopy = DataBackup::FolderFor(fDataFile) + "/data-2026-04-01.db";
    }

    // Each call has a connection of its own that ends with the call. The ASSERT leaves only this
    // helper, so the calling test goes on after a failed write.
    void Write(const std::string& sql)
    {
        dbSQL db(fDataFile, dbSQL::kReadWrite);
        ASSERT_TRUE(db.exec(sql));
    }

    // Joins the names into one text so that a single comparison checks both content and count. The
    // query has no ORDER BY: expected values such as "Z kopii,Po kopii" rely on rows being read in
    // the order they were added.
    std::string Clients(const std::string& path)
    {
        dbSQL db(path, dbSQL::kReadOnly);
        dbResult rows = db.fetch_row("SELECT group_concat(firma, ',') FROM clients");
        return rows.Text(1, 0);
    }

    // Picks out the copies that a restore makes of the data it is about to replace. An empty list
    // after a refusal shows that no such copy was left behind.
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
    // Stays open across the restore on purpose; the checks further down read and write through
    // this same connection.
    dbSQL tab; // as a list tab holds the file
    ASSERT_TRUE(tab.exec("INSERT INTO clients (firma) VALUES ('Po kopii')"));
    // Without a -wal at this point the test would pass without meeting the case it is for.
    ASSERT_TRUE(std::filesystem::exists(fDataFile + "-wal"));

    DataRestore::Result result;
    std::string error;
    ASSERT_TRUE(DataRestore::Restore(fDataFile, fCopy, "2026-04-01", "120000", &result, &error))
        << error;
    // The name is built from the date and time passed in: 2026-04-01 and 120000 give
    // data-2026-04-01-120000-przed.db.
    EXPECT_EQ(result.keptAs, DataBackup::FolderFor(fDataFile) + "/data-2026-04-01-120000-przed.db");
    // 'Po kopii' was written through the open connection, so the kept file must include what was
    // still in the -wal.
    EXPECT_EQ(Clients(result.keptAs), "Z kopii,Po kopii");
    EXPECT_TRUE(result.restored.valid);
    EXPECT_EQ(result.restored.clients, 1);

    // The open connection reads the restored data, and writes on top of it.
    EXPECT_EQ(tab.fetch_row("SELECT group_concat(firma, ',') FROM clients").Text(1, 0), "Z kopii");
    EXPECT_EQ(tab.fetch_row("PRAGMA journal_mode").Text(1, 0), "wal");
    ASSERT_TRUE(tab.exec("INSERT INTO clients (firma) VALUES ('Nowy')"));
    tab.close();
    // SQLite removes the -wal when the last connection closes cleanly. A connection left open by
    // the restore would keep it here.
    EXPECT_FALSE(std::filesystem::exists(fDataFile + "-wal"));
    EXPECT_EQ(Clients(fDataFile), "Z kopii,Nowy");
    EXPECT_EQ(DataFileCheck::Check(fDataFile), DataFileCheck::kGood);
}

TEST_F(DataRestoreTest, ADamagedDataFileIsReplacedAndKept)
{
    Write("INSERT INTO clients (firma) VALUES ('Po kopii')");
    kt::DamageTable(fDataFile, "clients");
    // Makes sure the damage is one the check notices; otherwise the kGood below would prove
    // nothing.
    ASSERT_EQ(DataFileCheck::Check(fDataFile), DataFileCheck::kDamaged);
    DataRestore::Result result;
    std::string error;
    ASSERT_TRUE(DataRestore::Restore(fDataFile, fCopy, "2026-04-01", "120000", &result, &error))
        << error;
    EXPECT_EQ(DataFileCheck::Check(fDataFile), DataFileCheck::kGood);
    EXPECT_EQ(Clients(fDataFile), "Z kopii");
    // The damaged data is set aside with its damage, neither repaired nor a reason to refuse.
    EXPECT_EQ(DataFileCheck::Check(result.keptAs), DataFileCheck::kDamaged) << "kept as it was";
}

// What KSeF holds never goes back with a copy: the register (every environment, with its
// XML and UPO) and each invoice final in production, with its lines, as they are today;
// ids given since the copy stay given; the lock is back in place.
TEST_F(DataRestoreTest, TheKsefRegisterAndTheFinalInvoicesOutliveARestore)
{
    Write("INSERT INTO documents (id, numer, suma_brutto) VALUES (7, '7/2026', '1.00');"
          "INSERT INTO documents_zamowienie (id, id_document, nazwa) VALUES (70, 7, 'Szkic')");
    std::string error;
    // SetUp has already made the copy of 2026-04-01, so the draft goes into one dated a day later.
    ASSERT_TRUE(DataBackup::RunOncePerDay(fDataFile, "2026-04-02", &error)) << error;
    const std::string copy = DataBackup::FolderFor(fDataFile) + "/data-2026-04-02.db";
    // Since the copy: invoice 7 finished and accepted in production, 8 in the test
    // environment only, 9 sent to production with KSeF's answer still to come.
    Write("UPDATE documents SET suma_brutto='123.00' WHERE id=7;"
          "DELETE FROM documents_zamowienie WHERE id_document=7;"
          "INSERT INTO documents_zamowienie (id, id_document, nazwa) VALUES (71, 7, 'Mąka'), (72, 7, 'Sól');"
          "INSERT INTO documents (id, numer, suma_brutto) VALUES (8, '8/2026', '8.00'), (9, '9/2026', '9.00');"
          "INSERT INTO documents_zamowienie (id, id_document, nazwa) VALUES (90, 9, 'Kasza');"
          "INSERT INTO ksef_invoices (document_id, environment, status, ksef_number, xml, upo) VALUES "
          "(7, 'prod', 'accepted', '7790000008-20260504-0100001AF629-9B', '<Faktura>7</Faktura>', '<Potwierdzenie/>'),"
          "(7, 'test', 'accepted', '7790000008-20260504-0100001AF630-00', '<Faktura>7t</Faktura>', ''),"
          "(8, 'test', 'accepted', '7790000008-20260504-0100001AF631-00', '<Faktura>8</Faktura>', '<U/>'),"
          "(9, 'prod', 'sent', NULL, '<Faktura>9</Faktura>', NULL)");
    // In SQLite NULL || text is NULL, and group_concat skips NULLs, so without COALESCE the record
    // of invoice 9 would drop out unnoticed. With it the record reads
    // 9prodsent<Faktura>9</Faktura>. The inner ORDER BY keeps the text independent of the order in
    // which a restore puts rows back.
    const char* const kRegister = "SELECT group_concat(document_id || environment || status || "
                                  "COALESCE(ksef_number, '') || xml || COALESCE(upo, ''), ';') FROM "
                                  "(SELECT * FROM ksef_invoices ORDER BY document_id, environment)";
    // Invoice 8 is left out because it was accepted in the test environment only and is expected
    // to go.
    const char* const kFinal = "SELECT group_concat(d.id || d.numer || d.suma_brutto || ':' || z.id || z.nazwa, ';') "
                               "FROM documents d JOIN documents_zamowienie z ON z.id_document = d.id "
                               "WHERE d.id IN (7, 9) ORDER BY z.id";
    // Opens the file anew for each value, so it reads what is stored and not the state of an older
    // connection.
    auto value = [](const std::string& path, const char* query) {
        dbSQL db(path, dbSQL::kReadOnly);
        return db.fetch_row(query).Text(1, 0);
    };
    const std::string registerBefore = value(fDataFile, kRegister), finalBefore = value(fDataFile, kFinal);

    DataRestore::Preview preview;
    ASSERT_TRUE(DataRestore::Look(fDataFile, copy, &preview, &error)) << error;
    // All four register rows count, whatever their environment: 7 prod, 7 test, 8 test and 9 prod.
    // The next two numbers cover production alone, so the accepted test rows of 7 and 8 are not in
    // them.
    EXPECT_EQ(preview.kept.records, 4);
    EXPECT_EQ(preview.kept.accepted, 1);
    EXPECT_EQ(preview.kept.sent, 1);
    EXPECT_EQ(preview.kept.returned, 1) << "invoice 9 is not in the copy";

    DataRestore::Result result;
    ASSERT_TRUE(DataRestore::Restore(fDataFile, copy, "2026-04-02", "120000", &result, &error)) << error;
    EXPECT_EQ(result.kept.records, 4);
    EXPECT_EQ(value(fDataFile, kRegister), registerBefore);
    EXPECT_EQ(value(fDataFile, kFinal), finalBefore);
    // The register still holds the test record of invoice 8, although the invoice itself is gone.
    EXPECT_EQ(value(fDataFile, "SELECT count(*) FROM documents WHERE id = 8"), "0") << "not final: as in the copy";
    // The next invoice takes an id never given before, not one the register knows.
    dbSQL db(fDataFile, dbSQL::kReadWrite);
    ASSERT_TRUE(db.exec("INSERT INTO documents (numer) VALUES ('10/2026')"));
    // Ids up to 9 had been given before the restore, so the next is 10.
    EXPECT_EQ(db.insert_id(), 10);
    EXPECT_FALSE(db.exec("REPLACE INTO documents (id, numer) VALUES (7, '7/2026')")) << "the lock is back";
    EXPECT_FALSE(db.exec("UPDATE documents_zamowienie SET nazwa = 'x' WHERE id = 90"));
    EXPECT_EQ(DataFileCheck::Check(fDataFile), DataFileCheck::kGood);
}

// One reason to refuse: spoil breaks a single thing in the copy or the data file, and reason is a
// fragment the error must contain.
struct Refusal {
    const char* what;
    std::function<void(const std::string& copy, const std::string& data)> spoil;
    const char* reason;
};

TEST_F(DataRestoreTest, RefusesWhatItCannotDoAndChangesNothing)
{
    const Refusal refusals[] = {
        {"a damaged copy", [](const std::string& copy, const std::string&) {
             kt::DamageTable(copy, "clients");
         }, "Kopia jest uszkodzona"},
        {"a copy that is text", [](const std::string& copy, const std::string&) {
             std::ofstream(copy) << "not a database";
         }, "nie jest plikiem danych"},
        {"a copy that is gone", [](const std::string& copy, const std::string&) {
             std::remove(copy.c_str());
         }, "nie jest plikiem danych"},
        {"a data file that is text", [](const std::string&, const std::string& data) {
             // Unlike a damaged database, which is kept as it is, plain text cannot be set aside,
             // and then nothing may be replaced.
             std::ofstream(data) << "not a database";
         }, "Nie zapisano obecnych danych"},
        {"a copy of an impossible version", [](const std::string& copy, const std::string&) {
             dbSQL(copy, dbSQL::kReadWrite).exec("PRAGMA user_version = -3");
         }, "nieprawidłowy numer wersji danych (PRAGMA user_version = -3)"},
        {"a sending to KSeF running", [](const std::string&, const std::string& data) {
             // Static, so that the lock outlives the lambda and is still held when Restore runs.
             // It is not released after this row either, so the row has to stay last.
             static std::unique_ptr<SenderLock> held;
             held = std::make_unique<SenderLock>(data);
             held->TryTake();
         }, "Trwa wysyłanie faktur do KSeF"},
    };
    // Makes the data differ from the copy; a restore that went through would change the file.
    Write("INSERT INTO clients (firma) VALUES ('Po kopii')");
    const std::string good = fCopy + ".good";
    std::filesystem::copy_file(fCopy, good);
    const std::string saved = fDataFile + ".saved";
    std::filesystem::copy_file(fDataFile, saved);
    for (const Refusal& refusal : refusals) {
        // Every round starts from unspoiled files. This also brings back the copy that an earlier
        // row deleted.
        std::filesystem::copy_file(good, fCopy, std::filesystem::copy_options::overwrite_existing);
        std::filesystem::copy_file(saved, fDataFile,
                                   std::filesystem::copy_options::overwrite_existing);
        refusal.spoil(fCopy, fDataFile);
        // Read after spoil, since one row changes the data file itself. The temporary stream lives
        // until the end of the full expression, long enough for the iterators.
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
