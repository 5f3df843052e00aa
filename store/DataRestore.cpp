#include "store/DataRestore.h"

#include <sqlite3.h>

#include <cstdio>

#include "store/DataBackup.h"
#include "store/DataMigration.h"
#include "store/EngineMessage.h"
#include "store/ReceivedRegister.h"
#include "store/SenderLock.h"

namespace {
// Other connections of the program may be reading for a moment.
constexpr int kBusyMs = 5000;

// The copy's user_version; false when it is one no program writes.
bool CopyVersion(const std::string& copy, int* version, std::string* error)
{
    sqlite3* db = nullptr;
    *version = -1;
    if (sqlite3_open_v2(copy.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
        *version = DataMigration::Version(db);
    sqlite3_close(db);
    if (*version >= 0)
        return true;
    *error = "Kopia ma nieprawidłowy numer wersji danych (PRAGMA user_version = " + std::to_string(*version) +
             "); żaden Kolvex takiej nie zapisuje, więc jej nie przywrócono.";
    return false;
}

bool CheckCopy(const std::string& copy, std::string* error)
{
    std::string problem;
    switch (DataFileCheck::Check(copy, &problem)) {
    case DataFileCheck::kGood:
        return true;
    case DataFileCheck::kDamaged:
    case DataFileCheck::kStopped: // only a check that can be stopped says so
        *error = "Kopia jest uszkodzona (" + problem + "):\n" + copy;
        return false;
    case DataFileCheck::kNotOpened:
        break;
    }
    *error = "Kopia nie jest plikiem danych programu albo jej już nie ma:\n" + copy;
    return false;
}

} // namespace

const char* const DataRestore::kSending =
    "Trwa wysyłanie faktur do KSeF (z okna programu albo przez kolvex-ksef). Kopię można "
    "przywrócić, gdy wysyłanie się skończy: inaczej odpowiedź KSeF trafiłaby do danych, "
    "których już nie ma.";

bool DataRestore::Look(const std::string& dataFile, const std::string& copy, Preview* preview, std::string* error)
{
    if (!CheckCopy(copy, error) || !CopyVersion(copy, &preview->copyVersion, error))
        return false;
    preview->copy = DataFileCheck::Count(copy);
    preview->kept = RegisterCarry::Look(dataFile, copy);
    return true;
}

bool DataRestore::Restore(const std::string& dataFile, const std::string& copy,
                          const std::string& today, const std::string& time, Result* result,
                          std::string* error)
{
    int version = 0;
    if (!CheckCopy(copy, error) || !CopyVersion(copy, &version, error))
        return false;
    // Held until the restore is done: no sender starts meanwhile.
    SenderLock sending(dataFile);
    if (!sending.TryTake()) {
        *error = sending.Problem().empty() ? kSending : "Nie można założyć blokady wysyłania: " + sending.Problem();
        return false;
    }
    // A data file that is missing or not a database cannot be kept, and is refused.
    std::string keptAs;
    if (!DataBackup::SaveBeforeRestore(dataFile, today, time, &keptAs, error)) {
        *error = "Nie zapisano obecnych danych jako kopii „przed przywróceniem” (" + *error + ").";
        return false;
    }
    const std::string scratch = DataBackup::FolderFor(dataFile) + "/.przywracanie.db";
    const bool ok = MakeScratch(copy, dataFile, scratch, &result->kept, error) && CopyInto(scratch, dataFile, error);
    std::remove(scratch.c_str());
    std::remove((scratch + "-journal").c_str());
    if (!ok)
        return false;
    result->keptAs = keptAs;
    // The invoices received since the copy come back from the copy kept just now.
    std::string carry;
    if (!DataMigration::Run(dataFile, today, &carry) || !ReceivedRegister::CarryOver(dataFile, keptAs, &carry))
        result->receivedProblem = carry;
    result->restored = DataFileCheck::Count(dataFile);
    return true;
}

// The copy as it will be restored: brought up to the program's version, today's KSeF
// register carried in. The data file is only read.
bool DataRestore::MakeScratch(const std::string& copy, const std::string& dataFile, const std::string& scratch,
                              RegisterCarry::Kept* kept, std::string* error)
{
    std::remove(scratch.c_str());
    sqlite3* source = nullptr;
    sqlite3* target = nullptr;
    bool ok = sqlite3_open_v2(copy.c_str(), &source, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
              sqlite3_open_v2(scratch.c_str(), &target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) ==
                  SQLITE_OK;
    if (ok) {
        sqlite3_backup* backup = sqlite3_backup_init(target, "main", source, "main");
        ok = backup != nullptr && sqlite3_backup_step(backup, -1) == SQLITE_DONE;
        ok = sqlite3_backup_finish(backup) == SQLITE_OK && ok;
    }
    if (!ok)
        *error = "Nie można przygotować kopii do przywrócenia: " +
                 EngineMessage::Polish(sqlite3_extended_errcode(target ? target : source),
                                       sqlite3_errmsg(target ? target : source));
    sqlite3_close(source);
    // A copy from before the register gets it now, so that today's can come over.
    if (ok && !DataMigration::Apply(target, error)) {
        *error = "Nie można uzupełnić kopii o rejestr KSeF: " + *error;
        ok = false;
    }
    if (ok) {
        sqlite3_busy_timeout(target, kBusyMs);
        std::string problem;
        if (!RegisterCarry::Into(target, dataFile, kept, &problem)) {
            // A damaged file keeps what could not be read in its "przed" copy; a good one
            // is never restored without its register.
            ok = DataFileCheck::Check(dataFile) != DataFileCheck::kGood;
            kept->readable = false;
            *error = "Nie przeniesiono rejestru KSeF z obecnych danych (" + problem + "); niczego nie zmieniono.";
        }
    }
    sqlite3_close(target);
    return ok;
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
    if (!ok) {
        sqlite3* failed = target ? target : source;
        *error = "Nie przywrócono kopii do " + dataFile + ": " +
                 (failed ? EngineMessage::Polish(sqlite3_extended_errcode(failed), sqlite3_errmsg(failed))
                         : std::string("nie można otworzyć pliku"));
    }
    sqlite3_close(target);
    sqlite3_close(source);
    return ok;
}
