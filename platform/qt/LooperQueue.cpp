/*
 * Turns posted messages into Qt events, so that a looper handles one message per event. Post
 * queues a message and Kick sends a wake-up event unless one is already under way; event passes it
 * to DeliverOne, which runs the front message and kicks again while more wait. A looper that quits
 * goes on the Reaper's list, and the Reaper's own event deletes it once no handler of it runs. The
 * list of live queues serves the checks and kicks that span all loopers.
 */
#include "platform/qt/LooperQueue.h"

#include <QCoreApplication>
#include <QEvent>

#include <algorithm>

#include "platform/app/BLooper.h"

namespace {

const QEvent::Type kDeliverEvent = QEvent::Type(QEvent::registerEventType());
const QEvent::Type kReapEvent = QEvent::Type(QEvent::registerEventType());

// Every live queue, for the idle check of tests.
std::vector<LooperQueue*>& AllQueues()
{
    static std::vector<LooperQueue*> queues;
    return queues;
}

// Loopers that quit and wait to be deleted after the current message.
class Reaper : public QObject {
public:
    static Reaper& Get()
    {
        static Reaper reaper;
        return reaper;
    }
    void Add(BLooper* looper)
    {
        // A looper that quits twice must be listed once, or DeleteIdle would delete it twice.
        if (std::find(fDoomed.begin(), fDoomed.end(), looper) == fDoomed.end())
            fDoomed.push_back(looper);
        Schedule();
    }
    void Forget(BLooper* looper)
    {
        fDoomed.erase(std::remove(fDoomed.begin(), fDoomed.end(), looper), fDoomed.end());
    }
    bool HasWork() const { return !fDoomed.empty(); }
    void Schedule()
    {
        // Before Qt exists nothing can be posted; the looper stays listed until a later Schedule
        // or DeleteQuitLoopers.
        if (!fScheduled && QCoreApplication::instance() != nullptr) {
            fScheduled = true;
            QCoreApplication::postEvent(this, new QEvent(kReapEvent));
        }
    }
    // Deletes the loopers whose handlers are not on the stack.
    void DeleteIdle()
    {
        std::vector<BLooper*> doomed;
        // The list is emptied first, because each delete calls Forget, which would otherwise erase
        // from the vector being walked.
        doomed.swap(fDoomed);
        for (BLooper* looper : doomed) {
            if (LooperQueue::Of(looper)->InHandler())
                fDoomed.push_back(looper); // deleted when its handler returns
            else
                delete looper; // ~BLooper calls Forget
        }
    }

protected:
    bool event(QEvent* e) override
    {
        if (e->type() != kReapEvent)
            return QObject::event(e);
        // Cleared before deleting, so a looper that quits during a delete can schedule the next
        // pass.
        fScheduled = false;
        DeleteIdle();
        return true;
    }

private:
    std::vector<BLooper*> fDoomed;
    bool fScheduled = false;
};

} // namespace

LooperQueue::LooperQueue(BLooper* owner) : fOwner(owner) { AllQueues().push_back(this); }

LooperQueue::~LooperQueue()
{
    auto& all = AllQueues();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
    Reaper::Get().Forget(fOwner);
    // Handlers may outlive the looper, so their pointer to it is cleared; the owner itself is
    // already being destroyed.
    for (BHandler* handler : fHandlers) {
        if (handler != fOwner)
            handler->fLooper = nullptr;
    }
}

status_t LooperQueue::Post(std::unique_ptr<BMessage> message, BHandler* target)
{
    if (fQuitting)
        return B_ERROR;
    {
        std::lock_guard<std::mutex> guard(fQueueLock);
        fQueue.push_back(Pending{std::move(message), target});
    }
    Kick();
    return B_OK;
}

void LooperQueue::Kick()
{
    if (QCoreApplication::instance() == nullptr)
        return; // BApplication's constructor kicks every queue once Qt exists
    // Three posts before the loop runs make three queued messages but one event: only the first
    // finds the flag false.
    if (!fKickPending.exchange(true))
        QCoreApplication::postEvent(this, new QEvent(kDeliverEvent));
}

