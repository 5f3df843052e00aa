#include "store/DataMigration.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "store/DataBackup.h"
#include "store/RawSql.h"
#include "store/dbSQL.h"
#include "store/migrations/MigrationSteps.h"

namespace {

bool Exec(sqlite3* db, const std::string& sql, std::string* error)
{
    return RawSql::Exec(db, sql, error);
}

// Why the file's version cannot be worked with: no program writes a negative one.
std::string VersionProblem(sqlite3* db, const std::string& what, int version)
{
    // Read again because Version() gives -1 both for a failed read and for a stored -1; only a
    // read that succeeds here tells the two apart.
    sqlite3_stmt* statement = nullptr;
    int stored = 0;
    bool read = sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &statement, nullptr) == SQLITE_OK &&
                sqlite3_step(statement) == SQLITE_ROW;
    if (read)
        stored = sqlite3_column_int(statement, 0);
    sqlite3_finalize(statement);
    if (read && stored < 0)
        return what + " ma nieprawidłowy numer wersji danych (PRAGMA user_version = " + std::to_string(stored) +
               "); żaden Kolvex takiego nie zapisuje, więc niczego w nim nie zmieniono";
    return what + ": nie można odczytać wersji danych (" + std::to_string(version) + ", " + sqlite3_errmsg(db) + ")";
}

} // namespace

int DataMigration::Latest()
{
    // Relies on the list being non-empty and in ascending order, so that its last step carries the
    // highest version.
    return MigrationSteps().back().version;
}

int DataMigration::Version(sqlite3* db)
{
    sqlite3_stmt* statement = nullptr;
    int version = -1;
    if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
        version = sqlite3_column_int(statement, 0);
    sqlite3_finalize(statement);
    return version;
}

bool DataMigration::Apply(sqlite3* db, std::string* error)
{
    // IMMEDIATE: a second program migrating at the same time waits, then finds it done.
    if (!Exec(db, "BEGIN IMMEDIATE", error))
        return false;
    // Read only once the write lock is held; a number read earlier could be out of date and make
    // finished steps run again.
    int version = Version(db);
    bool ok = version >= 0;
    if (!ok)
        *error = VersionProblem(db, "plik danych", version);
    for (const MigrationStep& step : MigrationSteps()) {
        // A file at version 2 skips steps 1 and 2 and runs 4. After a failure the remaining steps
        // are passed over, so the first error text stays.
        if (!ok || version >= step.version)
            continue;
        ok = Exec(db, step.sql(), error);
        if (!ok)
            *error = std::string(step.what) + ": " + *error;
    }
    // The number lives in the database file, so it is committed or rolled back together with the
    // steps. A file newer than Latest() keeps its own number.
    if (ok && version < Latest())
        ok = Exec(db, "PRAGMA user_version = " + std::to_string(Latest()), error);
    if (ok)
        ok = Exec(db, "COMMIT", error);
    if (!ok) {
        // Takes the rollback's own error text, so that the cause already in `error` is not
        // overwritten.
        std::string ignored;
        Exec(db, "ROLLBACK", &ignored);
    }
    return ok;
}

bool DataMigration::Run(const std::string& dataFile, const std::string& today, std::string* error)
{
    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2(dataFile.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
    if (!ok)
        *error = dataFile + ": nie można otworzyć pliku (" + (db ? sqlite3_errmsg(db) : "cannot open") + ")";
    if (ok) {
        sqlite3_busy_timeout(db, 5000);
        // This first look spares an up-to-date file the backup and the write lock; Apply() reads
        // the version again under its lock.
        int version = Version(db);
        ok = version >= 0;
        if (!ok)
            *error = VersionProblem(db, dataFile, version);
        else if (version < Latest())
            ok = DataBackup::RunOncePerDay(dataFile, today, error) && Apply(db, error);
    }
    // A failed open can still leave a handle that must be released, and closing a null one does
    // nothing.
    sqlite3_close(db);
    return ok;
}

bool DataMigration::Pending(const std::string& dataFile)
{
    sqlite3* db = nullptr;
    int version = -1;
    if (sqlite3_open_v2(dataFile.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
        version = Version(db);
    sqlite3_close(db);
    // Unreadable or foreign versions too: the update says what is wrong with them.
    return version < Latest();
}

std::string DataMigration::RunAtStartup(const std::string& dataFile, const std::string& today)
{
    // A missing file is said by the connections; a damaged one is never written to.
    struct stat info;
    if (stat(dataFile.c_str(), &info) != 0 || dbSQL::DataFileReadOnly())
        return std::string();
    std::string error;
    if (Run(dataFile, today, &error))
        return std::string();
    std::fprintf(stderr, "Nie udało się uzupełnić pliku danych: %s\n", error.c_str());
    return error;
}
