#pragma once
#include "platform/app/SupportDefs.h"

// System message codes.
enum : uint32 {
    B_QUIT_REQUESTED = '_QRQ',
    // Posted to be_app when another start of the same application was turned away;
    // BApplication::MessageReceived brings the windows forward.
    B_SILENT_RELAUNCH = 'AREL',
};
