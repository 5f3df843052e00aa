/*
 * Names the offline modes and works out the last day for sending, leaving the counting of business
 * days to BusinessDays.
 */
#include "store/OfflineMode.h"

#include "store/BusinessDays.h"

namespace {

// Indexed by Mode, so the order must follow the enum: kEmergency is 2, "awaryjny".
const char* const kNames[] = {"offline24", "offline", "awaryjny"};
// Business days after the end of a failure within which its invoices go to KSeF.
const int32 kEmergencyDays = 7;

} // namespace

const char* OfflineMode::Name(Mode mode)
{
    return kNames[mode];
}

bool OfflineMode::Parse(const std::string& name, Mode* mode)
{
    // *mode is written only on an exact match.
    for (Mode each : {kOffline24, kOffline, kEmergency})
        if (name == kNames[each]) {
            *mode = each;
            return true;
        }
    return false;
}

bool OfflineMode::NeedsEnd(Mode mode)
{
    return mode != kOffline24;
}

std::string OfflineMode::Deadline(Mode mode, const std::string& issueDate, const std::string& end)
{
    // offline24 ignores `end`; the other two ignore `issueDate`.
    switch (mode) {
    case kOffline24:
        return BusinessDays::After(issueDate, 1);
    case kOffline:
        return BusinessDays::After(end, 1);
    case kEmergency:
        return BusinessDays::After(end, kEmergencyDays);
    }
    return std::string();
}
