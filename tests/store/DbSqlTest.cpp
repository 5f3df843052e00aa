/*
 * Runs dbSQL, dbResult and dbTransaction against the data file that the fixture provides. SQL
 * text, with or without bound values, goes through exec or fetch_row; the tests then compare the
 * printed log, LastError, the counts and the rows read back. StdoutCapture has to be alive before
 * the calls whose output matters, and Take hands over what was printed since the last Take. Many
 * checks rely on rows already in the file, such as the five in dni. Later tests turn to opening:
 * bad files, read-only mode, reopening and closing all connections, with alerts collected in
 * fAlerts instead of shown.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "DataFileFixture.h"
#include "StdoutCapture.h"
#include "platform/storage/BEntry.h"
#include "platform/storage/BPath.h"
#include "store/dbSQL.h"
#include "store/dbTransaction.h"

namespace {

using DbSql = DataFileFixture;

// A missing path and a folder both read as an empty string, so contents can be compared before and
// after in every bad-file case. An empty file looks the same, which is why existence is checked
// separately.
std::string ReadFile(const std::string& path)
{
    if (!std::filesystem::is_regular_file(path))
        return std::string();
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// One call and the exact text it must print, newlines included.
struct LogCase {
    const char* name;
    std::function<void(dbSQL&)> run;
    const char* expected;
};

// The cases share one connection and run in order, failing ones among them, so a failure that left
// its error behind would add a line to a later case. A statement that cannot be prepared is logged
// with its question marks, as "bound failing" shows.
TEST_F(DbSql, EveryCallLogsItsLinesInTheFixedFormats)
{
    const LogCase cases[] = {
        {"exec", [](dbSQL& db) { db.exec("DELETE FROM clients WHERE id=7"); },
         "SQL Exec Query: DELETE FROM clients WHERE id=7\n"},
        {"exec bound", [](dbSQL& db) {
             // The log shows bound values as SQL literals: the quote in O'Neil is doubled, nullptr
             // becomes NULL and the number 3 stays unquoted.
             db.exec("UPDATE clients SET firma=?, tel=? WHERE id=?", {"O'Neil", nullptr, 3});
         },
         "SQL Exec Query: UPDATE clients SET firma='O''Neil', tel=NULL WHERE id=3\n"},
        {"fetch_row", [](dbSQL& db) { db.fetch_row("SELECT ile FROM dni WHERE id=2"); },
         "SQL fetch_row Query: SELECT ile FROM dni WHERE id=2\n"},
        {"fetch_row bound", [](dbSQL& db) { db.fetch_row("SELECT id FROM clients WHERE firma=?", {"50%"}); },
         "SQL fetch_row Query: SELECT id FROM clients WHERE firma='50%'\n"},
        {"exec failing", [](dbSQL& db) { db.exec("DELETE FROM nope"); },
         "SQL Exec Query: DELETE FROM nope\nDB ERROR: no such table: nope\n"},
        {"fetch_row failing", [](dbSQL& db) { db.fetch_row("SELEC 1"); },
         "SQL fetch_row Query: SELEC 1\nDB ERROR: near \"SELEC\": syntax error\n"},
        {"bound failing", [](dbSQL& db) { db.exec("INSERT INTO nope VALUES (?)", {"x"}); },
         "SQL Exec Query: INSERT INTO nope VALUES (?)\nDB ERROR: no such table: nope\n"},
        {"begin", [](dbSQL& db) { db.begin(); db.rollback(); },
         "SQL Exec Query: BEGIN IMMEDIATE\nSQL Exec Query: ROLLBACK\n"},
    };
    dbSQL db;
    ASSERT_TRUE(db.IsOpen());
    // Capturing starts after the connection is open, so nothing printed while opening can end up
    // in the first case's text.
    StdoutCapture capture;
    for (const LogCase& c : cases) {
        c.run(db);
        EXPECT_EQ(capture.Take(), c.expected) << c.name;
    }
}

TEST_F(DbSql, AFailureLeavesNoErrorForTheNextStatement)
{
    dbSQL db;
    StdoutCapture capture;
    EXPECT_FALSE(db.exec("UPDATE nope SET a=1"));
    EXPECT_EQ(db.LastError(), "no such table: nope");
    // Drops the failing call's lines, so the next Take holds only what the successful call
    // printed.
    capture.Take();
    EXPECT_TRUE(db.exec("UPDATE config SET tel='1' WHERE id=1"));
    EXPECT_EQ(db.LastError(), "");
    EXPECT_EQ(capture.Take(), "SQL Exec Query: UPDATE config SET tel='1' WHERE id=1\n");
}

TEST_F(DbSql, PercentAndQuoteAreStoredVerbatimOnBothPaths)
{
    // The name would be altered by any step that treated it as a printf format, and its quotes
    // would end an SQL literal early if they were pasted in undoubled.
    const std::string name = "Rabat 50% 'zimowy' %s %d";
    dbSQL db;
    StdoutCapture capture;
    ASSERT_TRUE(db.exec("INSERT INTO products (id, kod, nazwa) VALUES (NULL, 'A', ?)", {name}));
    // The same name written as a literal, with its quotes doubled by hand; SQLite stores them
    // single again, so both rows end up equal.
    ASSERT_TRUE(db.exec("INSERT INTO products (id, kod, nazwa) VALUES (NULL, 'B', "
                        "'Rabat 50% ''zimowy'' %s %d')"));
    capture.Take();

    dbResult unbound = db.fetch_row("SELECT nazwa FROM products ORDER BY kod");
    ASSERT_EQ(unbound.Rows(), 2);
    EXPECT_EQ(unbound.Text(1, 0), name);
    EXPECT_EQ(unbound.Text(2, 0), name);
    dbResult bound = db.fetch_row("SELECT kod FROM products WHERE nazwa=?", {name});
    // One bound value finds both rows, which shows that the two ways of storing gave identical
    // text.
    EXPECT_EQ(bound.Rows(), 2);
    EXPECT_EQ(capture.Take(), "SQL fetch_row Query: SELECT nazwa FROM products ORDER BY kod\n"
                              "SQL fetch_row Query: SELECT kod FROM products WHERE "
                              "nazwa='Rabat 50% ''zimowy'' %s %d'\n");
}

// Row 0 is the header and data rows count from 1, while columns count from 0. Rows() leaves the
// header out.
TEST_F(DbSql, ResultTableHasHeaderRowDataRowsAndNullCells)
{
    dbSQL db;
    StdoutCapture quiet;
    ASSERT_TRUE(db.exec("INSERT INTO clients (id, firma, symbol) VALUES (NULL, 'Alfa', NULL)"));
    ASSERT_TRUE(db.exec("INSERT INTO clients (id, firma, symbol) VALUES (NULL, 'Beta', 'B')"));
    dbResult r = db.fetch_row("SELECT firma, symbol AS skrot FROM clients ORDER BY id");
    ASSERT_TRUE(r.IsValid());
    ASSERT_EQ(r.Rows(), 2);
    ASSERT_EQ(r.Columns(), 2);
    EXPECT_EQ(db.num_rows(), 2);
    EXPECT_EQ(db.num_columns(), 2);
    // Flat layout: header, then row by row.
    EXPECT_STREQ(r[0], "firma");
    EXPECT_STREQ(r[1], "skrot");
    EXPECT_STREQ(r[2], "Alfa");
    // The flat index is row times the number of columns plus the column: 1 * 2 + 1 = 3 is Alfa's
    // NULL symbol.
    EXPECT_EQ(r[3], nullptr);
    EXPECT_STREQ(r[4], "Beta");
    EXPECT_STREQ(r[5], "B");
    // The same cell as r[5], since 2 * 2 + 1 = 5.
    EXPECT_STREQ(r.Cell(2, 1), "B");
    // Text gives an empty string for a NULL cell; only Cell tells the two apart.
    EXPECT_EQ(r.Text(1, 1), "");
    // Outside the table there is nothing, never a crash.
    EXPECT_EQ(r[6], nullptr);
    EXPECT_EQ(r[-1], nullptr);
    EXPECT_EQ(r.Cell(3, 0), nullptr);
    // The column is checked by itself, not just the flat index. Otherwise column 2 of row 1 would
    // be index 4, 'Beta', and column -1 would be index 1, the "skrot" heading.
    EXPECT_EQ(r.Cell(1, 2), nullptr);
    EXPECT_EQ(r.Cell(1, -1), nullptr);
}

// The connection is destroyed at the end of the inner block, so the result has to own its cells
// rather than point into a statement.
TEST_F(DbSql, ResultOutlivesTheConnection)
{
    dbResult r;
    {
        dbSQL db;
        StdoutCapture quiet;
        r = db.fetch_row("SELECT ile FROM dni ORDER BY id");
    }
    ASSERT_EQ(r.Rows(), 5);
    EXPECT_EQ(r.Text(5, 0), "60");
}

TEST_F(DbSql, QueryWithNoRowsGivesRowCountZero)
{
    dbSQL db;
    StdoutCapture quiet;
    // Leaves five rows in the counts, so the 0 expected below cannot simply be the starting value.
    db.fetch_row("SELECT ile FROM dni");  // counts from an earlier result are replaced
    dbResult r = db.fetch_row("SELECT id, firma FROM clients WHERE firma=?", {"nikt"});
    EXPECT_TRUE(r.IsValid());
    EXPECT_EQ(r.Rows(), 0);
    EXPECT_EQ(db.num_rows(), 0);
    // There is no row 1, yet the header in row 0 can still be read, so an empty result is a valid
    // table with its column names.
    EXPECT_EQ(r.Cell(1, 0), nullptr);
    EXPECT_STREQ(r.Cell(0, 1), "firma");
}

TEST_F(DbSql, FailingQueryGivesNoTableAndZeroCounts)
{
    dbSQL db;
    StdoutCapture quiet;
    db.fetch_row("SELECT id, ile FROM dni");
    ASSERT_EQ(db.num_rows(), 5);
    for (bool bound : {false, true}) {
        // A good query before each failing one sets the counts to non-zero again. Without it the
        // second round would find the zeros left by the first.
        db.fetch_row("SELECT id, ile FROM dni");
        // Both ways in, with and without bound values, have to clear the counts and give an
        // invalid result.
        dbResult r = bound ? db.fetch_row("SELECT x FROM dni WHERE id=?", {1})
                           : db.fetch_row("SELECT x FROM dni");
        EXPECT_FALSE(r.IsValid()) << bound;
        EXPECT_EQ(r.Rows(), 0);
        EXPECT_EQ(db.num_rows(), 0);
        EXPECT_EQ(db.num_columns(), 0);
        EXPECT_EQ(r[0], nullptr);
    }
}

TEST_F(DbSql, FetchRowRunsDeleteStatementsToo)
{
    dbSQL db;
    StdoutCapture quiet;
    ASSERT_TRUE(db.exec("INSERT INTO documents (id, numer) VALUES (NULL, '0001/2024')"));
    // Row 1 is the one just inserted, because a NULL id in an empty table starts at 1. A statement
    // that returns no columns still gives a valid result, with no rows.
    dbResult r = db.fetch_row("DELETE FROM documents WHERE id=1");
    EXPECT_TRUE(r.IsValid());
    EXPECT_EQ(r.Rows(), 0);
    EXPECT_EQ(db.fetch_row("SELECT id FROM documents").Rows(), 0);
}

TEST_F(DbSql, InsertIdIsTheRowIdOfTheLatestSuccessfulInsert)
{
    dbSQL db;
    StdoutCapture quiet;
    ASSERT_TRUE(db.exec("INSERT INTO documents (id, numer) VALUES (NULL, '0001/A')"));
    EXPECT_EQ(db.insert_id(), 1);
    // This INSERT names no columns, so it must give a value for every column of documents,
    // fourteen here. Adding a column to that table makes it fail.
    ASSERT_TRUE(db.exec("INSERT INTO documents VALUES (NULL, ?, '0.00', '', '', '', '1', "
                        "'', '', '', '', '', '', '2')",
                        {"0002/A"}));
    EXPECT_EQ(db.insert_id(), 2);
    // Id 1 is taken, so the insert fails and insert_id stays at 2 instead of going to 0.
    EXPECT_FALSE(db.exec("INSERT INTO documents (id, numer) VALUES (1, 'taken id')"));
    EXPECT_EQ(db.insert_id(), 2);
    // Past 2^32 every bit counts: 2^32 + 1 cut to 32 bits would be row 1.
    ASSERT_TRUE(db.exec("INSERT INTO documents (id, numer) VALUES (4294967296, '0003/A')"));
    // A NULL id takes the largest id plus one: 4294967296 + 1 = 4294967297, the value expected
    // below.
    ASSERT_TRUE(db.exec("INSERT INTO documents (id, numer) VALUES (NULL, '0004/A')"));
    EXPECT_EQ(db.insert_id(), int64(4294967297));
}

TEST_F(DbSql, BoundValuesMustMatchTheStatement)
{
    dbSQL db;
    StdoutCapture capture;
    // One value for two parameters, then two values for one: the count has to match exactly in
    // both directions.
    EXPECT_FALSE(db.exec("UPDATE config SET tel=? WHERE id=?", {"1"}));
    EXPECT_FALSE(db.exec("UPDATE config SET tel=? WHERE id=1", {"1", "2"}));
    // A second statement in the text cannot ride along with bound values.
    EXPECT_FALSE(db.exec("UPDATE config SET tel=? WHERE id=1; DELETE FROM dni", {"1"}));
    // The refused calls must have changed nothing: tel is still empty and dni still has its five
    // rows, so the DELETE did not run either.
    EXPECT_EQ(db.fetch_row("SELECT tel FROM config").Text(1, 0), "");
    EXPECT_EQ(db.fetch_row("SELECT id FROM dni").Rows(), 5);
    EXPECT_NE(capture.Take().find("DB ERROR: "), std::string::npos);
    // A closing semicolon followed by blanks is not a second statement, so this text is accepted.
    EXPECT_TRUE(db.exec("UPDATE config SET tel=? WHERE id=1;  ", {"1"}));
}

TEST_F(DbSql, VatRateTableNameIsMatchedWithoutCase)
{
    dbSQL db;
    StdoutCapture quiet;
    dbResult upper = db.fetch_row("SELECT id, nazwa, stawka FROM StawkiVAT ORDER BY id");
    dbResult lower = db.fetch_row("SELECT id, nazwa, stawka FROM StawkiVat ORDER BY id");
    ASSERT_EQ(upper.Rows(), 5);
    ASSERT_EQ(lower.Rows(), upper.Rows());
    // Starts at 1 because row 0 holds the column names, and includes Rows() itself because that
    // count leaves the header out.
    for (int32 row = 1; row <= upper.Rows(); row++) {
        for (int32 column = 0; column < 3; column++)
            EXPECT_EQ(upper.Text(row, column), lower.Text(row, column));
    }
    // stawka can hold text that is not a number, so code reading it cannot assume that it parses
    // as one.
    EXPECT_EQ(upper.Text(5, 2), "zw");
}

// Two blocks take the two ways out of the guard: the first ends without Commit, so its destructor
// rolls back, and the second commits.
TEST_F(DbSql, TransactionGuardRollsBackUnlessCommitted)
{
    dbSQL db;
    StdoutCapture quiet;
    {
        dbTransaction transaction(db);
        ASSERT_TRUE(transaction.IsActive());
        ASSERT_TRUE(db.exec("INSERT INTO clients (id, firma) VALUES (NULL, 'Nie')"));
        // A failing statement does not close the transaction. The insert before it is still
        // pending and is undone when the block ends.
        EXPECT_FALSE(db.exec("INSERT INTO nope VALUES (1)"));
    }
    // The rollback itself does not hide why it happened.
    EXPECT_EQ(db.LastError(), "no such table: nope");
    {
        dbTransaction transaction(db);
        ASSERT_TRUE(db.exec("INSERT INTO clients (id, firma) VALUES (NULL, 'Tak')"));
        EXPECT_TRUE(transaction.Commit());
        // Once committed, the guard is inactive, so its destructor has nothing left to roll back.
        EXPECT_FALSE(transaction.IsActive());
    }
    dbResult r = db.fetch_row("SELECT firma FROM clients");
    // Only 'Tak' remains, which proves both the rollback of 'Nie' and the commit.
    ASSERT_EQ(r.Rows(), 1);
    EXPECT_EQ(r.Text(1, 0), "Tak");
}

TEST_F(DbSql, SecondTransactionOnOneConnectionIsRefused)
{
    dbSQL db;
    StdoutCapture quiet;
    dbTransaction outer(db);
    ASSERT_TRUE(outer.IsActive());
    // SQLite does not nest BEGIN, so this guard never becomes active. It must then leave the outer
    // transaction alone: its Commit returns false, and the outer one can still commit afterwards.
    dbTransaction inner(db);
    EXPECT_FALSE(inner.IsActive());
    EXPECT_FALSE(inner.Commit());
    EXPECT_TRUE(outer.Commit());
}

TEST_F(DbSql, BusyFileMakesBeginFailSoNothingIsHalfWritten)
{
    dbSQL first, second;
    StdoutCapture quiet;
    // begin() sends BEGIN IMMEDIATE, which takes the write lock at once. A second writer is
    // therefore turned away at its own begin, before it has written anything, and not halfway
    // through its statements.
    ASSERT_TRUE(first.begin());
    dbTransaction blocked(second);
    EXPECT_FALSE(blocked.IsActive());
    EXPECT_EQ(second.LastError(), "database is locked");
    // The refused attempt has not disturbed the transaction of the connection that holds the lock.
    EXPECT_TRUE(first.rollback());
}

// All threads share one connection, mixing inserts with queries. Results inside the threads are
// not checked; a lost insert shows up as a total below 4 * 200 = 800.
TEST_F(DbSql, OneStatementAtATimeFromManyThreads)
{
    dbSQL db;
    StdoutCapture quiet;
    const int kThreads = 4, kEach = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; t++) {
        // t is captured by value because the loop goes on changing it while the threads run; db is
        // shared by reference and outlives them thanks to the joins below.
        threads.emplace_back([&db, t] {
            for (int i = 0; i < kEach; i++) {
                db.exec("INSERT INTO clients (id, firma) VALUES (NULL, ?)",
                        {std::to_string(t) + "-" + std::to_string(i)});
                // Whether this finds a row depends on how far thread 0 has got. It is there to run
                // reads between the writes.
                db.fetch_row("SELECT id FROM clients WHERE firma=?", {"0-0"});
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(db.fetch_row("SELECT count(*) FROM clients").Text(1, 0),
              std::to_string(kThreads * kEach));
}

TEST_F(DbSql, ReadOnlyConnectionReadsAndRefusesWrites)
{
    // Opens the fixture's file by explicit path. The refused write below shows up in LastError and
    // raises no alert.
    dbSQL db(fDataFile, dbSQL::kReadOnly);
    ASSERT_TRUE(db.IsOpen());
    StdoutCapture quiet;
    EXPECT_EQ(db.fetch_row("SELECT ile FROM dni WHERE id=1").Text(1, 0), "7");
    EXPECT_FALSE(db.exec("UPDATE config SET tel='x' WHERE id=1"));
    EXPECT_EQ(db.LastError(), "attempt to write a readonly database");
    EXPECT_TRUE(fAlerts.empty());
}

TEST_F(DbSql, DataFileIsBesideTheExecutableUnlessTestsSayOtherwise)
{
    EXPECT_EQ(dbSQL::DataFilePath(), fDataFile);
    dbSQL::SetDataFileForTests("");
    BEntry executable, folder;
    BPath path;
    // The expected path is built independently, from the running executable to its folder, with
    // the fixed "/data/data.db" added.
    ASSERT_EQ(executable.SetToExecutable(), B_OK);
    ASSERT_EQ(executable.GetParent(&folder), B_OK);
    ASSERT_EQ(folder.GetPath(&path), B_OK);
    EXPECT_EQ(dbSQL::DataFilePath(), std::string(path.Path()) + "/data/data.db");
}

// --- Files that cannot be opened ------------------------------------------------------

struct BadFile {
    // Also becomes the suffix of the test's name, so it may hold only letters, digits and
    // underscores, and must be unique.
    const char* name;
    std::function<void(const std::string& path)> make;  // null: the file does not exist
};

// GoogleTest finds this by argument lookup and prints the case's name in its messages instead of
// the raw bytes of the struct.
void PrintTo(const BadFile& file, std::ostream* out)
{
    *out << file.name;
}

void WriteText(const std::string& path, const std::string& text)
{
    // The temporary stream closes at the end of the statement, so the file is complete on return.
    // Empty text still creates the file.
    std::ofstream(path, std::ios::binary) << text;
}

// Creates eight tables and then drops the named one, giving a valid database that lacks just that
// table. With "StawkiVat", for instance, the other seven stay. A name not in the list makes the
// final DROP fail and leaves all eight.
void MakeWithout(const std::string& path, const char* table)
{
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    const std::string sql = std::string("CREATE TABLE config(id);CREATE TABLE StawkiVat(id);"
                                        "CREATE TABLE JednostkiMiary(id);CREATE TABLE dni(id);"
                                        "CREATE TABLE clients(id);CREATE TABLE products(id);"
                                        "CREATE TABLE documents(id);"
                                        "CREATE TABLE documents_zamowienie(id);DROP TABLE ")
        + table;
    sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

class DbSqlBadFile : public DataFileFixture, public ::testing::WithParamInterface<BadFile> {};

// Runs once for each bad file: prepare it, open it through the default path, try statements on the
// closed connection, then check that the disk is as it was.
TEST_P(DbSqlBadFile, ShowsTheAlertAndStaysClosedWithoutCreatingAnything)
{
    const std::string path = fFolder.File("bad.db");
    if (GetParam().make)
        GetParam().make(path);
    // Taken before the first open, to be compared with the file after both attempts.
    const std::string before = ReadFile(path);
    UseDataFile(path);

    StdoutCapture capture;
    dbSQL db;
    EXPECT_FALSE(db.IsOpen());
    // An ASSERT, because the lines below index the first alert and must not run on an empty list.
    ASSERT_EQ(fAlerts.size(), 1u);
    EXPECT_EQ(fAlerts[0].title, "Kolvex");
    EXPECT_EQ(fAlerts[0].text, "Couldn't open data file.");
    EXPECT_EQ(fAlerts[0].buttons, std::vector<std::string>{"OK"});
    EXPECT_EQ(fAlerts[0].type, B_STOP_ALERT);
    // rfind with position 0 matches only at the start of the text. The reason after the path
    // differs from case to case, so it is left unchecked.
    EXPECT_EQ(capture.Take().rfind("DB ERROR: " + path + ": ", 0), 0u);

    // Statements on it log an error, give nothing, and do not crash.
    EXPECT_FALSE(db.exec("DELETE FROM clients"));
    // Bound values do not reach the log here: with no open database the text is logged with its
    // question mark.
    EXPECT_FALSE(db.exec("UPDATE clients SET firma=?", {"x"}));
    dbResult r = db.fetch_row("SELECT ile FROM dni");
    EXPECT_FALSE(r.IsValid());
    EXPECT_EQ(db.num_rows(), 0);
    EXPECT_EQ(db.insert_id(), 0);
    EXPECT_EQ(capture.Take(), "SQL Exec Query: DELETE FROM clients\n"
                              "DB ERROR: database is not open\n"
                              "SQL Exec Query: UPDATE clients SET firma=?\n"
                              "DB ERROR: database is not open\n"
                              "SQL fetch_row Query: SELECT ile FROM dni\n"
                              "DB ERROR: database is not open\n");

    // Opening again (another owner) alerts again; the file is never made or changed.
    dbSQL again;
    EXPECT_EQ(fAlerts.size(), 2u);
    // The file must exist exactly when the case made one, so "Missing" also proves that opening
    // does not create it.
    EXPECT_EQ(std::filesystem::exists(path), static_cast<bool>(GetParam().make));
    EXPECT_EQ(ReadFile(path), before);
    // Side files would betray an attempt to write, even with the main file's bytes unchanged.
    EXPECT_FALSE(std::filesystem::exists(path + "-journal"));
    EXPECT_FALSE(std::filesystem::exists(path + "-wal"));
}

// The cases fail at different points. SQLite itself takes an empty file for a database without
// tables, and the two Lacks cases are well-formed databases, so refusing those takes a look at the
// tables.
INSTANTIATE_TEST_SUITE_P(
    Files, DbSqlBadFile,
    ::testing::Values(
        BadFile{"Missing", nullptr},
        BadFile{"NotADatabase", [](const std::string& p) { WriteText(p, "FAKTURA VAT\n1;2;3\n"); }},
        BadFile{"Empty", [](const std::string& p) { WriteText(p, ""); }},
        BadFile{"LacksDocumentLines",
                [](const std::string& p) { MakeWithout(p, "documents_zamowienie"); }},
        BadFile{"LacksVatRates", [](const std::string& p) { MakeWithout(p, "StawkiVat"); }},
        BadFile{"Folder", [](const std::string& p) { std::filesystem::create_directory(p); }}),
    [](const ::testing::TestParamInfo<BadFile>& param) { return param.param.name; });

TEST_F(DbSql, OpeningAGivenPathNeverAlertsAndSaysWhy)
{
    const std::string missing = fFolder.File("none.db");
    // Read-write mode is tried as well, since it must not create the missing file either.
    for (dbSQL::Mode mode : {dbSQL::kReadWrite, dbSQL::kReadOnly}) {
        StdoutCapture quiet;
        dbSQL db(missing, mode);
        EXPECT_FALSE(db.IsOpen());
        // LastError carries the path and SQLite's own message. With an explicit path this is how
        // the caller learns of the failure, as no alert is raised.
        EXPECT_EQ(db.LastError(), missing + ": unable to open database file");
    }
    EXPECT_TRUE(fAlerts.empty());
    EXPECT_FALSE(std::filesystem::exists(missing));
}

TEST_F(DbSql, ReopeningReplacesTheConnection)
{
    StdoutCapture quiet;
    dbSQL db(fFolder.File("none.db"), dbSQL::kReadWrite);
    ASSERT_FALSE(db.IsOpen());
    // open() works on an object whose first open failed, and a success clears the earlier error.
    EXPECT_TRUE(db.open(fDataFile, dbSQL::kReadWrite));
    EXPECT_EQ(db.LastError(), "");
    EXPECT_EQ(db.fetch_row("SELECT id FROM dni").Rows(), 5);
    db.close();
    EXPECT_FALSE(db.IsOpen());
    // After close() a query fails with an invalid result, and the object itself stays usable.
    EXPECT_FALSE(db.fetch_row("SELECT id FROM dni").IsValid());
}

// What the end-of-work backup asks: was anything written since it started?
TEST_F(DbSql, WriteCountCountsCommittedWritesOnly)
{
    StdoutCapture quiet;
    dbSQL db(fDataFile, dbSQL::kReadWrite);
    dbSQL reader(fDataFile, dbSQL::kReadOnly);
    // An action and how far it must move the write count. The steps run in order on the same
    // tables, so the bound update finds the row inserted before it.
    struct Step {
        const char* what;
        std::function<void()> run;
        uint64_t more;
    };
    const Step steps[] = {
        {"a query", [&] { db.fetch_row("SELECT * FROM clients"); }, 0},
        {"one insert", [&] { db.exec("INSERT INTO clients (firma) VALUES ('A')"); }, 1},
        {"a bound update", [&] { db.exec("UPDATE clients SET firma=?", {std::string("B")}); }, 1},
        {"a transaction of two", [&] {
             // Two inserts inside one transaction raise the count by 1, not 2: what counts is the
             // commit.
             db.begin();
             db.exec("INSERT INTO clients (firma) VALUES ('C')");
             db.exec("INSERT INTO clients (firma) VALUES ('D')");
             db.commit();
         }, 1},
        {"a rolled-back transaction", [&] {
             db.begin();
             db.exec("INSERT INTO clients (firma) VALUES ('E')");
             db.rollback();
         }, 0},
        {"a failing insert", [&] { db.exec("INSERT INTO nothing VALUES (1)"); }, 0},
        {"a refused write on a read-only connection",
         [&] { reader.exec("DELETE FROM clients"); }, 0},
    };
    for (const Step& step : steps) {
        // The count belongs to the class, not to a connection, so earlier writes in the same
        // process may have raised it. Only the difference is compared.
        const uint64_t before = dbSQL::WriteCount();
        step.run();
        EXPECT_EQ(dbSQL::WriteCount() - before, step.more) << step.what;
    }
}

TEST_F(DbSql, ADataFileMarkedReadOnlyIsOpenedSo)
{
    StdoutCapture quiet;
    // The mark is static and is read when a connection opens. It is cleared right after the
    // constructor so that it cannot leak into later opens; db stays read-only all the same.
    dbSQL::SetDataFileReadOnly(true);
    dbSQL db;
    dbSQL::SetDataFileReadOnly(false);
    ASSERT_TRUE(db.IsOpen());
    EXPECT_EQ(db.fetch_row("SELECT ile FROM dni WHERE id=1").Text(1, 0), "7");
    EXPECT_FALSE(db.exec("UPDATE config SET tel='x' WHERE id=1"));
    EXPECT_EQ(db.LastError(), "attempt to write a readonly database");
    // Opened again once the mark is gone, it writes.
    EXPECT_TRUE(db.open());
    EXPECT_TRUE(db.exec("UPDATE config SET tel='x' WHERE id=1"));
}

TEST_F(DbSql, CloseAllClosesEveryConnectionAndTheEngineRemovesItsWal)
{
    StdoutCapture quiet;
    dbSQL first;
    dbSQL second(fDataFile, dbSQL::kReadWrite);
    ASSERT_TRUE(first.exec("INSERT INTO clients (firma) VALUES ('Łąka')"));
    // Confirms that the log is there while connections are open; otherwise its absence after
    // CloseAll would prove nothing.
    ASSERT_TRUE(std::filesystem::exists(fDataFile + "-wal"));
    dbSQL::CloseAll();
    EXPECT_FALSE(first.IsOpen());
    EXPECT_FALSE(second.IsOpen());
    // SQLite copies the log into the main file and removes the -wal and -shm files when the last
    // connection closes. One connection left open would keep them on disk.
    EXPECT_FALSE(std::filesystem::exists(fDataFile + "-wal"));
    EXPECT_FALSE(std::filesystem::exists(fDataFile + "-shm"));
    // Read through a fresh connection, the row shows that the data reached the main file before
    // the log was removed.
    dbSQL check(fDataFile, dbSQL::kReadOnly);
    EXPECT_EQ(check.fetch_row("SELECT firma FROM clients").Text(1, 0), "Łąka");
}

} // namespace
