// Statements run again from the connection's cache, and queries read row by row.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "DataFileFixture.h"
#include "StdoutCapture.h"
#include "store/dbSQL.h"

namespace {

using DbSqlRows = DataFileFixture;
using Cells = std::vector<std::optional<std::string>>;

// Runs SQL on a connection of its own, as another program would.
void ExecElsewhere(const std::string& path, const std::string& sql)
{
    // The file is opened without SQLITE_OPEN_CREATE, so a wrong path fails here instead of making
    // a new database. A failed ASSERT leaves only this helper; the calling test goes on.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    char* error = nullptr;
    // No transaction is opened here, so each statement commits by itself and is visible to other
    // connections as soon as the call returns. The error text is set only on failure, and
    // sqlite3_free accepts null.
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
        << (error ? error : "") << sql;
    sqlite3_free(error);
    sqlite3_close(db);
}

// The first row's cells as fetch_each hands them over.
Cells EachRow(dbSQL& db, const std::string& sql, const std::vector<dbValue>& values = {})
{
    // Cells are appended to one flat list, so index 0 is the first column of the first row handed
    // over. A query that finds nothing gives an empty list, which a caller must not index.
    Cells cells;
    db.fetch_each(sql, values, [&cells](const dbRow& row) {
        for (int32 column = 0; column < row.Columns(); column++) {
            // A NULL cell arrives as a null pointer. It is kept as nullopt, so that it stays
            // distinct from an empty string.
            const char* text = row.Cell(column);
            cells.push_back(text ? std::optional<std::string>(text) : std::nullopt);
        }
    });
    return cells;
}

// One way of reading firma from the first client. The name is also spliced into an SQL literal as
// the next value written, so it must not hold a quote.
struct ReadForm {
    const char* name;
    std::function<std::string(dbSQL&)> read;
};

// Each form runs the same SQL text twice, with another connection changing the row in between. The
// second run must give the new value, not what the first run saw.
TEST_F(DbSqlRows, AStatementRunAgainReadsWhatWasWrittenMeanwhileAndHoldsNoReadOfTheFile)
{
    const ReadForm forms[] = {
        {"fetch_row", [](dbSQL& db) { return db.fetch_row("SELECT firma FROM clients").Text(1, 0); }},
        {"bound",
         [](dbSQL& db) { return db.fetch_row("SELECT firma FROM clients WHERE id=?", {1}).Text(1, 0); }},
        {"fetch_each", [](dbSQL& db) { return EachRow(db, "SELECT firma FROM clients")[0].value(); }},
    };
    // The row goes in before the connection under test exists. Each form reads its first result
    // without checking for an empty one, so this row has to be there.
    ExecElsewhere(fDataFile, "INSERT INTO clients (id, firma) VALUES (1, 'Przed')");
    dbSQL db;
    // Reads with the log out of the way (a failure is reported outside it).
    auto read = [&db](const ReadForm& form) {
        StdoutCapture quiet;
        return form.read(db);
    };
    for (const ReadForm& form : forms) {
        // Puts the old value back, since the previous form left its own behind: after "fetch_row"
        // the row holds 'Po fetch_row', and "bound" would otherwise start from that.
        ExecElsewhere(fDataFile, "UPDATE clients SET firma='Przed' WHERE id=1");
        EXPECT_EQ(read(form), "Przed") << form.name;
        ExecElsewhere(fDataFile, std::string("UPDATE clients SET firma='Po ") + form.name + "'");
        EXPECT_EQ(read(form), std::string("Po ") + form.name) << form.name;
    }
    // A statement kept for later is not in the middle of a read: a checkpoint that waits for
    // every reader to finish goes through.
    sqlite3* other = nullptr;
    // The checkpoint comes from a separate connection while db is still open with the statements
    // it has run, so a read left unfinished there would get in its way.
    ASSERT_EQ(sqlite3_open_v2(fDataFile.c_str(), &other, SQLITE_OPEN_READWRITE, nullptr),
              SQLITE_OK);
    // Opening does not read the file yet; this query does, so the connection has found the
    // write-ahead log before it is asked to checkpoint it.
    ASSERT_EQ(sqlite3_exec(other, "SELECT count(*) FROM clients", nullptr, nullptr, nullptr),
              SQLITE_OK);
    int log = -1, copied = -1;
    // TRUNCATE needs every reader off the log and then cuts it to nothing. This connection sets no
    // busy timeout, so a lingering read would give SQLITE_BUSY at once. A log of 0 frames is the
    // success value; the starting -1 cannot be mistaken for it.
    EXPECT_EQ(sqlite3_wal_checkpoint_v2(other, nullptr, SQLITE_CHECKPOINT_TRUNCATE, &log, &copied),
              SQLITE_OK);
    EXPECT_EQ(log, 0);
    sqlite3_close(other);
}

// The text "SELECT ?" stays the same throughout while the values change, so a binding left over
// from one run would show up in the next.
TEST_F(DbSqlRows, ValuesBoundToOneRunAreGoneInTheNext)
{
    StdoutCapture capture;
    dbSQL db;
    EXPECT_EQ(db.fetch_row("SELECT ?", {"pierwszy"}).Text(1, 0), "pierwszy");
    // A bound null still gives one row, whose only cell is a null pointer. That differs from a
    // result with no rows.
    dbResult none = db.fetch_row("SELECT ?", {nullptr});
    ASSERT_EQ(none.Rows(), 1);
    EXPECT_EQ(none.Cell(1, 0), nullptr);
    // With no value for its one parameter the statement is refused. It neither reuses 'pierwszy'
    // nor falls back to NULL.
    EXPECT_FALSE(db.fetch_row("SELECT ?", {}).IsValid());
    EXPECT_EQ(db.LastError(), "the values do not match the statement's parameters");
    EXPECT_EQ(EachRow(db, "SELECT ?", {"drugi"}), (Cells{"drugi"}));
    // Values are written into the logged text once they fit the statement; the refused call shows
    // the bare question mark. fetch_each logs under the fetch_row label too.
    EXPECT_EQ(capture.Take(), "SQL fetch_row Query: SELECT 'pierwszy'\n"
                              "SQL fetch_row Query: SELECT NULL\n"
                              "SQL fetch_row Query: SELECT ?\n"
                              "DB ERROR: the values do not match the statement's parameters\n"
                              "SQL fetch_row Query: SELECT 'drugi'\n");
}

// The callback checks each row while it is current and copies its cells out; the counts and the
// log are looked at after the call has returned.
TEST_F(DbSqlRows, FetchEachHandsOverEveryRowCountsThemAndLogsOnceAfterTheLast)
{
    ExecElsewhere(fDataFile, "INSERT INTO clients (id, symbol, firma) VALUES "
                             "(1, 'A1', 'Alfa'), (2, NULL, 'Beta'), (3, 'C3', 'Gamma')");
    StdoutCapture capture;
    dbSQL db;
    Cells cells;
    int32 rows = 0;
    EXPECT_TRUE(db.fetch_each("SELECT symbol, firma FROM clients ORDER BY id",
                              [&](const dbRow& row) {
                                  rows++;
                                  EXPECT_EQ(row.Columns(), 2);
                                  EXPECT_EQ(row.Cell(2), nullptr); // no such column
                                  EXPECT_EQ(row.Text(0), row.Cell(0) ? row.Cell(0) : "");
                                  for (int32 column = 0; column < 2; column++) {
                                      const char* text = row.Cell(column);
                                      cells.push_back(text ? std::optional<std::string>(text)
                                                           : std::nullopt);
                                  }
                              }));
    EXPECT_EQ(rows, 3);
    // Cells come row by row, two to a row: index 2 is the NULL symbol of client 2 and index 3 is
    // its firma, 'Beta'.
    EXPECT_EQ(cells, (Cells{"A1", "Alfa", std::nullopt, "Beta", "C3", "Gamma"}));
    EXPECT_EQ(db.num_rows(), 3);
    EXPECT_EQ(db.num_columns(), 2);
    EXPECT_EQ(capture.Take(),
              "SQL fetch_row Query: SELECT symbol, firma FROM clients ORDER BY id\n");

    rows = 0;
    // Neither failing query reaches the callback, and both counts drop to 0 from the 3 rows and 2
    // columns of the query before.
    EXPECT_FALSE(db.fetch_each("SELECT x FROM nope", [&](const dbRow&) { rows++; }));
    // fetch_each takes a single statement even when no values are passed, so it gives the same
    // message as a bound call would.
    EXPECT_FALSE(db.fetch_each("SELECT 1; SELECT 2", [&](const dbRow&) { rows++; }));
    EXPECT_EQ(rows, 0);
    EXPECT_EQ(db.num_rows(), 0);
    EXPECT_EQ(db.num_columns(), 0);
    EXPECT_EQ(capture.Take(), "SQL fetch_row Query: SELECT x FROM nope\n"
                              "DB ERROR: no such table: nope\n"
                              "SQL fetch_row Query: SELECT 1; SELECT 2\n"
                              "DB ERROR: only one statement can take bound values\n");
}

// Running a query inside its own callback must not rewind or end the outer read: each client has
// to turn up exactly once.
TEST_F(DbSqlRows, AReaderRunsStatementsOnTheSameConnectionEvenTheOneItIsReading)
{
    ExecElsewhere(fDataFile, "INSERT INTO clients (id, firma) VALUES (1, 'Alfa'), (2, 'Beta')");
    StdoutCapture capture;
    dbSQL db;
    const std::string outer = "SELECT firma FROM clients ORDER BY id";
    std::vector<std::string> seen;
    EXPECT_TRUE(db.fetch_each(outer, [&](const dbRow& row) {
        // The name is copied before the inner queries run, so the string built below does not
        // depend on the row after them.
        const std::string firma = row.Text(0);
        dbResult again = db.fetch_row(outer);
        dbResult days = db.fetch_row("SELECT ile FROM dni WHERE id=2");
        seen.push_back(firma + ":" + std::to_string(again.Rows()) + ":" + days.Text(1, 0));
    }));
    // Each entry is the outer firma, the row count of the inner run of the same query, and ile
    // from dni row 2. "Alfa:2:14" means that the inner run saw both clients while the outer one
    // was still on the first.
    EXPECT_EQ(seen, (std::vector<std::string>{"Alfa:2:14", "Beta:2:14"}));
    // The reader's statements are logged as they run, the query it reads once it is done.
    EXPECT_EQ(capture.Take(), "SQL fetch_row Query: " + outer + "\n" +
                                  "SQL fetch_row Query: SELECT ile FROM dni WHERE id=2\n" +
                                  "SQL fetch_row Query: " + outer + "\n" +
                                  "SQL fetch_row Query: SELECT ile FROM dni WHERE id=2\n" +
                                  "SQL fetch_row Query: " + outer + "\n");
    // The inner queries set the counts as well, but once fetch_each returns they describe the
    // outer query again.
    EXPECT_EQ(db.num_rows(), 2);
}

} // namespace
