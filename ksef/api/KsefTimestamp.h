#pragma once
#include <string>

// KSeF's times as its documentation gives them (ISO 8601, "2025-07-11T12:23:56.0154302+00:00"
// or with "Z"): anything else a server sends is refused, never guessed at.
class KsefTimestamp {
public:
    // Seconds since 1970 (UTC) of text; false when text is not such a time of a real day.
    static bool Parse(const std::string& text, long long* seconds);
    // The UTC day of seconds as "YYYYMMDD".
    static std::string Day(long long seconds);
};
