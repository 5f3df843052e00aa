/*
 * Wraps one SQLite connection: it opens an existing data file, runs statements and keeps the last
 * error and result size. Statements with bound values go through PrepareBound() and Step(), plain
 * queries through FetchTable(), and each run ends in Finish(), which sets the error and writes the
 * log. The recursive fLock serialises use of a connection, while the separate fHandleLock lets
 * Interrupt() reach a running query. Read-write connections also ask DataFileGate before changing
 * anything, and all instances are listed so that CloseAll() can close them.
 */
#include "store/dbSQL.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <set>
#include <sys/stat.h>

#include "platform/interface/BAlert.h"
#include "platform/storage/BEntry.h"
#include "platform/storage/BPath.h"
#include "store/DataFileGate.h"
#include "store/EngineMessage.h"
#include "store/dbLog.h"
#include "store/dbResultBuilder.h"
#include "store/dbStatement.h"

namespace {

// The log lines "SQL Exec Query: %s\n", "SQL fetch_row Query: %s\n", "DB ERROR: %s\n".
const char* const kExecLog = "SQL Exec Query: ";
const char* const kFetchLog = "SQL fetch_row Query: ";
const char* const kErrorLog = "DB ERROR: ";
const char* const kNotOpen = "database is not open";

// The tables a data file must hold to count as one.
const char* const kTables[] = {"config",  "StawkiVat", "JednostkiMiary", "dni",
                               "clients", "products",  "documents",      "documents_zamowienie"};

std::mutex sOverrideLock;
std::string sDataFileOverride;
std::atomic<bool> sDataFileReadOnly{false};
std::atomic<uint64_t> sWriteCount{0};

// Every instance, for CloseAll(). Never destroyed: CloseAll may run from exit().
std::mutex& InstancesLock()
{
    static auto* lock = new std::mutex;
    return *lock;
}

std::vector<dbSQL*>& Instances()
{
    static auto* instances = new std::vector<dbSQL*>;
    return *instances;
}

// Called by the engine for every transaction that wrote, as it commits.
int CountCommit(void*)
{
    // Counts transactions, not rows: a hundred inserts in one transaction add 1. A nonzero return
    // would turn the commit into a rollback.
    sWriteCount++;
    return 0; // let it commit
}

// Asks the data file's gate before any statement that would change the file is prepared.
int AuthorizeWrite(void*, int action, const char*, const char* value, const char*, const char*)
{
    bool writes = false;
    switch (action) {
    case SQLITE_INSERT:
    case SQLITE_UPDATE:
    case SQLITE_DELETE:
    case SQLITE_ALTER_TABLE:
    case SQLITE_REINDEX:
    case SQLITE_ANALYZE:
    case SQLITE_CREATE_VTABLE:
    case SQLITE_DROP_VTABLE:
        writes = true;
        break;
    case SQLITE_PRAGMA:
        writes = value != nullptr; // "PRAGMA name = value" may set something in the file
        break;
    default:
        // The codes from CREATE INDEX to DROP VIEW make or drop objects.
        writes = action >= SQLITE_CREATE_INDEX && action <= SQLITE_DROP_VIEW;
        break;
    }
    // SQLITE_DENY makes the prepare fail with SQLITE_AUTH, which Finish() looks for. BEGIN and
    // SELECT are not among the writes, so a transaction can start and be refused only at its first
    // change.
    return !writes || DataFileGate::MayWrite() ? SQLITE_OK : SQLITE_DENY;
}

// Whether closing the data file may fold its WAL into it, as the last connection's close
// does: not into a file the check refused, nor before the check's verdict when the WAL holds
// anything (the frames of a session that ended without closing). An empty WAL folds to
// nothing and goes away.
bool MayFoldLog(sqlite3* handle)
{
    const DataFileGate::State gate = DataFileGate::Current();
    if (gate == DataFileGate::kOpen)
        return true;
    if (gate == DataFileGate::kRefused)
        return false;
    const char* file = sqlite3_db_filename(handle, "main");
    struct stat info;
    // A failing stat is taken to mean that there is no WAL file.
    return file != nullptr && (stat((std::string(file) + "-wal").c_str(), &info) != 0 || info.st_size == 0);
}

// The engine ignores case in table names, so both sides are lowered before comparing. The cast
// matters: tolower is undefined for negative char values.
std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Empty when `db` holds every table, else why not.
std::string CheckTables(sqlite3* db)
{
    // Also the first real read of the file: opening is lazy, so a file that is no database is
    // found out here.
    dbStatement statement;
    const char* sql = "SELECT name FROM sqlite_master WHERE type='table'";
    int rc = statement.Prepare(db, sql, -1, nullptr);
    std::set<std::string> present;
    // rc is set back to SQLITE_OK after each row to keep the loop going. It ends as SQLITE_DONE
    // after a full read; a failed prepare or step leaves another code and yields the engine's
    // message.
    while (rc == SQLITE_OK && (rc = sqlite3_step(statement.Handle())) == SQLITE_ROW) {
        const unsigned char* name = sqlite3_column_text(statement.Handle(), 0);
        if (name != nullptr)
            present.insert(Lower(reinterpret_cast<const char*>(name)));
        rc = SQLITE_OK;
    }
    if (rc != SQLITE_DONE)
        return sqlite3_errmsg(db);
    for (const char* table : kTables) {
        if (present.count(Lower(table)) == 0)
            return std::string("no such table: ") + table;
    }
    return std::string();
}

} // namespace

