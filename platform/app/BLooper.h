#pragma once
#include <memory>

#include "platform/app/AppDefs.h"
#include "platform/app/BHandler.h"

class LooperQueue;

// A handler with a FIFO message queue. All loopers are driven by the one event loop
// on the main thread: a posted message is delivered after the current handler
// returns, in posting order, never re-entrantly. Delivery starts with the event
// loop (BApplication::Run, or a test's RunUntilIdle); a window's queue does not wait
// for Show.
class BLooper : public BHandler {
public:
    explicit BLooper(const char* name = nullptr);
    virtual ~BLooper();

    // Queues a copy of message (or a new one with that code) for handler, by
    // default this looper. B_OK, or B_BAD_HANDLER / B_ERROR once the looper quit.
    // Safe from any thread while the looper exists; a thread that cannot know that
    // posts through a BMessenger.
    status_t PostMessage(uint32 command);
    status_t PostMessage(BMessage* message);
    status_t PostMessage(uint32 command, BHandler* handler);
    status_t PostMessage(BMessage* message, BHandler* handler);

    // Delivers one message: B_QUIT_REQUESTED asks QuitRequested() and quits when it
    // agrees; everything else goes to handler->MessageReceived.
    virtual void DispatchMessage(BMessage* message, BHandler* handler);
    virtual bool QuitRequested();
    // Stops delivering messages and destroys the looper (deferred, after the
    // current message). BApplication and BWindow override it.
    virtual void Quit();

    // Recursive lock of the looper; always succeeds on a live looper.
    bool Lock();
    void Unlock();
    bool IsLocked() const;

    // The message being delivered, or null.
    BMessage* CurrentMessage() const;

    void AddHandler(BHandler* handler);
    bool RemoveHandler(BHandler* handler);

private:
    friend class LooperQueue;
    std::unique_ptr<LooperQueue> fQueue;
};
