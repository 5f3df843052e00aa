#pragma once
#include "platform/app/SupportDefs.h"

class BTextControl;

// The text-field set-up every window with text fields uses. When maxBytes > 0 the
// user can type at most that many bytes of UTF-8 text. When allowed is not empty,
// every character code from 0 to 254 is refused for typing and then each character
// of allowed (UTF-8, code point by code point) is allowed again; so only the
// characters of the set can be typed (Polish letters included in the refusal).
// An empty or null set leaves typing free. Text set by the program is not touched.
void InitTextControl(BTextControl* control, const char* allowed, int32 maxBytes);
