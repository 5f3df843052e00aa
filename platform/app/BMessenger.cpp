/*
 * Sends by handing LooperQueue the stored target id on each call, so no looper pointer is kept
 * after construction.
 */
#include "platform/app/BMessenger.h"

#include <memory>

#include "platform/app/BLooper.h"
#include "platform/app/BMessage.h"
#include "platform/qt/LooperQueue.h"

BMessenger::BMessenger(const BLooper* looper)
    : fTarget(looper != nullptr ? LooperQueue::IdOf(looper) : 0)
{
}

bool BMessenger::IsValid() const
{
    // Passes no message, as the returned status alone answers the question.
    return LooperQueue::PostTo(fTarget, nullptr) == B_OK;
}

status_t BMessenger::SendMessage(uint32 command) const
{
    BMessage message(command);
    return SendMessage(&message);
}

status_t BMessenger::SendMessage(const BMessage* message) const
{
    if (message == nullptr)
        return B_BAD_VALUE;
    return LooperQueue::PostTo(fTarget, std::make_unique<BMessage>(*message));
}
