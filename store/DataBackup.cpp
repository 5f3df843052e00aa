#include "store/DataBackup.h"

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "store/dbSQL.h"

namespace {

const char* const kPrefix = "data-";
const char* const kSuffix = ".db";

bool IsBackupName(const std::string& name)
{
    // data-YYYY-MM-DD.db
    if (name.size() != 18 || name.compare(0, 5, kPrefix) != 0 || name.compare(15, 3, kSuffix) != 0)
        return false;
    for (size_t i = 5; i < 15; i++) {
        bool dash = i == 9 || i == 12;
        if (dash ? name[i] != '-' : (name[i] < '0' || name[i] > '9'))
            return false;
    }
    return true;
}

bool Exists(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

} // namespace

std::string DataBackup::FolderFor(const std::string& dataFile)
{
    size_t slash = dataFile.rfind('/');
    std::string folder = slash == std::string::npos ? "." : dataFile.substr(0, slash);
    return folder + "/backup";
}

bool DataBackup::RunOncePerDay(const std::string& dataFile, const std::string& today,
                               std::string* error)
{
    if (!IsBackupName(kPrefix + today + kSuffix)) {
        *error = "bad date for the backup name: " + today;
        return false;
    }
    // Only a file the program would open as its data file is copied: beside a missing,
    // foreign or incomplete file neither a backup folder nor a copy is made.
    if (!Exists(dataFile) || !dbSQL(dataFile, dbSQL::kReadWrite).IsOpen()) {
        *error = "no data file to back up: " + dataFile;
        return false;
    }
    std::string folder = FolderFor(dataFile);
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        *error = "cannot create " + folder + ": " + std::strerror(errno);
        return false;
    }
    std::string target = folder + "/" + kPrefix + today + kSuffix;
    if (Exists(target))
        return true;
    if (!Copy(dataFile, target, error))
        return false;
    Prune(folder);
    return true;
}

bool DataBackup::Copy(const std::string& from, const std::string& to, std::string* error)
{
    // Written under a temporary name and renamed, so a copy that exists is whole.
    std::string partial = to + ".part";
    std::remove(partial.c_str());
    sqlite3* source = nullptr;
    sqlite3* copy = nullptr;
    bool ok = sqlite3_open_v2(from.c_str(), &source, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
              sqlite3_open_v2(partial.c_str(), &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                              nullptr) == SQLITE_OK;
    if (ok) {
        sqlite3_busy_timeout(source, 2000);
        sqlite3_backup* backup = sqlite3_backup_init(copy, "main", source, "main");
        ok = backup != nullptr;
        if (ok) {
            int rc = sqlite3_backup_step(backup, -1);
            ok = rc == SQLITE_DONE;
            sqlite3_backup_finish(backup);
        }
        // The copy stands alone: one file, no WAL beside it.
        ok = ok && sqlite3_exec(copy, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    if (!ok)
        *error = std::string("backup of ") + from + " failed: " +
                 (copy ? sqlite3_errmsg(copy) : source ? sqlite3_errmsg(source) : "cannot open");
    sqlite3_close(copy);
    sqlite3_close(source);
    if (ok && std::rename(partial.c_str(), to.c_str()) != 0) {
        *error = "cannot rename " + partial + ": " + std::strerror(errno);
        ok = false;
    }
    if (!ok)
        std::remove(partial.c_str());
    return ok;
}

void DataBackup::Prune(const std::string& folder)
{
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return;
    std::vector<std::string> names;
    while (dirent* entry = readdir(dir))
        if (IsBackupName(entry->d_name))
            names.push_back(entry->d_name);
    closedir(dir);
    // Names sort by date; the oldest go first.
    std::sort(names.begin(), names.end());
    for (size_t i = 0; i + kKeep < names.size(); i++)
        std::remove((folder + "/" + names[i]).c_str());
}
