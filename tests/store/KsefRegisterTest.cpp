// The KSeF register: its migration onto files made before it, and the finality of an
// invoice KSeF has in production.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "SqlOnFile.h"
#include "TempFolder.h"
#include "store/DataFileMaker.h"
#include "store/DataMigration.h"
#include "store/KsefRegister.h"
#include "store/dbSQL.h"
#include "store/migrations/MigrationSteps.h"

namespace {

// Compared whole with what the engine returns, so it must match the message in the file's triggers
// letter by letter.
const char* const kFinal = "Ta faktura została wysłana do KSeF w środowisku produkcyjnym i jest ostateczna: "
                           "nie można jej zmienić ani usunąć. Błąd poprawia się fakturą korygującą.";

// Short names for the helpers: Exec gives "" when the SQL ran and the engine's text when it did
// not, One gives the single value of a query as text.
const auto Exec = ExecOnFile;
const auto One = ValueOnFile;

// A data file as the program made them before the register: the eight tables only.
std::string MakeOldFile(const TempFolder& folder)
{
    const std::string path = folder.File("data.db");
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // Running the schema alone leaves user_version at SQLite's default of 0, which marks the file
    // as one that no step has touched.
    sqlite3_exec(db, DataFileMaker::Schema(), nullptr, nullptr, nullptr);
    // An invoice and a line of it, so that the tests can see that existing rows come through the
    // migration.
    sqlite3_exec(db,
                 "INSERT INTO documents (id, numer, suma_brutto) VALUES (1, '0001/2026', '12.30');"
                 "INSERT INTO documents_zamowienie (id_document, nazwa) VALUES (1, 'Mąka')",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return path;
}

// A new data file in folder with `sql` run on it; "" or the engine's text.
std::string NewFile(const TempFolder& folder, const std::string& sql, std::string* path)
{
    *path = folder.File("data.db");
    std::string error;
    if (!DataFileMaker::Create(*path, &error))
        return error;
    // Creation and SQL report in the same way, so a caller compares once with "" to know that both
    // worked.
    return Exec(*path, sql);
}

// The CREATE statements of the eight tables and their indexes as one text, in order of name.
// Triggers are left out because the register's steps hang their own on these tables; with them the
// text would differ after any migration.
const char* const kEightTables =
    "SELECT group_concat(sql, ';') FROM (SELECT sql FROM sqlite_master WHERE tbl_name IN ('config', "
    "'StawkiVat', 'JednostkiMiary', 'dni', 'clients', 'products', 'documents', 'documents_zamowienie') "
    "AND type IN ('table', 'index') ORDER BY name)";

// Compares the table definitions and a row before and after the migration, then looks into the
// backup for the older state. A second run must find nothing to do.
TEST(DataMigration, AnOldFileGetsTheRegisterAfterABackupAndKeepsEverythingElse)
{
    TempFolder folder;
    const std::string path = MakeOldFile(folder);
    const std::string eightBefore = One(path, kEightTables);
    {
        // The block closes this connection before the migration opens the file.
        dbSQL db(path, dbSQL::kReadWrite);
        ASSERT_TRUE(db.IsOpen()) << "a file without the register opens";
        EXPECT_FALSE(KsefRegister(db).HasRegister());
    }
    std::string error;
    ASSERT_TRUE(DataMigration::Run(path, "2026-05-04", &error)) << error;
    EXPECT_EQ(One(path, "PRAGMA user_version"), std::to_string(DataMigration::Latest()));
    EXPECT_EQ(One(path, kEightTables), eightBefore);
    EXPECT_EQ(One(path, "SELECT numer FROM documents WHERE id=1"), "0001/2026");
    // The settings row exists straight after the migration: environment test and the other three
    // fields empty, hence "test|||".
    EXPECT_EQ(One(path, "SELECT environment || '|' || context_nip || '|' || api_address || '|' || zw_basis "
                        "FROM ksef_settings"),
              "test|||");
    // The copy made first is of the file as it was.
    const std::string backup = folder.File("backup/data-2026-05-04.db");
    EXPECT_EQ(One(backup, "PRAGMA user_version"), "0");
    EXPECT_EQ(One(backup, "SELECT count(*) FROM sqlite_master WHERE name LIKE 'ksef%'"), "0");
    // Once is enough.
    ASSERT_TRUE(DataMigration::Run(path, "2026-05-05", &error)) << error;
    struct stat info;
    // A stat result other than 0 means the file is not there: a run with no step left to do makes
    // no copy, even on a new day.
    EXPECT_NE(stat(folder.File("backup/data-2026-05-05.db").c_str(), &info), 0);
    dbSQL db(path, dbSQL::kReadWrite);
    EXPECT_TRUE(KsefRegister(db).HasRegister());
}

// A file can get its register in two ways, from the maker or from the migration. Both must end
// with the same definitions, or the two kinds of file would drift apart.
TEST(DataMigration, NewFilesGetTheSameRegister)
{
    TempFolder folder;
    const std::string made = folder.File("new.db");
    std::string error;
    ASSERT_TRUE(DataFileMaker::Create(made, &error)) << error;
    const std::string old = MakeOldFile(folder);
    ASSERT_TRUE(DataMigration::Run(old, "2026-05-04", &error)) << error;
    // The tbl_name condition also takes in indexes and triggers on the ksef tables that have other
    // names. Ordering by name makes the order of creation irrelevant.
    const char* query = "SELECT group_concat(type || ':' || name || ':' || sql, ';') FROM (SELECT * FROM "
                        "sqlite_master WHERE name LIKE 'ksef%' OR tbl_name LIKE 'ksef%' ORDER BY name)";
    EXPECT_EQ(One(made, query), One(old, query));
    EXPECT_EQ(One(made, "PRAGMA user_version"), std::to_string(DataMigration::Latest()));
}

// A file the first step brought up (the register without the basis of the exemption):
// it reads as it is, and the second step keeps its settings and records.
TEST(DataMigration, AFileOfTheFirstStepGetsTheExemptionBasisAndKeepsItsSettings)
{
    TempFolder folder;
    std::string path;
    // The first step alone on a file from before the register, whatever later steps add.
    path = MakeOldFile(folder);
    // The version is set by hand because the step's SQL is run here without the migration around
    // it. The settings are changed with UPDATE, as the first step has already put their row in.
    ASSERT_EQ(Exec(path, MigrationSteps().front().sql() +
                             "PRAGMA user_version=1;"
                             "UPDATE ksef_settings SET environment='prod', context_nip='5265877635';"
                             "INSERT INTO ksef_invoices (document_id, environment, status) VALUES (1, 'prod', 'accepted')"),
              "");
    std::string error;
    {
        dbSQL db(path, dbSQL::kReadOnly);
        KsefSettings settings;
        ASSERT_TRUE(KsefRegister(db).ReadSettings(&settings, &error)) << error;
        // The file has no basis of the exemption yet. Reading must still succeed and give an empty
        // text for it, which is why nothing follows the last bar.
        EXPECT_EQ(settings.environment + "|" + settings.contextNip + "|" + settings.zwBasis, "prod|5265877635|");
    }
    ASSERT_TRUE(DataMigration::Run(path, "2026-05-04", &error)) << error;
    EXPECT_EQ(One(path, "PRAGMA user_version"), std::to_string(DataMigration::Latest()));
    // The backup holds the file at version 1, the state from which this run started, and not at 0.
    EXPECT_EQ(One(folder.File("backup/data-2026-05-04.db"), "PRAGMA user_version"), "1");
    EXPECT_EQ(One(path, "SELECT environment || '|' || context_nip || '|' || zw_basis FROM ksef_settings"),
              "prod|5265877635|");
    EXPECT_EQ(One(path, "SELECT status FROM ksef_invoices WHERE document_id=1"), "accepted");
    EXPECT_EQ(Exec(path, "DELETE FROM documents WHERE id=1"), kFinal) << "the first step's triggers stay";
}

// A step is taken whole or not at all: after the failure neither the version nor the ksef_settings
// table may remain.
TEST(DataMigration, AFailureLeavesTheFileAsItWas)
{
    TempFolder folder;
    const std::string path = MakeOldFile(folder);
    // Something of that name already there: the step fails half-way.
    ASSERT_EQ(Exec(path, "CREATE TABLE ksef_invoices (x)"), "");
    std::string error;
    EXPECT_FALSE(DataMigration::Run(path, "2026-05-04", &error));
    // The error must name the table in the way, so that the cause can be found.
    EXPECT_NE(error.find("ksef_invoices"), std::string::npos) << error;
    EXPECT_EQ(One(path, "PRAGMA user_version"), "0");
    EXPECT_EQ(One(path, "SELECT count(*) FROM sqlite_master WHERE name='ksef_settings'"), "0");
}

// A version no program writes is said, in Polish, and the file is left as it is.
TEST(DataMigration, ANegativeVersionIsSaidAndNothingChanges)
{
    TempFolder folder;
    const std::string path = MakeOldFile(folder);
    ASSERT_EQ(Exec(path, "PRAGMA user_version = -5"), "");
    std::string error;
    EXPECT_FALSE(DataMigration::Run(path, "2026-05-04", &error));
    EXPECT_NE(error.find("ma nieprawidłowy numer wersji danych (PRAGMA user_version = -5)"), std::string::npos)
        << error;
    EXPECT_EQ(One(path, "SELECT count(*) FROM sqlite_master WHERE name LIKE 'ksef%'"), "0");
    // The startup call returns its error as text, the same one that Run puts in its argument. The
    // first call changed nothing, so the second meets the same file.
    EXPECT_EQ(DataMigration::RunAtStartup(path, "2026-05-04"), error);
}

// A plain file takes the name of the backup folder, so the copy cannot be made. The version
// staying at 0 shows that the steps wait for the copy.
TEST(DataMigration, NoBackupNoMigration)
{
    TempFolder folder;
    const std::string path = MakeOldFile(folder);
    std::ofstream(folder.File("backup")) << "not a folder";
    std::string error;
    EXPECT_FALSE(DataMigration::Run(path, "2026-05-04", &error));
    EXPECT_EQ(One(path, "PRAGMA user_version"), "0");
}

// One statement to try on an invoice, with a label for the failure message.
struct Change {
    const char* name;
    const char* sql;
};

const Change kChanges[] = {
    {"change the invoice", "UPDATE documents SET suma_brutto='0.00' WHERE id=1"},
    {"delete the invoice", "DELETE FROM documents WHERE id=1"},
    {"add a line", "INSERT INTO documents_zamowienie (id_document, nazwa) VALUES (1, 'Cukier')"},
    {"change a line", "UPDATE documents_zamowienie SET nazwa='Sól' WHERE id_document=1"},
    {"move a line in", "UPDATE documents_zamowienie SET id_document=1 WHERE id_document=2"},
    {"delete the lines", "DELETE FROM documents_zamowienie WHERE id_document=1"},
    {"change the buyer's country", "UPDATE document_sale SET buyer_country='DE' WHERE document_id=1"},
    {"forget the buyer's facts", "DELETE FROM document_sale WHERE document_id=1"},
    {"give the buyer facts again", "INSERT OR REPLACE INTO document_sale (document_id, buyer_private) VALUES (1, 1)"},
    {"mark a line for split payment", "UPDATE line_sale SET split_payment=1 WHERE line_id=1"},
    {"move a line's facts in", "UPDATE line_sale SET line_id=3 WHERE line_id=2"},
    {"move a line's facts out", "UPDATE line_sale SET line_id=4 WHERE line_id=1"},
    {"forget a line's facts", "DELETE FROM line_sale WHERE line_id=1"},
    {"give a line facts under the engine's next id", "INSERT INTO line_sale (split_payment) VALUES (1)"},
};

// What a change of a final invoice could touch, as one text.
std::string InvoiceTexts(const std::string& path)
{
    // Reads the tables without a WHERE, so a row moved over from invoice 2 shows as well as a
    // change to invoice 1 itself.
    return One(path, "SELECT group_concat(numer || suma_brutto) FROM documents") +
           One(path, "SELECT group_concat(id_document || nazwa) FROM documents_zamowienie") +
           One(path, "SELECT group_concat(document_id || buyer_country || buyer_private) FROM document_sale") +
           One(path, "SELECT group_concat(line_id || split_payment || gross) FROM line_sale");
}

// Tries each of the 14 changes in each of the 6 states, 84 files in all. A final invoice must
// refuse with the exact text and stay unchanged; in the other states the same statement must pass,
// which shows that the lock is no wider than meant.
TEST(KsefRegisterFile, OnlyAnInvoiceInProductionIsFinalWhateverWritesToTheFile)
{
    struct State {
        const char* environment;
        const char* status;
        bool final;
    } states[] = {{"prod", "accepted", true}, {"prod", "sent", true},     {"prod", "rejected", false},
                  {"prod", "unsent", false},  {"test", "accepted", false}, {"demo", "accepted", false}};
    for (const State& state : states) {
        for (const Change& change : kChanges) {
            // A fresh file for each pair, since a change that passes would alter the start of the
            // next one.
            TempFolder folder;
            std::string path;
            // The register row goes in last. With a production row already there, the inserts of
            // lines and facts would themselves be refused.
            ASSERT_EQ(NewFile(folder,
                              "INSERT INTO documents (id, numer) VALUES (1, '1/2026'), (2, '2/2026');"
                              "INSERT INTO documents_zamowienie (id, id_document, nazwa) VALUES (1, 1, 'Mąka'), (2, 2, 'Kasza'), (3, 1, 'Sól');"
                              "INSERT INTO document_sale (document_id, gross_prices) VALUES (1, 1), (2, 1);"
                              "INSERT INTO line_sale (line_id, gross) VALUES (1, '9.99'), (2, '1.00');"
                              "INSERT INTO ksef_invoices (document_id, environment, status) VALUES (1, '" +
                                  std::string(state.environment) + "', '" + state.status + "')",
                              &path),
                      "");
            // Taken before the change, because a refusal message alone does not show that nothing
            // was written.
            const std::string before = InvoiceTexts(path);
            std::string refused = Exec(path, change.sql);
            std::string after = InvoiceTexts(path);
            if (state.final) {
                EXPECT_EQ(refused, kFinal) << state.environment << " " << state.status << ": " << change.name;
                EXPECT_EQ(after, before) << change.name;
            } else
                EXPECT_EQ(refused, "") << state.environment << " " << state.status << ": " << change.name;
        }
    }
}

// A production record may still gain the UPO that it lacks, while its number, XML, status and
// environment are fixed and the row cannot be deleted.
TEST(KsefRegisterFile, AFinalRecordTakesItsUpoButKeepsWhatIdentifiesTheInvoice)
{
    TempFolder folder;
    std::string path;
    ASSERT_EQ(NewFile(folder, "INSERT INTO documents (id, numer) VALUES (1, '1/2026');"
                        "INSERT INTO ksef_invoices (document_id, environment, status, ksef_number, xml) "
                        "VALUES (1, 'prod', 'accepted', '7790000008-20260504-0100001AF629-9B', '<Faktura/>')", &path), "");
    EXPECT_EQ(Exec(path, "UPDATE ksef_invoices SET upo='<Potwierdzenie/>'"), "");
    // The register's own message, different from kFinal, which speaks of the invoice.
    const char* finalRecord = "Wpis rejestru KSeF faktury wysłanej w środowisku produkcyjnym jest ostateczny.";
    // The statements need no WHERE as the table has one row. They can share one file because each
    // must leave it unchanged.
    for (const char* sql : {"UPDATE ksef_invoices SET ksef_number=''", "UPDATE ksef_invoices SET xml='<x/>'",
                            "UPDATE ksef_invoices SET status='unsent'", "UPDATE ksef_invoices SET environment='test'",
                            "DELETE FROM ksef_invoices"})
        EXPECT_EQ(Exec(path, sql), finalRecord) << sql;
    EXPECT_EQ(One(path, "SELECT upo FROM ksef_invoices"), "<Potwierdzenie/>");
}

// Neither record is from production, so the invoice can be deleted, and both must go with it.
TEST(KsefRegisterFile, ADeletedInvoiceTakesItsRecordsAlong)
{
    TempFolder folder;
    std::string path;
    ASSERT_EQ(NewFile(folder, "INSERT INTO documents (id, numer) VALUES (1, '1/2026');"
                        "INSERT INTO ksef_invoices (document_id, environment, status) VALUES (1, 'test', 'accepted'),"
                        " (1, 'demo', 'rejected')", &path), "");
    ASSERT_EQ(Exec(path, "DELETE FROM documents WHERE id=1"), "");
    // An invoice given the same id later starts unsent.
    EXPECT_EQ(One(path, "SELECT count(*) FROM ksef_invoices"), "0");
}

// Walks one record and the settings through the register's own calls. Saving the same invoice and
// environment twice must update the record and not add another.
TEST(KsefRegisterFile, RecordsAndSettingsReadBackAsWritten)
{
    TempFolder folder;
    std::string path, error;
    ASSERT_EQ(NewFile(folder, "INSERT INTO documents (id, numer) VALUES (7, '7/2026')", &path), "");
    dbSQL db(path, dbSQL::kReadWrite);
    KsefRegister reg(db);
    KsefRecord record;
    record.documentId = 7;
    record.environment = "demo";
    record.status = "sent";
    // Quotes of both kinds, a line break, & and % and Polish letters: characters that would come
    // back changed if the text were pasted into SQL or escaped on the way.
    record.xml = "<?xml version=\"1.0\"?>\n<Faktura>'Łąka' & \"100%\"</Faktura>\n";
    ASSERT_TRUE(reg.Save(&record, &error)) << error;
    record.status = "accepted";
    record.upo = "<Potwierdzenie/>";
    ASSERT_TRUE(reg.Save(&record, &error)) << error;
    KsefRecord read;
    ASSERT_TRUE(reg.Find(7, "demo", &read, &error)) << error;
    EXPECT_EQ(read.xml, record.xml);
    EXPECT_EQ(read.status, "accepted");
    // The record is for demo, so asking for test finds none. The empty error tells this apart from
    // a failed read.
    EXPECT_FALSE(reg.Find(7, "test", &read, &error));
    EXPECT_EQ(error, "");
    std::vector<KsefRecord> listed;
    ASSERT_TRUE(reg.List("demo", {}, &listed, &error)) << error;
    // One row after two saves: the second one replaced the status.
    ASSERT_EQ(listed.size(), 1u);
    // The record does have a UPO by now; the listing leaves it empty, so code that needs it has to
    // use Find.
    EXPECT_EQ(listed[0].upo, "");
    std::map<int64, std::string> statuses;
    ASSERT_TRUE(reg.Statuses("demo", &statuses, &error));
    EXPECT_EQ(statuses, (std::map<int64, std::string>{{7, "accepted"}}));

    KsefSettings settings;
    ASSERT_TRUE(reg.ReadSettings(&settings, &error));
    EXPECT_EQ(settings.environment, "test");
    settings.environment = "prod";
    settings.contextNip = "7790000008";
    ASSERT_TRUE(reg.WriteSettings(settings, &error)) << error;
    KsefSettings again;
    ASSERT_TRUE(reg.ReadSettings(&again, &error));
    EXPECT_EQ(again.environment, "prod");
    EXPECT_EQ(again.contextNip, "7790000008");
    // Writing the settings without a basis must give back an empty text.
    EXPECT_EQ(again.zwBasis, "");
    settings.zwBasis = "art. 43 ust. 1 pkt 37 ustawy o VAT „ubezpieczenia”";
    ASSERT_TRUE(reg.WriteSettings(settings, &error)) << error;
    ASSERT_TRUE(reg.ReadSettings(&again, &error));
    EXPECT_EQ(again.zwBasis, settings.zwBasis);
    // The whole settings are written each time, so a change of one field must start from a filled
    // object or the others are lost.
    EXPECT_EQ(again.contextNip, "7790000008");
    // The file takes only the environment names it knows; "prod" passes above, the longer word
    // does not.
    settings.environment = "production";
    EXPECT_FALSE(reg.WriteSettings(settings, &error));
}

} // namespace

// What the sqlite3 command (any program but this one) does to a final invoice: every
// statement that would take the place of its row, a line or its record is refused, and
// nothing of it changes; the program's own upsert of a UPO still passes.
TEST(KsefRegisterFile, TheLockHoldsAgainstReplaceFromAnyProgram)
{
    TempFolder folder;
    std::string path;
    ASSERT_EQ(NewFile(folder,
                      "INSERT INTO documents (id, numer, suma_brutto) VALUES (1, '1/2026', '10.00'), "
                      "(2, '2/2026', '5.00');"
                      "INSERT INTO documents_zamowienie (id, id_document, nazwa) VALUES (10, 1, 'Mąka'), "
                      "(11, 2, 'Kasza');"
                      "INSERT INTO ksef_invoices (id, document_id, environment, status, ksef_number, xml, upo) "
                      "VALUES (100, 1, 'prod', 'accepted', '7790000008-20260504-0100001AF629-9B', '<x/>', '<u/>'), "
                      "(101, 2, 'test', 'accepted', '', '<y/>', '');"
                      "INSERT INTO ksef_invoices (id, document_id, environment, status, xml) "
                      "VALUES (102, 2, 'prod', 'sent', '<y/>');"
                      "INSERT INTO documents (id, numer) VALUES (3, '3/2026');"
                      "INSERT INTO documents_zamowienie (id, id_document, nazwa) VALUES (12, 3, 'Cukier')",
                      &path),
              "");
    // Takes in invoices 1 and 2, all lines and the production records. COALESCE keeps a record
    // without a number or UPO in the text, as a NULL would drop it from group_concat.
    const char* const kFinalState =
        "SELECT (SELECT group_concat(id || numer || suma_brutto) FROM documents WHERE id IN (1, 2)) || '|' || "
        "(SELECT group_concat(id || ':' || id_document || nazwa) FROM documents_zamowienie) || '|' || "
        "(SELECT group_concat(id || document_id || environment || status || COALESCE(ksef_number, '') || xml || "
        "COALESCE(upo, '')) FROM ksef_invoices WHERE environment = 'prod')";
    const std::string before = One(path, kFinalState);
    // When REPLACE removes a row in its way, SQLite does not fire delete triggers unless
    // recursive_triggers is on, so a lock on DELETE alone would be passed by. Some entries name
    // only a free row: setting the id of invoice 3 to 1 would remove invoice 1. Others collide on
    // one key only: id 100 with document 9 and environment test meets the final record by its id
    // alone.
    const char* const kHostile[] = {
        "REPLACE INTO documents (id, numer, suma_brutto) VALUES (1, '1/2026', '0.00')",
        "INSERT OR REPLACE INTO documents (id, numer) VALUES (2, '2/2026')",
        "REPLACE INTO documents_zamowienie (id, id_document, nazwa) VALUES (10, 3, 'Sól')",
        "REPLACE INTO documents_zamowienie (id, id_document, nazwa) VALUES (11, 2, 'Sól')",
        "INSERT INTO documents_zamowienie (id_document, nazwa) VALUES (2, 'Sól')",
        "INSERT OR REPLACE INTO ksef_invoices (document_id, environment, status) VALUES (1, 'prod', 'unsent')",
        "INSERT OR REPLACE INTO ksef_invoices (id, document_id, environment, status) VALUES (100, 9, 'test', 'unsent')",
        "INSERT OR REPLACE INTO ksef_invoices (document_id, environment, status, xml) VALUES (2, 'prod', 'sent', '<z/>')",
        "UPDATE OR REPLACE documents SET id = 1 WHERE id = 3",
        "UPDATE OR REPLACE documents_zamowienie SET id = 10 WHERE id = 12",
        "UPDATE OR REPLACE ksef_invoices SET id = 100 WHERE id = 101",
        "UPDATE OR REPLACE ksef_invoices SET environment = 'prod' WHERE id = 101",
        "UPDATE ksef_invoices SET upo = '' WHERE id = 100",
        "UPDATE ksef_invoices SET xml = '<z/>' WHERE id = 102",
    };
    for (const char* statement : kHostile) {
        // The shell sees the path in single quotes and the statement in double ones, so an entry
        // added above must not contain a double quote, a dollar sign or a backtick. The engine's
        // refusal goes to stderr, which popen does not read, hence 2>&1.
        const std::string command = "sqlite3 '" + path + "' \"" + statement + "\" 2>&1";
        std::string said;
        // Needs the sqlite3 command on the machine. Without it the shell fails too, but its
        // message has neither expected text, so the test does not pass by mistake.
        FILE* pipe = popen(command.c_str(), "r");
        char buffer[512];
        // Reads to the end before pclose; a longer message arrives in pieces of up to 511
        // characters.
        while (pipe && fgets(buffer, sizeof buffer, pipe))
            said += buffer;
        // The exit status must not be 0. A pipe that could not be opened counts as 0 and so fails
        // the test too.
        EXPECT_NE(pipe ? pclose(pipe) : 0, 0) << statement << " was taken";
        // Either message will do: statements on an invoice or a line meet one lock, those on the
        // register meet the other.
        EXPECT_TRUE(said.find(kFinal) != std::string::npos ||
                    said.find("Wpis rejestru KSeF faktury wysłanej w środowisku produkcyjnym") != std::string::npos)
            << statement << ": " << said;
        // All statements run on the same file, so this is checked after each one to name the
        // statement that got through.
        EXPECT_EQ(One(path, kFinalState), before) << statement;
    }
    // The sender's own write of a record it read, and a UPO where there was none, pass.
    EXPECT_EQ(Exec(path, "INSERT INTO ksef_invoices (document_id, environment, status, ksef_number, xml, upo) "
                         "VALUES (1, 'prod', 'accepted', '7790000008-20260504-0100001AF629-9B', '<x/>', '<u/>') "
                         "ON CONFLICT (document_id, environment) DO UPDATE SET updated_at = 'now'"),
              "");
    // KSeF's answer to a sent invoice: record 102 goes from sent to accepted and gets the number
    // it did not have. The lock must let this through, or a sent invoice could never be completed.
    EXPECT_EQ(Exec(path, "UPDATE ksef_invoices SET status = 'accepted', ksef_number = "
                         "'7790000008-20260504-0100001AF630-00' WHERE id = 102"),
              "");
}
