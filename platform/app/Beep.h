#pragma once
#include <functional>

#include "platform/app/SupportDefs.h"

// A short sound of the system's, as when a field refuses a key. B_OK.
status_t beep();

// Test seam: while set, beep() calls `heard` instead of sounding; null restores the
// sound. The shipped program never sets it.
void SetBeepListenerForTests(std::function<void()> heard);
