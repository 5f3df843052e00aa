// The due-date rule on any date text and any number of days: never a crash, always a
// date text "%d-%02d-%02d" of a real calendar day, and plain calendar arithmetic:
// going n days forward and n back returns to the normalised date, and two steps equal
// one step of their sum.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "store/DateRules.h"

namespace
{

// Round trips hold where a result reads back as it was written: a year of 0 or more
// (the text is split at its first "-", so a negative year reads as another date) that
// is still a 32-bit number.
const long long kYearLimit = 1000000000;

bool IsLeap(long long year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(long long year, int month)
{
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

// The year of a well-formed date text; aborts when the text is not one.
long long CheckDate(const std::string& date)
{
    size_t at = date[0] == '-' ? 1 : 0;
    const size_t yearEnd = date.find('-', at);
    if (yearEnd == std::string::npos || yearEnd == at || date.size() != yearEnd + 6 ||
        date[yearEnd + 3] != '-')
        std::abort();
    for (size_t i = at; i < date.size(); i++) {
        if (i != yearEnd && i != yearEnd + 3 && (date[i] < '0' || date[i] > '9'))
            std::abort();
    }
    if (yearEnd - at > 1 && date[at] == '0')
        std::abort(); // no leading zero in the year
    const long long year = std::strtoll(date.c_str(), nullptr, 10);
    const int month = std::atoi(date.c_str() + yearEnd + 1);
    const int day = std::atoi(date.c_str() + yearEnd + 4);
    if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        std::abort();
    return year;
}

bool InRange(long long year)
{
    return year >= 0 && year < kYearLimit;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2 * sizeof(int32_t))
        return 0;
    int32_t first, second;
    std::memcpy(&first, data, sizeof first);
    std::memcpy(&second, data + sizeof first, sizeof second);
    const std::string text(reinterpret_cast<const char*>(data) + 2 * sizeof(int32_t),
                           size - 2 * sizeof(int32_t));

    const std::string normalised = GetDateSet(text.c_str(), 0);
    const long long year = CheckDate(normalised);
    const std::string moved = GetDateSet(text.c_str(), first);
    const long long movedYear = CheckDate(moved);
    if (!InRange(year) || !InRange(movedYear))
        return 0;
    if (GetDateSet(normalised, 0) != normalised)
        std::abort();
    if (first != INT32_MIN && GetDateSet(moved, -first) != normalised)
        std::abort();
    const long long sum = static_cast<long long>(first) + second;
    if (sum >= INT32_MIN && sum <= INT32_MAX) {
        const std::string twoSteps = GetDateSet(moved, second);
        if (InRange(CheckDate(twoSteps)) && twoSteps != GetDateSet(text.c_str(), int32_t(sum)))
            std::abort();
    }
    return 0;
}
