#include "store/DataRestore.h"

#include <sqlite3.h>

#include "store/DataBackup.h"
#include "store/DataMigration.h"
#include "store/ReceivedRegister.h"

namespace {
// Other connections of the program may be reading for a moment.
constexpr int kBusyMs = 5000;
} // namespace

bool DataRestore::Restore(const std::string& dataFile, const std::string& copy,
                          const std::string& today, const std::string& time, Result* result,
                          std::string* error)
{
    std::string problem;
    if (DataFileCheck::Check(copy, &problem) != DataFileCheck::kGood) {
        *error = "the copy is damaged or not a data file (" + problem + "): " + copy;
        return false;
    }
    // A data file that is missing or not a database cannot be kept, and is refused.
    std::string keptAs;
    if (!DataBackup::SaveBeforeRestore(dataFile, today, time, &keptAs, error) ||
        !CopyInto(copy, dataFile, error))
        return false;
    result->keptAs = keptAs;
    // A copy older than the received invoices gets their tables first, as at a start.
    std::string carry;
    if (!DataMigration::Run(dataFile, today, &carry) || !ReceivedRegister::CarryOver(dataFile, keptAs, &carry))
        result->receivedProblem = carry;
    result->restored = DataFileCheck::Count(dataFile);
    return true;
}

bool DataRestore::CopyInto(const std::string& copy, const std::string& dataFile,
                           std::string* error)
{
    sqlite3* source = nullptr;
    sqlite3* target = nullptr;
    // Never created: the data file was just kept, so it is there.
    bool ok = sqlite3_open_v2(copy.c_str(), &source, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
              sqlite3_open_v2(dataFile.c_str(), &target, SQLITE_OPEN_READWRITE, nullptr) ==
                  SQLITE_OK;
    if (ok) {
        sqlite3_busy_timeout(target, kBusyMs);
        sqlite3_busy_timeout(source, kBusyMs);
        // One step for the whole copy: one write transaction, rolled back on failure.
        sqlite3_backup* backup = sqlite3_backup_init(target, "main", source, "main");
        ok = backup != nullptr && sqlite3_backup_step(backup, -1) == SQLITE_DONE;
        ok = sqlite3_backup_finish(backup) == SQLITE_OK && ok;
    }
    if (!ok)
        *error = std::string("restore into ") + dataFile + " failed: " +
                 (target   ? sqlite3_errmsg(target)
                  : source ? sqlite3_errmsg(source)
                           : "cannot open");
    sqlite3_close(target);
    sqlite3_close(source);
    return ok;
}