// A failed open does not throw: the object exists, IsOpen() is false and later statements fail
// with kNotOpen.
dbSQL::dbSQL()
{
    Register();
    open();
}

dbSQL::dbSQL(const std::string& path, Mode mode)
{
    Register();
    open(path, mode);
}

// The timeout is set before opening, so it already covers the table check when another connection
// holds the file.
dbSQL::dbSQL(const std::string& path, Mode mode, int busyMilliseconds) : fBusyMs(busyMilliseconds)
{
    Register();
    open(path, mode);
}

dbSQL::~dbSQL()
{
    // Closing comes first and lets go of fLock before the list is locked. CloseAll() takes the
    // list lock and then fLock, so holding them here in the opposite order could deadlock.
    close();
    std::lock_guard<std::mutex> lock(InstancesLock());
    auto& all = Instances();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void dbSQL::Register()
{
    std::lock_guard<std::mutex> lock(InstancesLock());
    Instances().push_back(this);
}

// Instances stay listed and may be opened again. Each close waits for a call still running on that
// connection.
void dbSQL::CloseAll()
{
    std::lock_guard<std::mutex> lock(InstancesLock());
    for (dbSQL* instance : Instances())
        instance->close();
}

// Applies to later calls of open() without a path; connections already open and those given a mode
// explicitly keep theirs.
void dbSQL::SetDataFileReadOnly(bool readOnly)
{
    sDataFileReadOnly = readOnly;
}

bool dbSQL::DataFileReadOnly()
{
    return sDataFileReadOnly;
}

// Covers every read-write connection of the process, so two equal readings mean none of them
// committed a write in between.
uint64_t dbSQL::WriteCount()
{
    return sWriteCount;
}

// An empty path brings back the default location.
void dbSQL::SetDataFileForTests(const std::string& path)
{
    std::lock_guard<std::mutex> lock(sOverrideLock);
    sDataFileOverride = path;
}

std::string dbSQL::DataFilePath()
{
    {
        std::lock_guard<std::mutex> lock(sOverrideLock);
        if (!sDataFileOverride.empty())
            return sDataFileOverride;
    }
    // A program at /opt/app/prog gets /opt/app/data/data.db. Any failing step gives an empty path,
    // which OpenLocked() reports as an error.
    BEntry executable, folder;
    BPath path;
    if (executable.SetToExecutable() != B_OK || executable.GetParent(&folder) != B_OK
        || folder.GetPath(&path) != B_OK || path.Append("data/data.db") != B_OK)
        return std::string();
    return path.Path();
}

bool dbSQL::open()
{
    bool opened;
    {
        std::lock_guard<std::recursive_mutex> lock(fLock);
        opened = OpenLocked(DataFilePath(), sDataFileReadOnly ? kReadOnly : kReadWrite);
    }
    // Outside the lock: the alert runs a nested event loop.
    if (!opened) {
        (new BAlert("Kolvex", "Couldn't open data file.", "OK", nullptr, nullptr, 0,
                    B_STOP_ALERT))
            ->Go();
    }
    return opened;
}

bool dbSQL::open(const std::string& path, Mode mode)
{
    std::lock_guard<std::recursive_mutex> lock(fLock);
    return OpenLocked(path, mode);
}

bool dbSQL::OpenLocked(const std::string& path, Mode mode)
{
    // Opening again replaces the connection: the old one is closed even if the new path then
    // fails.
    CloseLocked();
    fLastError.clear();
    if (path.empty())
        return FailOpen("unable to find the folder of the program");
    // Never SQLITE_OPEN_CREATE: a missing file stays missing.
    int flags = (mode == kReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE)
        | SQLITE_OPEN_NOMUTEX;
    // A failed open usually still gives a handle, which carries the message and has to be closed;
    // it is null only when memory ran out, and closing null does nothing.
    sqlite3* handle = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &handle, flags, nullptr);
    if (rc == SQLITE_OK && fBusyMs > 0)
        sqlite3_busy_timeout(handle, fBusyMs);
    std::string problem;
    if (rc != SQLITE_OK)
        problem = handle ? sqlite3_errmsg(handle) : sqlite3_errstr(rc);
    else
        problem = CheckTables(handle);
    // The message was copied into problem, since closing the handle frees the engine's own text.
    if (!problem.empty()) {
        sqlite3_close(handle);
        return FailOpen(path + ": " + problem);
    }
    // Set only after the table check. A read-only connection needs neither hook, as the engine
    // itself refuses its writes.
    if (mode == kReadWrite) {
        sqlite3_commit_hook(handle, CountCommit, nullptr);
        sqlite3_set_authorizer(handle, AuthorizeWrite, nullptr);
    }
    {
        std::lock_guard<std::mutex> lock(fHandleLock);
        fHandle = handle;
    }
    // Compared as text. Only a connection marked here consults MayFoldLog() when it closes.
    fDataFile = path == DataFilePath();
    return true;
}

