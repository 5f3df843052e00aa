#pragma once
#include <string>

// Whether the program may write to its data file yet: while the file's check runs after the
// start (off the window's thread), a write waits for its verdict; after a failed check every
// write is refused. Every read-write connection asks the gate as it prepares a statement
// that would change the file; reads never wait. Open until Hold() (tools and tests that
// never check write as ever).
class DataFileGate {
public:
    enum State { kOpen, kPending, kRefused };

    // The check has started: writes wait from now on.
    static void Hold();
    // The check passed (or a restore put good data in place): writes go on, waiting ones too.
    static void Open();
    // The check failed: every write is refused, waiting ones too.
    static void Refuse();
    static State Current();

    // For a statement that would write: waits while the check runs; true when the write may
    // go on, false when it is refused.
    static bool MayWrite();
    // The text a refused write fails with (the engine's text of it; the user is told the
    // file is damaged, with this below).
    static const char* RefusalText();
};
