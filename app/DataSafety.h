#pragma once
#include <cstdint>
#include <string>

class BMessage;
class BMessenger;
class DataCheckRun;

// What the program does for its data file around a session: at the start the file is
// checked (a damaged one is said and never written to) and a good one gets the day's
// copy; at a clean end the work of the session gets a copy of its own; at any end the
// file is closed and the log written out.
class DataSafety {
public:
    // Before the main window (a start that updates the file first): PRAGMA quick_check on
    // the data file. Damaged: an alert says so and where the newest good backup is, and
    // every connection opens the file read-only. Good: the day's copy, a failure said once
    // in an alert. A file that cannot be opened is left to the alert of the connections.
    static void AtStart();
    // The usual start: the same check and copy off the window's thread, so that the window
    // needs no read of the whole file; until the check has passed every write waits for
    // it (DataFileGate). The verdict comes to target as kMsgDataChecked, for Checked().
    static void StartChecking(const BMessenger& target);
    // The verdict of StartChecking, on the application's thread: a damaged file is said as
    // AtStart says it and opened read-only from then on; a failed copy is said.
    static void Checked(const BMessage* message);
    // Ends a check still under way (at the end, before the windows close their connections,
    // so that the last connection to close is one that may fold the file's WAL).
    static void StopChecking();
    // At a clean end: the end-of-work copy when anything was written since the last
    // copy; a failure is said on standard error (the program is going away).
    static void AtEnd();
    // After a restore: the file is good and holds a copy's data; a copy from before the
    // KSeF register is brought up to date as at a start.
    static void Restored();
    // Says in an alert that the data file's update (the KSeF register) failed, with
    // why; nothing when error is empty.
    static void SayUpdateFailure(const std::string& error);
    // For an end that closes no window (the display was lost and the platform exits):
    // closes every connection and writes out standard output. Safe to call at any end.
    static void CloseForExit();

    // One line on standard error, always ending with a newline.
    static void SayOnStderr(const std::string& text);

private:
    static void SayDamaged(const std::string& dataFile, const std::string& problem);
    static void SayBackupFailed(const std::string& error);

    static uint64_t sWritesAtLastCopy;
    static DataCheckRun* sRun;
};
