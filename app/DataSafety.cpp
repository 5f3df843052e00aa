/*
 * Decides when the data file may be written to and when it is copied. A session goes through
 * AtStart, which checks and copies before returning, or through StartChecking, whose thread
 * reports back to Checked; AtEnd then copies the file again if there were writes since. The paths
 * share the running check and the write count at the last copy, and the entry points that end or
 * replace a check join its thread first.
 */
#include "app/DataSafety.h"

#include <cstdio>

#include "app/DataCheckRun.h"
#include "platform/app/BMessage.h"
#include "platform/interface/BAlert.h"
#include "store/DataBackup.h"
#include "store/DataFileCheck.h"
#include "store/DataFileGate.h"
#include "store/DateRules.h"
#include "store/DataMigration.h"
#include "store/dbSQL.h"

// A mark to compare with dbSQL::WriteCount(): with 12 here and 12 at the end AtEnd makes no copy,
// with 15 it does.
uint64_t DataSafety::sWritesAtLastCopy = 0;
// Never destroyed while its thread runs: StopChecking joins it first.
DataCheckRun* DataSafety::sRun = nullptr;

namespace {

void Alert(const std::string& text, alert_type type)
{
    (new BAlert("Kolvex", text.c_str(), "OK", nullptr, nullptr, 0, type))->Go();
}

std::string DamagedText(const std::string& dataFile, const std::string& newestGood)
{
    std::string text = "Plik danych jest uszkodzony:\n" + dataFile +
                       "\n\nKolvex nie zapisze w nim żadnej zmiany.\n\n";
    if (newestGood.empty())
        return text + "W folderze " + DataBackup::FolderFor(dataFile) +
               " nie ma dobrej kopii zapasowej.";
    return text + "Najnowsza dobra kopia zapasowa:\n" + newestGood +
           "\n\nPrzywróć ją w „Menu” → „Kopie zapasowe...”.";
}

} // namespace

void DataSafety::AtStart()
{
    const std::string dataFile = dbSQL::DataFilePath();
    DataBackup::RemoveLeftovers(dataFile);
    std::string problem;
    switch (DataFileCheck::Check(dataFile, &problem)) {
    case DataFileCheck::kNotOpened:
        return; // every connection says "Couldn't open data file."
    // A check that ended without a verdict has not shown the file to be good, so it is refused
    // just like a damaged one.
    case DataFileCheck::kDamaged:
    case DataFileCheck::kStopped:
        DataFileGate::Refuse();
        SayDamaged(dataFile, problem);
        return;
    case DataFileCheck::kGood:
        break;
    }
    std::string error;
    if (!DataBackup::RunOncePerDay(dataFile, GetDate(), &error))
        SayBackupFailed(error);
    sWritesAtLastCopy = dbSQL::WriteCount();
}

void DataSafety::StartChecking(const BMessenger& target)
{
    // A run still going must end first, or its pointer would be overwritten and its thread never
    // joined.
    StopChecking();
    sRun = new DataCheckRun(dbSQL::DataFilePath(), GetDate(), target);
}

void DataSafety::Checked(const BMessage* message)
{
    int32 state = DataFileCheck::kGood;
    std::string problem, backupError;
    message->FindInt32("state", &state);
    message->FindString("problem", &problem);
    message->FindString("backup_error", &backupError);
    if (state == DataFileCheck::kDamaged) {
        SayDamaged(dbSQL::DataFilePath(), problem);
        return;
    }
    if (state != DataFileCheck::kGood)
        return; // a file that does not open is said by the connections
    // Takes the count from when the copy began, not the present one: if it began at 3 and the
    // count is now 5, AtEnd still sees a difference and copies the later work. With the run
    // already gone, the old mark stays.
    if (!backupError.empty())
        SayBackupFailed(backupError);
    else if (sRun != nullptr)
        sWritesAtLastCopy = sRun->WritesAtCopy();
}

void DataSafety::SayDamaged(const std::string& dataFile, const std::string& problem)
{
    SayOnStderr("the data file " + dataFile + " is damaged: " + problem);
    // Set before the alert, which waits for the user, and before AtEnd, which makes no copy of a
    // read-only file.
    dbSQL::SetDataFileReadOnly(true);
    Alert(DamagedText(dataFile, DataBackup::NewestGood(dataFile, GetDate())), B_STOP_ALERT);
}

void DataSafety::SayBackupFailed(const std::string& error)
{
    SayOnStderr("Backup failed: " + error);
    Alert("Nie udało się zrobić dzisiejszej kopii zapasowej danych:\n" + error, B_WARNING_ALERT);
}

void DataSafety::StopChecking()
{
    if (sRun == nullptr)
        return;
    sRun->Stop();
    delete sRun;
    sRun = nullptr;
}

void DataSafety::AtEnd()
{
    StopChecking();
    // A check stopped before its verdict leaves the gate held, so a file not known to be good gets
    // no end copy.
    if (dbSQL::DataFileReadOnly() || DataFileGate::Current() != DataFileGate::kOpen ||
        dbSQL::WriteCount() == sWritesAtLastCopy)
        return;
    std::string error;
    if (DataBackup::RunAtEnd(dbSQL::DataFilePath(), GetDate(), &error))
        sWritesAtLastCopy = dbSQL::WriteCount();
    else
        SayOnStderr("Backup at the end failed: " + error);
}

void DataSafety::Restored()
{
    // The check was of the data before: the restored copy is good data.
    StopChecking();
    // The gate and the read-only mark are lifted before the update below, which has to write to
    // the file.
    DataFileGate::Open();
    dbSQL::SetDataFileReadOnly(false);
    // A copy from before the KSeF register gets it, as the file would at a start.
    SayUpdateFailure(DataMigration::RunAtStartup(dbSQL::DataFilePath(), GetDate()));
    // Counted last, so that the update's own writes do not pass for work of the session.
    sWritesAtLastCopy = dbSQL::WriteCount();
}

void DataSafety::SayUpdateFailure(const std::string& error)
{
    if (!error.empty())
        Alert("Nie udało się uzupełnić pliku danych o rejestr KSeF:\n" + error +
                  "\n\nProgram działa dalej, ale wysyłanie do KSeF nie jest dostępne.",
              B_WARNING_ALERT);
}

void DataSafety::CloseForExit()
{
    StopChecking();
    dbSQL::CloseAll();
    std::fflush(stdout);
}

void DataSafety::SayOnStderr(const std::string& text)
{
    std::string line = text;
    // Strips line ends so that exactly one follows: "locked\r\n" prints as "locked" and a newline,
    // while breaks inside the text stay.
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    std::fprintf(stderr, "%s\n", line.c_str());
}