void dbSQL::close()
{
    std::lock_guard<std::recursive_mutex> lock(fLock);
    CloseLocked();
}

void dbSQL::CloseLocked()
{
    // Kept statements go first; every other is finalized before its call returns.
    fCache.Clear();
    // Without this the last connection's close would checkpoint the WAL into the file; with it the
    // frames stay in the -wal file.
    if (fHandle != nullptr && fDataFile && !MayFoldLog(fHandle))
        sqlite3_db_config(fHandle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    std::lock_guard<std::mutex> lock(fHandleLock);
    // Closing a null handle is harmless, so close() may be called repeatedly.
    sqlite3_close(fHandle);
    fHandle = nullptr;
}

void dbSQL::SetBusyTimeout(int milliseconds)
{
    std::lock_guard<std::recursive_mutex> lock(fLock);
    // Remembered as well as applied, so a later open uses it too.
    fBusyMs = milliseconds;
    if (fHandle != nullptr)
        sqlite3_busy_timeout(fHandle, milliseconds);
}

// Must not take fLock: the running query holds it until it ends, so the interrupt would arrive too
// late. fHandleLock is enough to keep CloseLocked() from freeing the handle meanwhile.
void dbSQL::Interrupt()
{
    std::lock_guard<std::mutex> lock(fHandleLock);
    if (fHandle != nullptr)
        sqlite3_interrupt(fHandle);
}

bool dbSQL::IsOpen() const
{
    std::lock_guard<std::recursive_mutex> lock(fLock);
    return fHandle != nullptr;
}

bool dbSQL::exec(const std::string& statement)
{
    std::lock_guard<std::recursive_mutex> lock(fLock);
    return ExecLocked(statement);
}

// The text may hold several statements. The engine stops at the first that fails, and the effects
// of the earlier ones remain unless the caller has a transaction to roll back.
bool dbSQL::ExecLocked(const std::string& statement)
{
    std::string error;
    char* text = nullptr;
    if (fHandle == nullptr)
        error = kNotOpen;
    else if (sqlite3_exec(fHandle, statement.c_str(), nullptr, nullptr, &text) != SQLITE_OK)
        error = text ? text : sqlite3_errmsg(fHandle);
    sqlite3_free(text);
    Finish(kExecLog, statement, std::move(error));
    return fLastError.empty();
}

bool dbSQL::exec(const std::string& statement, const std::vector<dbValue>& values)
{
    std::lock_guard<std::recursive_mutex> lock(fLock);
    // A null from the sink means go on; rows the statement returns are passed over, and num_rows()
    // keeps its earlier value.
    return RunBound(kExecLog, statement, values, [](sqlite3_stmt*) { return nullptr; }, false);
}

dbResult dbSQL::fetch_row(const std::string& statement)
{
    std::lock_guard<std::recursive_mutex> lock(fLock);
    return FetchTable(statement, nullptr);
}

dbResult dbSQL::fetch_row(const std::string& statement, const std::vector<dbValue>& values)
{
    std::lock_guard<std::recursive_mutex> lock(fLock);
    return FetchTable(statement, &values);
}

bool dbSQL::fetch_each(const std::string& statement, const RowReader& row)
{
    return fetch_each(statement, {}, row);
}

bool dbSQL::fetch_each(const std::string& statement, const std::vector<dbValue>& values,
                       const RowReader& row)
{
    std::lock_guard<std::recursive_mutex> lock(fLock);
    // The reader runs with fLock held, so other threads wait for the whole query, while the same
    // thread may call this object again because the lock is recursive.
    return RunBound(kFetchLog, statement, values, [&row](sqlite3_stmt* stepped) {
        row(dbRow(stepped));
        return nullptr;
    }, true);
}

// The whole result of `statement` (with `values` bound when given; without values the text
// may hold several statements, whose rows make one table, as the engine's get_table does).
dbResult dbSQL::FetchTable(const std::string& statement, const std::vector<dbValue>* values)
{
    fRows = fColumns = 0;
    dbResult result;
    dbResultBuilder builder;
    std::string logged = statement;
    std::string error;
    dbStatementCache::Lease lease;
    // Stays kOne for bound values, because PrepareBound() turns the other shapes into errors.
    // Plain text that holds no statement or several goes to FetchSeveral().
    dbStatementCache::Shape shape = dbStatementCache::kOne;
    if (values != nullptr) {
        error = PrepareBound(statement, *values, &lease, &logged);
    } else if (fHandle == nullptr) {
        error = kNotOpen;
    } else if (fCache.Acquire(fHandle, statement, &lease, &shape) != SQLITE_OK) {
        error = sqlite3_errmsg(fHandle);
    }
    if (error.empty() && shape != dbStatementCache::kOne)
        error = FetchSeveral(statement, &result);
    else if (error.empty())
        error = ReadTable(lease.Handle(), &builder);
    if (error.empty() && shape == dbStatementCache::kOne)
        result = builder.Finish();
    // Rows read before a failure are dropped, so the caller never gets part of a table as if it
    // were whole.
    if (!error.empty())
        result = dbResult();
    fRows = result.Rows();
    fColumns = result.Columns();
    Finish(kFetchLog, logged, std::move(error));
    return result;
}

// Returns "" when the statement is ready to step, else the reason. The lease belongs to the caller
// and must last until the stepping is done.
std::string dbSQL::PrepareBound(const std::string& statement, const std::vector<dbValue>& values,
                                dbStatementCache::Lease* lease, std::string* logged)
{
    if (fHandle == nullptr)
        return kNotOpen;
    dbStatementCache::Shape shape;
    if (fCache.Acquire(fHandle, statement, lease, &shape) != SQLITE_OK)
        return sqlite3_errmsg(fHandle);
    if (shape == dbStatementCache::kNone)
        return "no statement to run";
    if (shape == dbStatementCache::kSeveral)
        return "only one statement can take bound values";
    if (dbStatement::Bind(lease->Handle(), values) != SQLITE_OK)
        return "the values do not match the statement's parameters";
    // The log then shows the statement with its values filled in, in place of the question marks.
    if (!values.empty())
        *logged = dbStatement::Expanded(lease->Handle());
    return std::string();
}

// Runs one statement with `values` bound, handing each row to `sink`; records the counts
// when `counted`.
bool dbSQL::RunBound(const char* logPrefix, const std::string& statement,
                     const std::vector<dbValue>& values, const RowSink& sink, bool counted)
{
    if (counted)
        fRows = fColumns = 0;
    dbStatementCache::Lease lease;
    std::string logged = statement;
    std::string error = PrepareBound(statement, values, &lease, &logged);
    int32 rows = 0;
    if (error.empty()) {
        error = Step(lease.Handle(), [&rows, &sink](sqlite3_stmt* stepped) {
            rows++;
            return sink(stepped);
        });
    }
    // Only a full run records the counts; after a failed one they stay at the 0 set above, even if
    // some rows reached the sink.
    if (counted && error.empty()) {
        fRows = rows;
        fColumns = sqlite3_column_count(lease.Handle());
    }
    Finish(logPrefix, logged, std::move(error));
    return fLastError.empty();
}

// Every statement of the text runs, uncached; their rows make one table.
std::string dbSQL::FetchSeveral(const std::string& statement, dbResult* result)
{
    dbResultBuilder builder;
    const char* next = statement.c_str();
    // Prepare moves next past the statement it took. Trailing blanks or a comment give a null
    // handle and are skipped. A failure returns at once, but statements already run have taken
    // effect.
    while (*next != '\0') {
        dbStatement prepared;
        if (prepared.Prepare(fHandle, next, -1, &next) != SQLITE_OK)
            return sqlite3_errmsg(fHandle);
        if (prepared.Handle() == nullptr)
            continue;
        std::string error = Step(prepared.Handle(), [&builder](sqlite3_stmt* row) {
            if (!builder.Header(row))
                return "the statements give rows of different widths";
            return builder.AddRow(row) ? nullptr : "result too large";
        });
        if (!error.empty())
            return error;
        // Gives a SELECT without rows its column names. An INSERT has no columns, so in "INSERT
        // ...; SELECT a, b ..." the header still comes from the SELECT.
        if (!builder.HasHeader())
            builder.Header(prepared.Handle());
    }
    *result = builder.Finish();
    return std::string();
}

std::string dbSQL::ReadTable(sqlite3_stmt* statement, dbResultBuilder* builder)
{
    // Taken before stepping, so a query that finds nothing still returns its column names.
    builder->Header(statement);
    return Step(statement, [builder](sqlite3_stmt* row) {
        return builder->AddRow(row) ? nullptr : "result too large";
    });
}

std::string dbSQL::Step(sqlite3_stmt* statement, const RowSink& sink)
{
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        // The sink's text stops the run and becomes the error; the remaining rows are not read.
        if (const char* problem = sink(statement))
            return problem;
    }
    return rc == SQLITE_DONE ? std::string() : sqlite3_errmsg(sqlite3_db_handle(statement));
}

