#pragma once
#include "platform/app/SupportDefs.h"

class BLooper;
class BMessage;

// Posts to a looper from any thread, and stays safe after the looper is gone: it names
// its target by an id that the kit forgets when the looper is destroyed, never by a
// pointer it would dereference. A worker thread reports to a window through one.
class BMessenger {
public:
    // Targets nothing: every send fails.
    BMessenger() = default;
    // Targets looper (the window or application itself, not one of its handlers).
    explicit BMessenger(const BLooper* looper);

    // True while the target looper exists and takes messages.
    bool IsValid() const;
    // Queues a copy of message for the target; B_OK, or B_BAD_HANDLER once the looper
    // is gone or quitting. Never blocks on the target's thread.
    status_t SendMessage(uint32 command) const;
    status_t SendMessage(const BMessage* message) const;

private:
    uint64 fTarget = 0;
};
