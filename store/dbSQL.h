#pragma once
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/app/SupportDefs.h"
#include "store/dbResult.h"
#include "store/dbRow.h"
#include "store/dbStatementCache.h"
#include "store/dbValue.h"

struct sqlite3;
struct sqlite3_stmt;
class dbResultBuilder;

// One connection to the data file. Every statement is logged to standard output after it
// has run ("SQL Exec Query: %s\n" or "SQL fetch_row Query: %s\n", statement with bound values
// filled in), followed by "DB ERROR: %s\n" when the engine reported an error (dbLog: buffered).
// Statements of one instance run one at a time, from any thread; a statement run again is
// taken from the connection's cache of prepared statements, reset and bound anew.
//
// Read-write connections ask DataFileGate before preparing a statement that would write: such
// a statement waits while the file's check runs and fails once the check has failed.
//
// Opening never creates a file. A file that is missing, is not a database or lacks one of
// the eight tables counts as not opened; statements on an instance that is not open log
// the statement and an error, return no table and counts of 0.
//
// Typical uses:
//   dbSQL db;                                       // the data file, alert on failure
//   dbSQL db(path, dbSQL::kReadOnly);               // any file, no alert (tools)
//   if (!db.IsOpen()) fprintf(stderr, "%s\n", db.LastError().c_str());
//   dbResult r = db.fetch_row("SELECT nazwa FROM clients WHERE firma=?", {firma});
//   for (int32 row = 1; row <= r.Rows(); row++) use(r.Text(row, 0));
//
// Values are stored as texts: write computed amounts as text (quoted or bound), since an
// unquoted 0.00 in a statement is stored as "0.0".
class dbSQL {
public:
    enum Mode { kReadWrite, kReadOnly };

    // Opens the data file beside the executable (open()); shows the alert on failure.
    dbSQL();
    // Opens `path` in `mode` (open(path, mode)); no alert, see LastError() on failure.
    dbSQL(const std::string& path, Mode mode);
    // As above, waiting up to busyMilliseconds for another connection's lock, from the
    // opening's own reading of the tables on (SetBusyTimeout).
    dbSQL(const std::string& path, Mode mode, int busyMilliseconds);
    // Closes the connection.
    ~dbSQL();

    dbSQL(const dbSQL&) = delete;
    dbSQL& operator=(const dbSQL&) = delete;

    // Opens "data/data.db" in the folder of the executable, read-write (read-only while
    // DataFileReadOnly()), never creating it.
    // On failure shows the modal alert "Couldn't open data file." (title "Kolvex", "OK"),
    // logs the reason and returns false. Closes any connection held before.
    bool open();
    // Opens `path` read-write or read-only with the same checks, without an alert: on
    // failure logs the reason, keeps it in LastError() and returns false.
    bool open(const std::string& path, Mode mode);
    // Closes the connection; the instance is then not open. Harmless when not open.
    void close();
    // True while a connection is open.
    bool IsOpen() const;
    // How long a statement waits for another connection's write lock before it fails
    // with "database is locked" (0: it fails at once, as every connection does unless
    // told). For a worker's connection, so a window's short write never fails it. Kept
    // for the next open() of this instance too.
    void SetBusyTimeout(int milliseconds);
    // Stops the statement under way on this connection with the error "interrupted" (a
    // long check, at the end of the program); from any thread, harmless when none runs.
    void Interrupt();

    // Runs the statement text exactly as given (nothing in it is expanded; it may hold
    // several statements). Returns true when the engine reported no error.
    bool exec(const std::string& statement);
    // Runs one statement with `values` bound to its "?" parameters, in order.
    bool exec(const std::string& statement, const std::vector<dbValue>& values);

    // Runs the statement text and returns its whole result; records the counts. A failing
    // statement returns an invalid result and sets both counts to 0.
    dbResult fetch_row(const std::string& statement);
    // As above, with `values` bound to the statement's "?" parameters, in order.
    dbResult fetch_row(const std::string& statement, const std::vector<dbValue>& values);

