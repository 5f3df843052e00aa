#pragma once
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/app/BMessenger.h"
#include "platform/app/SupportDefs.h"
#include "store/DataFileCheck.h"

class dbSQL;

// What a run posts to its target when it ends: "state" (int32, a DataFileCheck::State),
// "problem" (why the file is not good) and "backup_error" (empty when the day's copy exists).
enum : uint32 {
    kMsgDataChecked = 'dchk',
};

// The start's care of the data file, off the window's thread, once the main window shows:
// PRAGMA quick_check on a read-only connection of its own, then the day's copy of a good
// file. Writes wait for the check (DataFileGate): the gate opens the moment the check passes
// and refuses every write the moment it fails. Stop (or destroying the run) ends the work
// at once and waits for the thread; a stopped run posts nothing and leaves no copy.
class DataCheckRun {
public:
    DataCheckRun(std::string dataFile, std::string today, BMessenger target);
    ~DataCheckRun();
    DataCheckRun(const DataCheckRun&) = delete;
    DataCheckRun& operator=(const DataCheckRun&) = delete;

    void Stop();
    // The process-wide write count when the day's copy began: work after it is not in it.
    uint64_t WritesAtCopy() const { return fWritesAtCopy; }

private:
    void Run();
    // quick_check on a connection of its own, which Stop interrupts.
    DataFileCheck::State Check(std::string* problem);

    std::string fDataFile;
    std::string fToday;
    BMessenger fTarget;
    std::atomic<bool> fStop{false};
    std::mutex fCheckerLock;
    std::unique_ptr<dbSQL> fChecker; // the check's connection, while it is open
    std::atomic<uint64_t> fWritesAtCopy{0};
    std::thread fThread;
};
