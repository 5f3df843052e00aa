#include "store/DataBackup.h"

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

namespace {

bool Exists(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

// A folder that already exists counts as success. Only the last level is created, readable by its
// owner alone, so the parent folder must exist.
bool EnsureFolder(const std::string& folder, std::string* error)
{
    if (mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST)
        return true;
    *error = "cannot create " + folder + ": " + std::strerror(errno);
    return false;
}

// Gives an empty text when the time cannot be converted.
std::string LocalTime(time_t when, const char* format)
{
    struct tm local;
    char text[32] = "";
    if (localtime_r(&when, &local) != nullptr)
        std::strftime(text, sizeof text, format, &local);
    return text;
}

// "HHMMSS" plus seconds, within the day (23:59:59 stays there).
std::string LaterTime(const std::string& time, int seconds)
{
    // "101559" plus 2 seconds is 36959 + 2 = 36961, which is written back as "101601".
    int total = std::atoi(time.substr(0, 2).c_str()) * 3600 +
                std::atoi(time.substr(2, 2).c_str()) * 60 + std::atoi(time.substr(4, 2).c_str());
    total = std::min(total + seconds, 24 * 3600 - 1);
    char text[16];
    std::snprintf(text, sizeof text, "%02d%02d%02d", total / 3600, total / 60 % 60, total % 60);
    return text;
}

} // namespace

std::string DataBackup::FolderFor(const std::string& dataFile)
{
    // A bare file name has no slash and means the current folder, so the result is "./backup";
    // "data/x.db" gives "data/backup".
    size_t slash = dataFile.rfind('/');
    std::string folder = slash == std::string::npos ? "." : dataFile.substr(0, slash);
    return folder + "/backup";
}

std::string DataBackup::TimeNow()
{
    return LocalTime(std::time(nullptr), "%H%M%S");
}

bool DataBackup::RunOncePerDay(const std::string& dataFile, const std::string& today,
                               std::string* error)
{
    const std::string name = BackupName::Make(BackupName::kDaily, today);
    // Make returns an empty name for a malformed date, so this is also the check of today.
    if (name.empty()) {
        *error = "bad date for the backup name: " + today;
        return false;
    }
    const std::string target = FolderFor(dataFile) + "/" + name;
    // The name alone proves the day's copy is done, because Copy gives a file its final name only
    // when it is complete. Later starts on the same day stop here without checking the data file.
    if (Exists(target))
        return true;
    return CheckedCopy(dataFile, today, target, error);
}

bool DataBackup::RunAtEnd(const std::string& dataFile, const std::string& today,
                          std::string* error)
{
    const std::string name = BackupName::Make(BackupName::kAtEnd, today);
    if (name.empty()) {
        *error = "bad date for the backup name: " + today;
        return false;
    }
    const std::string folder = FolderFor(dataFile);
    std::string target = folder + "/" + name;
    // The day's end copy is replaced only by later work of that day: a clock set back
    // (a copy dated after today, or this one written after now) gets a copy of its own.
    if (Exists(target) && ClockWentBack(folder, today, target)) {
        target.clear();
        for (int later = 0; later < 60 && (target.empty() || Exists(target)); later++)
            target = folder + "/" + BackupName::Make(BackupName::kAtEnd, today, LaterTime(TimeNow(), later));
        if (Exists(target)) {
            *error = "no free name for the end copy in " + folder;
            return false;
        }
    }
    return CheckedCopy(dataFile, today, target, error);
}

bool DataBackup::ClockWentBack(const std::string& folder, const std::string& today, const std::string& copy)
{
    struct stat info;
    if (stat(copy.c_str(), &info) == 0 && info.st_mtime > std::time(nullptr))
        return true;
    for (const Found& found : Scan(folder, today))
        if (found.name.date > today)
            return true;
    return false;
}

void DataBackup::RemoveLeftovers(const std::string& dataFile)
{
    const std::string folder = FolderFor(dataFile);
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return;
    std::vector<std::string> leftovers;
    while (dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        // What a copy that was killed half-way leaves: "<copy>.part" and the engine's
        // files beside it; and the scratch of a restore.
        for (const char* tail : {".part", ".part-journal", ".part-wal", ".part-shm"}) {
            const size_t at = name.size() >= std::strlen(tail) ? name.size() - std::strlen(tail) : std::string::npos;
            BackupName parsed;
            if (at != std::string::npos && name.compare(at, std::string::npos, tail) == 0 &&
                parsed.Parse(name.substr(0, at)))
                leftovers.push_back(folder + "/" + name);
        }
        if (name == ".przywracanie.db" || name == ".przywracanie.db-journal")
            leftovers.push_back(folder + "/" + name);
    }
    closedir(dir);
    for (const std::string& path : leftovers)
        std::remove(path.c_str());
}

bool DataBackup::SaveBeforeRestore(const std::string& dataFile, const std::string& today,
                                   const std::string& time, std::string* made,
                                   std::string* error)
{
    const std::string folder = FolderFor(dataFile);
    std::string target;
    // Two restores within one second each keep their own copy.
    for (int later = 0; later < 60 && (target.empty() || Exists(target)); later++) {
        const std::string name =
            BackupName::Make(BackupName::kBeforeRestore, today, LaterTime(time, later));
        if (name.empty()) {
            *error = "bad date or time for the backup name: " + today + " " + time;
            return false;
        }
        target = folder + "/" + name;
    }
    // Still taken after the loop, so no tried name was free. Close to midnight this comes sooner,
    // as LaterTime stops at 235959 and repeats that name. Going on would overwrite an earlier
    // copy.
    if (Exists(target)) {
        *error = "no free name for the copy in " + folder;
        return false;
    }
    // Tested before EnsureFolder, so a wrong path does not leave an empty backup folder behind.
    if (!Exists(dataFile)) {
        *error = "no data file to keep: " + dataFile;
        return false;
    }
    if (!EnsureFolder(folder, error) || !Copy(dataFile, target, error))
        return false;
    *made = target;
    // The source was not checked, so the copy may be damaged. Passing false makes Prune test it
    // before it can count as the newest good one.
    Prune(folder, today, target, false);
    return true;
}

// Copies dataFile only when it is good data, then prunes.
bool DataBackup::CheckedCopy(const std::string& dataFile, const std::string& today,
                             const std::string& target, std::string* error)
{
    // Beside a missing, foreign or incomplete file neither a folder nor a copy is
    // made; a damaged file would take the place of a good copy.
    std::string problem;
    switch (DataFileCheck::Check(dataFile, &problem)) {
    case DataFileCheck::kNotOpened:
        *error = "no data file to back up: " + dataFile;
        return false;
    case DataFileCheck::kDamaged:
    case DataFileCheck::kStopped:
        *error = "the data file is damaged, no copy made (" + problem + "): " + dataFile;
        return false;
    case DataFileCheck::kGood:
        break;
    }
    const std::string folder = FolderFor(dataFile);
    if (!EnsureFolder(folder, error) || !Copy(dataFile, target, error))
        return false;
    Prune(folder, today, target, true);
    return true;
}

bool DataBackup::RunOncePerDayWhileOpen(const std::string& dataFile, const std::string& today,
                                        const std::atomic<bool>* stop, std::string* error)
{
    const std::string name = BackupName::Make(BackupName::kDaily, today);
    if (name.empty()) {
        *error = "bad date for the backup name: " + today;
        return false;
    }
    const std::string folder = FolderFor(dataFile);
    const std::string target = folder + "/" + name;
    if (Exists(target))
        return true;
    if (!EnsureFolder(folder, error) || !Copy(dataFile, target, error, stop))
        return false;
    Prune(folder, today, target, true);
    return true;
}

// Pages copied in one step of a copy that can be stopped: a step holds the file's read for
// well under a second.
constexpr int kPagesPerStep = 4096;

// The copy in steps until done, stop is set or an error comes; SQLITE_DONE when whole.
static int CopySteps(sqlite3_backup* backup, const std::atomic<bool>* stop)
{
    if (stop == nullptr)
        return sqlite3_backup_step(backup, -1);
    int rc;
    do {
        if (stop->load())
            return SQLITE_INTERRUPT;
        rc = sqlite3_backup_step(backup, kPagesPerStep);
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
            sqlite3_sleep(10);
    } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
    return rc;
}

bool DataBackup::Copy(const std::string& from, const std::string& to, std::string* error,
                      const std::atomic<bool>* stop)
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
            int rc = CopySteps(backup, stop);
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
    // A copy made while the program writes is checked itself: only good data is kept.
    std::string problem;
    if (ok && stop != nullptr && DataFileCheck::Check(partial, &problem) != DataFileCheck::kGood) {
        *error = "the copy " + partial + " did not pass its check: " + problem;
        ok = false;
    }
    if (ok && std::rename(partial.c_str(), to.c_str()) != 0) {
        *error = "cannot rename " + partial + ": " + std::strerror(errno);
        ok = false;
    }
    if (!ok)
        std::remove(partial.c_str());
    return ok;
}

