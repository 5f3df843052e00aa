/*
 * Copies the model, stamps the copy and posts it through the target's looper, so the caller's
 * model gathers no stamps from repeated invocations.
 */
#include "platform/app/Invocation.h"

#include <chrono>

#include "platform/app/BLooper.h"

status_t PostInvocation(const BMessage* model, BHandler* target, const void* source,
                        std::optional<int32> index)
{
    if (model == nullptr)
        return B_BAD_VALUE;
    BLooper* looper = target != nullptr ? target->Looper() : nullptr;
    // Covers both a null target and a handler that has no looper.
    if (looper == nullptr)
        return B_BAD_HANDLER;
    BMessage copy(*model);
    auto now = std::chrono::system_clock::now().time_since_epoch();
    copy.AddInt64("when", std::chrono::duration_cast<std::chrono::microseconds>(now).count());
    copy.AddPointer("source", source);
    if (index.has_value())
        copy.AddInt32("index", *index);
    return looper->PostMessage(&copy, target);
}