// The rowid of the connection's latest insert, 0 when closed or none was made. Read it before
// anything else inserts; the lock is not held between exec() and this call.
int64 dbSQL::insert_id()
{
    std::lock_guard<std::recursive_mutex> lock(fLock);
    return fHandle ? static_cast<int64>(sqlite3_last_insert_rowid(fHandle)) : 0;
}

// Counts the rows of the latest INSERT, UPDATE or DELETE; a SELECT in between does not reset it.
int32 dbSQL::changes()
{
    std::lock_guard<std::recursive_mutex> lock(fLock);
    return fHandle ? static_cast<int32>(sqlite3_changes(fHandle)) : 0;
}

int32 dbSQL::num_rows() const
{
    std::lock_guard<std::recursive_mutex> lock(fLock);
    return fRows;
}

int32 dbSQL::num_columns() const
{
    std::lock_guard<std::recursive_mutex> lock(fLock);
    return fColumns;
}

std::string dbSQL::UserError() const
{
    std::lock_guard<std::recursive_mutex> lock(fLock);
    return EngineMessage::Polish(fLastCode, fLastError);
}

std::string dbSQL::LastError() const
{
    std::lock_guard<std::recursive_mutex> lock(fLock);
    return fLastError;
}

// Transactions do not nest: a second begin() before commit() or rollback() fails.
bool dbSQL::begin()
{
    // IMMEDIATE takes the write lock now, so a busy file fails before anything is written.
    return exec("BEGIN IMMEDIATE");
}

