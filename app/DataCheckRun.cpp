#include "app/DataCheckRun.h"

#include "platform/app/BMessage.h"
#include "store/DataBackup.h"
#include "store/DataFileCheck.h"
#include "store/DataFileGate.h"
#include "store/dbSQL.h"

DataCheckRun::DataCheckRun(std::string dataFile, std::string today, BMessenger target)
    : fDataFile(std::move(dataFile)), fToday(std::move(today)), fTarget(target)
{
    DataFileGate::Hold();
    fThread = std::thread([this] { Run(); });
}

DataCheckRun::~DataCheckRun()
{
    Stop();
}

void DataCheckRun::Stop()
{
    fStop = true;
    {
        // quick_check is one long statement: it stops at once when interrupted.
        std::lock_guard<std::mutex> lock(fCheckerLock);
        if (fChecker)
            fChecker->Interrupt();
    }
    if (fThread.joinable())
        fThread.join();
}

DataFileCheck::State DataCheckRun::Check(std::string* problem)
{
    {
        std::lock_guard<std::mutex> lock(fCheckerLock);
        if (fStop)
            return DataFileCheck::kStopped;
        // Read-only: the program holds the file open, so nothing is left beside it.
        fChecker = std::make_unique<dbSQL>(fDataFile, dbSQL::kReadOnly);
    }
    const DataFileCheck::State state = DataFileCheck::CheckOn(*fChecker, problem);
    std::lock_guard<std::mutex> lock(fCheckerLock);
    fChecker.reset();
    return fStop ? DataFileCheck::kStopped : state;
}

void DataCheckRun::Run()
{
    std::string problem;
    const DataFileCheck::State state = Check(&problem);
    if (state == DataFileCheck::kStopped)
        return;
    // At once, from here: a write waiting for the verdict goes on or fails now.
    if (state == DataFileCheck::kDamaged)
        DataFileGate::Refuse();
    else
        DataFileGate::Open();
    std::string backupError;
    if (state == DataFileCheck::kGood) {
        fWritesAtCopy = dbSQL::WriteCount();
        if (!DataBackup::RunOncePerDayWhileOpen(fDataFile, fToday, &fStop, &backupError) &&
            fStop)
            return;
    }
    BMessage said(kMsgDataChecked);
    said.AddInt32("state", state);
    said.AddString("problem", problem.c_str());
    said.AddString("backup_error", backupError.c_str());
    fTarget.SendMessage(&said);
}
