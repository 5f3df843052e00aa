#pragma once
#include <cstdint>
#include <string>

// KSeF's times: ISO 8601 with a fraction and a zone ("2025-09-11T11:40:40.266578+00:00",
// "...Z"); one without a zone is Polish time (Europe/Warsaw), as KSeF reads it. Moments are
// microseconds since 1970 (UTC).
namespace KsefTime {

// False when text is not such a time.
bool Parse(const std::string& text, int64_t* micros);
// "YYYY-MM-DDThh:mm:ss.ffffff+00:00".
std::string Format(int64_t micros);
// The start of a day "YYYY-MM-DD" in Poland; false when it is not a real day.
bool PolishMidnight(const std::string& date, int64_t* micros);
// The same moment months later (by the UTC calendar; the last day of a shorter month when
// the day is not in it).
int64_t AddMonths(int64_t micros, int months);
// Now.
int64_t Now();

} // namespace KsefTime