    // Runs one query and hands each result row to `row` as it is read, instead of keeping
    // the whole table: a list fills itself without holding the result. Logged and counted
    // as fetch_row, once the last row was read. `row` may run statements on this
    // connection (they run inside the query's read of the file). False when the query
    // failed; rows read before a failure were handed over.
    using RowReader = std::function<void(const dbRow& row)>;
    bool fetch_each(const std::string& statement, const RowReader& row);
    bool fetch_each(const std::string& statement, const std::vector<dbValue>& values,
                    const RowReader& row);

    // Row id the latest successful INSERT on this connection gave its new row (0 if none);
    // 64-bit like every row id.
    int64 insert_id();
    // Rows the latest INSERT, UPDATE or DELETE on this connection changed (0 if none).
    int32 changes();
    // Number of data rows of the last fetched result.
    int32 num_rows() const;
    // Number of columns of the last fetched result.
    int32 num_columns() const;

    // Error text of the latest statement or opening; empty when it succeeded. It stays
    // readable until the next statement starts (it is logged only once).
    std::string LastError() const;
    // The same, as the user is told it: a Polish sentence with the engine's text below
    // (EngineMessage). Every alert that shows an engine error shows this.
    std::string UserError() const;

    // Transactions for all-or-nothing saving (logged as statements). Each returns whether
    // the engine accepted it. Prefer dbTransaction, which rolls back unless committed.
    bool begin();
    bool commit();
    bool rollback();

    // Test seam: while set to a non-empty path, open() uses that file instead of the one
    // beside the executable. The shipped program never calls it.
    static void SetDataFileForTests(const std::string& path);
    // The file open() uses: the test override, or the folder of the executable +
    // "data/data.db".
    static std::string DataFilePath();

    // While set, open() opens the data file read-only: a file found damaged is never
    // written to (every write is refused by the engine). Connections already open keep
    // their mode; open() again to change it.
    static void SetDataFileReadOnly(bool readOnly);
    static bool DataFileReadOnly();
    // Transactions committed with a write on any read-write connection of this process
    // since it started: whether there is work that no backup holds yet.
    static uint64_t WriteCount();
    // Closes every connection of the process that is open, so that the engine
    // checkpoints and removes its -wal and -shm files (for an end that does not
    // destroy the windows).
    static void CloseAll();

private:
    friend class dbTransaction;

    // Takes each stepped row; returns an error text to stop, or null to go on.
    using RowSink = std::function<const char*(sqlite3_stmt* statement)>;

    // Rolls back, leaving LastError() as it was: the error the caller will show is the
    // one that made it roll back.
    void RollbackKeepingError();
    bool OpenLocked(const std::string& path, Mode mode);
    void CloseLocked();
    bool ExecLocked(const std::string& statement);
    // The statement of `statement` with `values` bound, ready to step; the error text
    // otherwise. `logged` becomes the statement with the values filled in.
    std::string PrepareBound(const std::string& statement, const std::vector<dbValue>& values,
                             dbStatementCache::Lease* lease, std::string* logged);
    bool RunBound(const char* logPrefix, const std::string& statement,
                  const std::vector<dbValue>& values, const RowSink& sink, bool counted);
    dbResult FetchTable(const std::string& statement, const std::vector<dbValue>* values);
    std::string FetchSeveral(const std::string& statement, dbResult* result);
    static std::string ReadTable(sqlite3_stmt* statement, dbResultBuilder* builder);
    static std::string Step(sqlite3_stmt* statement, const RowSink& sink);
    bool FailOpen(const std::string& reason);
    // Keeps `error` as the last error and logs the statement, then the error if any.
    void Finish(const char* logPrefix, const std::string& logged, std::string error);
    void Register();

    int32 fColumns = 0;
    int32 fRows = 0;
    int fBusyMs = 0;
    sqlite3* fHandle = nullptr;
    bool fDataFile = false; // the program's data file (not a copy or another file)
    std::string fLastError;
    int fLastCode = 0; // the engine's extended result code of fLastError
    dbStatementCache fCache;
    // Recursive: a fetch_each reader may run statements on the same connection.
    mutable std::recursive_mutex fLock;
    // Held while the handle opens or closes, so Interrupt (from another thread, while a
    // statement holds fLock) never reaches a closed connection.
    std::mutex fHandleLock;
};
