#include "store/dbSQL.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <set>

#include "platform/interface/BAlert.h"
#include "platform/storage/BEntry.h"
#include "platform/storage/BPath.h"
#include "store/dbResultBuilder.h"
#include "store/dbStatement.h"

namespace {

const char* const kExecLog = "SQL Exec Query: %s\n";
const char* const kFetchLog = "SQL fetch_row Query: %s\n";
const char* const kErrorLog = "DB ERROR: %s\n";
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
    sWriteCount++;
    return 0; // let it commit
}

std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool OnlyBlanks(const char* text)
{
    for (; *text != '\0'; text++) {
        if (!std::isspace(static_cast<unsigned char>(*text)) && *text != ';')
            return false;
    }
    return true;
}

// Empty when `db` holds every table, else why not.
std::string CheckTables(sqlite3* db)
{
    dbStatement statement;
    const char* sql = "SELECT name FROM sqlite_master WHERE type='table'";
    int rc = statement.Prepare(db, sql, -1, nullptr);
    std::set<std::string> present;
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

dbSQL::~dbSQL()
{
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

void dbSQL::CloseAll()
{
    std::lock_guard<std::mutex> lock(InstancesLock());
    for (dbSQL* instance : Instances())
        instance->close();
}

void dbSQL::SetDataFileReadOnly(bool readOnly)
{
    sDataFileReadOnly = readOnly;
}

bool dbSQL::DataFileReadOnly()
{
    return sDataFileReadOnly;
}

uint64_t dbSQL::WriteCount()
{
    return sWriteCount;
}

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
        std::lock_guard<std::mutex> lock(fLock);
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
    std::lock_guard<std::mutex> lock(fLock);
    return OpenLocked(path, mode);
}

bool dbSQL::OpenLocked(const std::string& path, Mode mode)
{
    CloseLocked();
    fLastError.clear();
    if (path.empty())
        return FailOpen("unable to find the folder of the program");
    // Never SQLITE_OPEN_CREATE: a missing file stays missing.
    int flags = (mode == kReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE)
        | SQLITE_OPEN_NOMUTEX;
    sqlite3* handle = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &handle, flags, nullptr);
    std::string problem;
    if (rc != SQLITE_OK)
        problem = handle ? sqlite3_errmsg(handle) : sqlite3_errstr(rc);
    else
        problem = CheckTables(handle);
    if (!problem.empty()) {
        sqlite3_close(handle);
        return FailOpen(path + ": " + problem);
    }
    if (mode == kReadWrite)
        sqlite3_commit_hook(handle, CountCommit, nullptr);
    fHandle = handle;
    return true;
}

void dbSQL::close()
{
    std::lock_guard<std::mutex> lock(fLock);
    CloseLocked();
}

void dbSQL::CloseLocked()
{
    // Every statement is finalized before its call returns, so this cannot be busy.
    sqlite3_close(fHandle);
    fHandle = nullptr;
}

void dbSQL::SetBusyTimeout(int milliseconds)
{
    std::lock_guard<std::mutex> lock(fLock);
    if (fHandle != nullptr)
        sqlite3_busy_timeout(fHandle, milliseconds);
}

bool dbSQL::IsOpen() const
{
    std::lock_guard<std::mutex> lock(fLock);
    return fHandle != nullptr;
}

bool dbSQL::exec(const std::string& statement)
{
    std::lock_guard<std::mutex> lock(fLock);
    return ExecLocked(statement);
}

bool dbSQL::ExecLocked(const std::string& statement)
{
    fLastError.clear();
    char* error = nullptr;
    if (fHandle == nullptr)
        fLastError = kNotOpen;
    else if (sqlite3_exec(fHandle, statement.c_str(), nullptr, nullptr, &error) != SQLITE_OK)
        fLastError = error ? error : sqlite3_errmsg(fHandle);
    sqlite3_free(error);
    Log(kExecLog, statement.c_str());
    if (!fLastError.empty())
        Log(kErrorLog, fLastError.c_str());
    return fLastError.empty();
}

bool dbSQL::exec(const std::string& statement, const std::vector<dbValue>& values)
{
    std::lock_guard<std::mutex> lock(fLock);
    return RunBound(kExecLog, statement, values, nullptr);
}

dbResult dbSQL::fetch_row(const std::string& statement)
{
    std::lock_guard<std::mutex> lock(fLock);
    dbResult result = FetchLocked(statement);
    Log(kFetchLog, statement.c_str());
    if (!fLastError.empty())
        Log(kErrorLog, fLastError.c_str());
    return result;
}