// A COMMIT that fails because the file is busy leaves the transaction open, so the caller still
// has to retry it or roll back.
bool dbSQL::commit()
{
    return exec("COMMIT");
}

bool dbSQL::rollback()
{
    return exec("ROLLBACK");
}

// No handle is left to ask for a code, so SQLITE_CANTOPEN is set by hand for UserError().
bool dbSQL::FailOpen(const std::string& reason)
{
    fLastError = reason;
    fLastCode = SQLITE_CANTOPEN;
    dbLog::Write(kErrorLog, fLastError.c_str());
    return false;
}

// A successful ROLLBACK would clear the error in Finish(), and the caller would lose the reason
// the transaction failed. The lock is held throughout so no other thread sees the state in
// between.
void dbSQL::RollbackKeepingError()
{
    std::lock_guard<std::recursive_mutex> lock(fLock);
    std::string error = fLastError;
    const int code = fLastCode;
    ExecLocked("ROLLBACK");
    fLastError = error;
    fLastCode = code;
}

void dbSQL::Finish(const char* logPrefix, const std::string& logged, std::string error)
{
    // Read before anything else uses the handle, as the engine keeps only its latest code. With no
    // handle the code is SQLITE_OK, though the error text still marks the failure.
    fLastCode = error.empty() || fHandle == nullptr ? SQLITE_OK : sqlite3_extended_errcode(fHandle);
    // A write the gate refused is one into a file found damaged: said so, and why.
    if (fLastCode == SQLITE_AUTH && DataFileGate::Current() == DataFileGate::kRefused) {
        error = DataFileGate::RefusalText();
        fLastCode = SQLITE_CORRUPT;
    }
    // An empty text is how success is recorded: the exec calls return fLastError.empty().
    fLastError = std::move(error);
    dbLog::Write(logPrefix, logged.c_str());
    if (!fLastError.empty())
        dbLog::Write(kErrorLog, fLastError.c_str());
}