std::vector<DataBackup::Found> DataBackup::Scan(const std::string& folder,
                                                const std::string& today)
{
    std::vector<Found> found;
    DIR* dir = opendir(folder.c_str());
    // A folder that cannot be opened, such as one not made yet, counts as having no copies.
    if (!dir)
        return found;
    while (dirent* entry = readdir(dir)) {
        Found copy;
        struct stat info;
        copy.path = folder + "/" + entry->d_name;
        // Parse also drops "." and "..", and any ".part" file, since a valid name ends in ".db".
        // Foreign files are thus never listed or deleted.
        if (!copy.name.Parse(entry->d_name) || stat(copy.path.c_str(), &info) != 0 ||
            !S_ISREG(info.st_mode))
            continue;
        copy.modified = static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL +
                        info.st_mtim.tv_nsec;
        found.push_back(copy);
    }
    closedir(dir);
    // By the date in the name; a date after today was written by a clock that ran
    // ahead, so it counts as older than every other. Within a day by the time the copy
    // was made, and in one tick of the clock the day's first copy comes first.
    auto key = [&today](const Found& copy) {
        // Compared from left to right, and false sorts before true. If today is 2024-03-05, a copy
        // dated 2024-03-06 has false in front and comes before one from 2024-02-01. The dates
        // compare correctly as text because their width is fixed. The path comes last and settles
        // any remaining tie.
        return std::make_tuple(copy.name.date <= today, copy.name.date, copy.modified,
                               copy.name.kind, copy.path);
    };
    std::sort(found.begin(), found.end(),
              [&key](const Found& a, const Found& b) { return key(a) < key(b); });
    return found;
}

