#pragma once
#include <string>

// The three ways an invoice is issued while it cannot go to KSeF, and by when it must go
// there after all: offline24 (the firm's own choice) by the next business day after its
// issue date; offline (KSeF announced unavailable) by the next business day after the
// announced end; awaryjny (KSeF's announced failure) within 7 business days after its end.
// Business days are Polish ones (BusinessDays).
class OfflineMode {
public:
    enum Mode { kOffline24, kOffline, kEmergency };

    // "offline24", "offline", "awaryjny": as stored and as the list shows them.
    static const char* Name(Mode mode);
    // The mode called name; false for any other text.
    static bool Parse(const std::string& name, Mode* mode);
    // True when the deadline runs from an end KSeF announced (the user gives it).
    static bool NeedsEnd(Mode mode);
    // The last day to send: issueDate and end are "YYYY-MM-DD" (end only where NeedsEnd).
    // Empty when the date it runs from is no calendar date.
    static std::string Deadline(Mode mode, const std::string& issueDate, const std::string& end);
};
