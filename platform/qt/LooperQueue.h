#pragma once
// Kit internal: the message queue of one looper, driven by the Qt event loop.
#include <QObject>

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/app/BMessage.h"

class BHandler;
class BLooper;

// Holds the looper's FIFO queue and lock. Each queued message schedules one Qt event;
// the event delivers the front message unless the looper is already inside a
// handler (a nested loop during a modal alert), in which case delivery waits until
// that handler returns. So a message is handled after the current handler, in
// posting order, and never re-entrantly.
class LooperQueue : public QObject {
public:
    explicit LooperQueue(BLooper* owner);
    ~LooperQueue() override;

    // Takes the message; null target means the looper itself.
    status_t Post(std::unique_ptr<BMessage> message, BHandler* target);
    // Drops the queued messages for handler (it is going away).
    void ForgetHandler(BHandler* handler);
    // Refuses further posts, drops the queue and deletes the looper once no
    // handler of it runs.
    void QuitAndDelete();
    bool IsQuitting() const { return fQuitting; }
    bool InHandler() const { return fDepth > 0; }
    BMessage* Current() const { return fCurrent; }

    void Lock();
    void Unlock();
    bool IsLockedByCaller() const;

    void AddHandler(BHandler* handler);
    bool RemoveHandler(BHandler* handler);

    // True while any looper has a message waiting or is waiting to be deleted.
    static bool AnyPending();
    // True while any looper is inside a handler (a modal alert runs a nested loop).
    static bool AnyInHandler();
    // Deletes every looper that quit and has no handler running (end of the loop).
    static void DeleteQuitLoopers();
    // Schedules delivery for every queue (messages posted before Qt existed).
    static void KickAll();
    static LooperQueue* Of(BLooper* looper);

protected:
    bool event(QEvent* event) override;

private:
    struct Pending {
        std::unique_ptr<BMessage> message;
        BHandler* target;
    };
    void Kick();
    void DeliverOne();

    BLooper* fOwner;
    std::mutex fQueueLock; // guards fQueue against posts from other threads
    std::deque<Pending> fQueue;
    std::vector<BHandler*> fHandlers;
    std::atomic<bool> fKickPending{false};
    bool fQuitting = false;
    int fDepth = 0;
    BMessage* fCurrent = nullptr;

    std::recursive_mutex fLock;
    std::atomic<std::thread::id> fLockOwner{};
    int fLockCount = 0;
};
