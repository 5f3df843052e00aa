/*
 * Puts the looper's rules in front of LooperQueue, which holds the messages, the handlers and the
 * lock. The looper is also a handler of its own queue, so messages can be addressed to it like to
 * the others. Posting checks the target and copies the message; DispatchMessage later either
 * settles a quit request or calls the handler.
 */
#include "platform/app/BLooper.h"

#include "platform/app/AppDefs.h"
#include "platform/app/BMessage.h"
#include "platform/qt/LooperQueue.h"

BLooper::BLooper(const char* name) : BHandler(name), fQueue(std::make_unique<LooperQueue>(this))
{
    fLooper = this;
    fQueue->AddHandler(this);
}

BLooper::~BLooper()
{
    // The queue goes while fLooper is still set; clearing it then leaves ~BHandler no looper to
    // sign off from.
    fQueue.reset();
    fLooper = nullptr;
}

status_t BLooper::PostMessage(uint32 command) { return PostMessage(command, nullptr); }

status_t BLooper::PostMessage(BMessage* message) { return PostMessage(message, nullptr); }

status_t BLooper::PostMessage(uint32 command, BHandler* handler)
{
    BMessage message(command);
    return PostMessage(&message, handler);
}

status_t BLooper::PostMessage(BMessage* message, BHandler* handler)
{
    if (message == nullptr)
        return B_BAD_VALUE;
    if (handler != nullptr && handler->Looper() != this)
        return B_MISMATCHED_VALUES;
    // The queue owns the copy, so the caller may pass a message on the stack, as the overload
    // above does.
    return fQueue->Post(std::make_unique<BMessage>(*message), handler);
}

void BLooper::DispatchMessage(BMessage* message, BHandler* handler)
{
    // Only a request addressed to the looper itself can end it; another handler gets this code as
    // an ordinary message.
    if (message->what == B_QUIT_REQUESTED && handler == this) {
        if (QuitRequested())
            Quit();
        return;
    }
    handler->MessageReceived(message);
}

bool BLooper::QuitRequested() { return true; }

void BLooper::Quit() { fQueue->QuitAndDelete(); }

bool BLooper::Lock()
{
    fQueue->Lock();
    return true;
}

void BLooper::Unlock() { fQueue->Unlock(); }

bool BLooper::IsLocked() const { return fQueue->IsLockedByCaller(); }

BMessage* BLooper::CurrentMessage() const { return fQueue->Current(); }

void BLooper::AddHandler(BHandler* handler)
{
    if (handler == nullptr || handler == this)
        return;
    if (handler->fLooper != nullptr && handler->fLooper != this)
        handler->fLooper->RemoveHandler(handler);
    handler->fLooper = this;
    fQueue->AddHandler(handler);
}

bool BLooper::RemoveHandler(BHandler* handler)
{
    if (handler == nullptr || handler == this || !fQueue->RemoveHandler(handler))
        return false;
    handler->fLooper = nullptr;
    return true;
}
