#pragma once
#include "platform/app/SupportDefs.h"

// System message codes.
enum : uint32 {
    B_QUIT_REQUESTED = '_QRQ',
};