dbResult dbSQL::FetchLocked(const std::string& statement)
{
    fLastError.clear();
    fRows = fColumns = 0;
    if (fHandle == nullptr) {
        fLastError = kNotOpen;
        return dbResult();
    }
    // Every statement of the text runs; their rows make one table, as the engine's
    // get_table does.
    dbResultBuilder builder;
    const char* next = statement.c_str();
    while (*next != '\0') {
        dbStatement prepared;
        int rc = prepared.Prepare(fHandle, next, -1, &next);
        if (rc != SQLITE_OK) {
            fLastError = sqlite3_errmsg(fHandle);
            return dbResult();
        }
        if (prepared.Handle() == nullptr)
            continue;
        while ((rc = sqlite3_step(prepared.Handle())) == SQLITE_ROW) {
            if (!builder.Header(prepared.Handle())) {
                fLastError = "the statements give rows of different widths";
                return dbResult();
            }
            if (!builder.AddRow(prepared.Handle())) {
                fLastError = "result too large";
                return dbResult();
            }
        }
        if (rc != SQLITE_DONE) {
            fLastError = sqlite3_errmsg(fHandle);
            return dbResult();
        }
        if (!builder.HasHeader())
            builder.Header(prepared.Handle());
    }
    dbResult result = builder.Finish();
    fRows = result.Rows();
    fColumns = result.Columns();
    return result;
}

dbResult dbSQL::fetch_row(const std::string& statement, const std::vector<dbValue>& values)
{
    std::lock_guard<std::mutex> lock(fLock);
    dbResult result;
    RunBound(kFetchLog, statement, values, &result);
    return result;
}

// Runs one statement with bound values; fills `result` (when given) with its rows.
bool dbSQL::RunBound(const char* logFormat, const std::string& statement,
                     const std::vector<dbValue>& values, dbResult* result)
{
    fLastError.clear();
    if (result != nullptr)
        fRows = fColumns = 0;
    dbStatement prepared;
    std::string logged = statement;
    if (fHandle == nullptr) {
        fLastError = kNotOpen;
    } else {
        const char* tail = nullptr;
        int rc = prepared.Prepare(fHandle, statement.c_str(), -1, &tail);
        if (rc != SQLITE_OK)
            fLastError = sqlite3_errmsg(fHandle);
        else if (prepared.Handle() == nullptr)
            fLastError = "no statement to run";
        else if (!OnlyBlanks(tail))
            fLastError = "only one statement can take bound values";
        else if (prepared.Bind(values) != SQLITE_OK)
            fLastError = "the values do not match the statement's parameters";
        else
            logged = prepared.Expanded();
    }
    if (fLastError.empty()) {
        dbResultBuilder builder;
        builder.Header(prepared.Handle());
        int rc;
        while ((rc = sqlite3_step(prepared.Handle())) == SQLITE_ROW) {
            if (result != nullptr && !builder.AddRow(prepared.Handle())) {
                fLastError = "result too large";
                break;
            }
        }
        if (fLastError.empty() && rc != SQLITE_DONE)
            fLastError = sqlite3_errmsg(fHandle);
        if (fLastError.empty() && result != nullptr) {
            *result = builder.Finish();
            fRows = result->Rows();
            fColumns = result->Columns();
        }
    }
    Log(logFormat, logged.c_str());
    if (!fLastError.empty())
        Log(kErrorLog, fLastError.c_str());
    return fLastError.empty();
}

int64 dbSQL::insert_id()
{
    std::lock_guard<std::mutex> lock(fLock);
    return fHandle ? static_cast<int64>(sqlite3_last_insert_rowid(fHandle)) : 0;
}

int32 dbSQL::changes()
{
    std::lock_guard<std::mutex> lock(fLock);
    return fHandle ? static_cast<int32>(sqlite3_changes(fHandle)) : 0;
}

int32 dbSQL::num_rows() const
{
    std::lock_guard<std::mutex> lock(fLock);
    return fRows;
}

int32 dbSQL::num_columns() const
{
    std::lock_guard<std::mutex> lock(fLock);
    return fColumns;
}

std::string dbSQL::LastError() const
{
    std::lock_guard<std::mutex> lock(fLock);
    return fLastError;
}

bool dbSQL::begin()
{
    // IMMEDIATE takes the write lock now, so a busy file fails before anything is written.
    return exec("BEGIN IMMEDIATE");
}

bool dbSQL::commit()
{
    return exec("COMMIT");
}

bool dbSQL::rollback()
{
    return exec("ROLLBACK");
}

bool dbSQL::FailOpen(const std::string& reason)
{
    fLastError = reason;
    Log(kErrorLog, fLastError.c_str());
    return false;
}

void dbSQL::RollbackKeepingError()
{
    std::lock_guard<std::mutex> lock(fLock);
    std::string error = fLastError;
    ExecLocked("ROLLBACK");
    fLastError = error;
}

void dbSQL::Log(const char* format, const char* text)
{
    // Buffered: no flush per line, the stream flushes itself.
    fprintf(stdout, format, text);
}