bool LooperQueue::event(QEvent* e)
{
    if (e->type() != kDeliverEvent)
        return QObject::event(e);
    // Cleared before delivery; otherwise the Kick at the end of DeliverOne would find it set, post
    // nothing and leave the remaining messages waiting.
    fKickPending = false;
    if (fDepth == 0)
        DeliverOne(); // else: the running handler kicks again when it returns
    return true;
}

void LooperQueue::DeliverOne()
{
    Pending next;
    {
        // Held only to take the message out: the handler may post to this same looper, and this
        // mutex is not recursive.
        std::lock_guard<std::mutex> guard(fQueueLock);
        if (fQueue.empty() || fQuitting)
            return;
        next = std::move(fQueue.front());
        fQueue.pop_front();
    }
    BHandler* handler = next.target != nullptr ? next.target : fOwner;
    // The looper stays locked while its handler runs; the lock is recursive, so the handler may
    // lock it again.
    Lock();
    fDepth++;
    BMessage* outer = fCurrent;
    fCurrent = next.message.get();
    fOwner->DispatchMessage(next.message.get(), handler);
    fCurrent = outer;
    fDepth--;
    Unlock();
    if (fDepth > 0)
        return;
    // The Reaper passes over a looper inside a handler, so it is asked for another pass now. The
    // delete waits for that event, as this method still uses the queue.
    if (fQuitting) {
        Reaper::Get().Schedule();
        return;
    }
    bool more;
    {
        std::lock_guard<std::mutex> guard(fQueueLock);
        more = !fQueue.empty();
    }
    if (more)
        Kick();
}

void LooperQueue::ForgetHandler(BHandler* handler)
{
    std::lock_guard<std::mutex> guard(fQueueLock);
    fQueue.erase(std::remove_if(fQueue.begin(), fQueue.end(),
                                [handler](const Pending& p) { return p.target == handler; }),
                 fQueue.end());
}

void LooperQueue::QuitAndDelete()
{
    {
        std::lock_guard<std::mutex> guard(fQueueLock);
        fQuitting = true;
        fQueue.clear();
    }
    Reaper::Get().Add(fOwner);
}

void LooperQueue::Lock()
{
    fLock.lock();
    // Written only after the mutex is gained, so the owner and the count change only in the hands
    // of the holder.
    fLockOwner = std::this_thread::get_id();
    fLockCount++;
}

void LooperQueue::Unlock()
{
    // Releasing a recursive_mutex that the calling thread does not hold is undefined, so such a
    // call does nothing.
    if (!IsLockedByCaller())
        return;
    // After two Locks the first Unlock leaves the count at 1 and the owner in place. The owner is
    // cleared before the mutex is let go; later, it could wipe out the next holder's id.
    if (--fLockCount == 0)
        fLockOwner = std::thread::id();
    fLock.unlock();
}

bool LooperQueue::IsLockedByCaller() const
{
    return fLockOwner.load() == std::this_thread::get_id();
}

void LooperQueue::AddHandler(BHandler* handler)
{
    if (std::find(fHandlers.begin(), fHandlers.end(), handler) == fHandlers.end())
        fHandlers.push_back(handler);
}

bool LooperQueue::RemoveHandler(BHandler* handler)
{
    auto it = std::find(fHandlers.begin(), fHandlers.end(), handler);
    if (it == fHandlers.end())
        return false;
    fHandlers.erase(it);
    // Queued messages keep a bare pointer to their target, so they must go along with it.
    ForgetHandler(handler);
    return true;
}

bool LooperQueue::AnyPending()
{
    if (Reaper::Get().HasWork())
        return true;
    for (LooperQueue* queue : AllQueues()) {
        std::lock_guard<std::mutex> guard(queue->fQueueLock);
        // The message being handled has already left the queue and does not count here;
        // AnyInHandler covers it.
        if (!queue->fQueue.empty() && !queue->fQuitting)
            return true;
    }
    return false;
}

bool LooperQueue::AnyInHandler()
{
    for (LooperQueue* queue : AllQueues()) {
        if (queue->fDepth > 0)
            return true;
    }
    return false;
}

void LooperQueue::KickAll()
{
    for (LooperQueue* queue : AllQueues())
        queue->Kick();
}

LooperQueue* LooperQueue::Of(BLooper* looper) { return looper->fQueue.get(); }

void LooperQueue::DeleteQuitLoopers() { Reaper::Get().DeleteIdle(); }
