#include "store/DataFileMaker.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "SchemaText.h"
#include "store/DataMigration.h"

namespace {

// Owns a connection that is closed on every path.
class Connection {
public:
    ~Connection() { sqlite3_close(fHandle); }
    sqlite3** Address() { return &fHandle; }
    sqlite3* Handle() const { return fHandle; }
    void Close()
    {
        sqlite3_close(fHandle);
        fHandle = nullptr;
    }

private:
    sqlite3* fHandle = nullptr;
};

bool Fail(std::string* error, const std::string& text)
{
    if (error != nullptr)
        *error = text;
    return false;
}

// Runs `sql`; on failure puts the engine's text into `problem`.
bool Run(sqlite3* db, const char* sql, std::string* problem)
{
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK)
        return true;
    *problem = message ? message : sqlite3_errmsg(db);
    sqlite3_free(message);
    return false;
}

bool SetWal(sqlite3* db, std::string* problem)
{
    bool wal = false;
    char* message = nullptr;
    auto check = [](void* flag, int, char** values, char**) {
        *static_cast<bool*>(flag) = values[0] != nullptr && strcmp(values[0], "wal") == 0;
        return 0;
    };
    if (sqlite3_exec(db, "PRAGMA journal_mode=WAL", check, &wal, &message) != SQLITE_OK) {
        *problem = message ? message : sqlite3_errmsg(db);
        sqlite3_free(message);
        return false;
    }
    if (!wal)
        *problem = "the file system refuses WAL journal mode";
    return wal;
}

// Fills the empty database file at `path`.
bool Fill(const std::string& path, std::string* problem)
{
    Connection db;
    if (sqlite3_open_v2(path.c_str(), db.Address(), SQLITE_OPEN_READWRITE, nullptr)
        != SQLITE_OK) {
        *problem = db.Handle() ? sqlite3_errmsg(db.Handle()) : "out of memory";
        return false;
    }
    if (!SetWal(db.Handle(), problem) || !Run(db.Handle(), "BEGIN", problem))
        return false;
    if (!Run(db.Handle(), kSchemaText, problem) || !Run(db.Handle(), "COMMIT", problem))
        return false;
    // The program's own additions come the way they come to an existing file.
    if (!DataMigration::Apply(db.Handle(), problem))
        return false;
    // Closing the last connection folds the WAL back into the file.
    db.Close();
    return true;
}

void RemoveMadeFiles(const std::string& path)
{
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        unlink((path + suffix).c_str());
}

} // namespace

const char* DataFileMaker::Schema()
{
    return kSchemaText;
}

bool DataFileMaker::Create(const std::string& path, std::string* error)
{
    if (path.empty())
        return Fail(error, "no path given");
    // O_EXCL: the file is made here or not at all, so nothing existing is ever touched.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (errno == EEXIST)
            return Fail(error, path + " already exists; it is left as it is");
        return Fail(error, "cannot create " + path + ": " + strerror(errno));
    }
    ::close(fd);
    std::string problem;
    if (!Fill(path, &problem)) {
        RemoveMadeFiles(path);
        return Fail(error, "cannot write " + path + ": " + problem);
    }
    return true;
}
