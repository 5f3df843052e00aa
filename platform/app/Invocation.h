#pragma once
// Kit internal: what a control or a menu item posts when it is invoked.
#include <optional>

#include "platform/app/BMessage.h"
#include "platform/app/SupportDefs.h"

class BHandler;

// Posts a copy of `model` to `target` through the target's looper, stamped with "when"
// (microseconds since the epoch) and "source", then "index" when one is given.
// B_BAD_VALUE without a model, B_BAD_HANDLER without a target that has a looper.
status_t PostInvocation(const BMessage* model, BHandler* target, const void* source,
                        std::optional<int32> index = std::nullopt);