void DataBackup::Prune(const std::string& folder, const std::string& today,
                       const std::string& justMade, bool justMadeIsGood)
{
    const std::vector<Found> found = Scan(folder, today);
    std::string newestGood;
    // Goes from the newest copy back and stops at the first good one, so older files are not
    // checked without need.
    for (auto copy = found.rbegin(); copy != found.rend() && newestGood.empty(); ++copy) {
        if ((justMadeIsGood && copy->path == justMade) ||
            DataFileCheck::Check(copy->path) == DataFileCheck::kGood)
            newestGood = copy->path;
    }
    int days = 0;
    const Found* newerDay = nullptr;
    for (auto copy = found.rbegin(); copy != found.rend(); ++copy) {
        // Counts days, not files. Copies of one day stand next to each other after the sort, so a
        // new day begins where the date changes; three copies of one date add 1.
        if (newerDay == nullptr || newerDay->name.date != copy->name.date)
            days++;
        newerDay = &*copy;
        // With kKeep at 30, deletion starts at the 31st day from the newest. The two exceptions
        // matter when the clock was set back or when all recent copies are damaged.
        if (days > kKeep && copy->path != justMade && copy->path != newestGood)
            std::remove(copy->path.c_str());
    }
}

std::vector<DataBackup::Entry> DataBackup::List(const std::string& dataFile,
                                                const std::string& today)
{
    std::vector<Entry> entries;
    const std::vector<Found> found = Scan(FolderFor(dataFile), today);
    for (auto copy = found.rbegin(); copy != found.rend(); ++copy) {
        Entry entry;
        entry.path = copy->path;
        entry.name = copy->name;
        // modified is in nanoseconds, so it is divided down to whole seconds.
        entry.madeAt =
            LocalTime(static_cast<time_t>(copy->modified / 1000000000LL), "%Y-%m-%d %H:%M");
        entry.contents = DataFileCheck::Count(copy->path);
        entries.push_back(entry);
    }
    return entries;
}

std::string DataBackup::NewestGood(const std::string& dataFile, const std::string& today)
{
    const std::vector<Found> found = Scan(FolderFor(dataFile), today);
    for (auto copy = found.rbegin(); copy != found.rend(); ++copy) {
        // Returns at the first copy that passes, so the cost depends on how many newer ones are
        // damaged.
        if (DataFileCheck::Check(copy->path) == DataFileCheck::kGood)
            return copy->path;
    }
    return std::string();
}
