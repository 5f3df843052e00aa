/*
 * Converts between ISO 8601 text and microseconds since 1970, and moves such moments by calendar
 * months. Parse first computes the clock reading as if it were UTC, then subtracts the written
 * zone or, without one, Poland's offset worked out from the clock-change rule. PolishMidnight goes
 * through Parse, while Format and AddMonths stay in UTC. Nothing is shared between calls.
 */
#include "ksef/api/KsefTime.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "store/DateRules.h"

namespace KsefTime {
namespace {

constexpr int64_t kSecond = 1000000;

// The last day of a month.
int LastDay(int64_t year, int month)
{
    int day = 31;
    while (day > 28 && !DayExists(year, month, day))
        day--;
    return day;
}

// The last Sunday of month in year, 01:00 UTC: when Polish clocks change (EU rule).
int64_t ChangeAt(int64_t year, int month)
{
    int64_t day = DaysFromCivil(year, month, LastDay(year, month));
    // Taking the weekday off the month's last day lands on its last Sunday: 2025-03-31 is day
    // 20178, (20178 + 4) % 7 = 1, a Monday, so one day back gives 30 March.
    const int64_t weekday = (day + 4) % 7; // 1970-01-01 was a Thursday; 0 = Sunday
    day -= weekday;
    return (day * 86400 + 3600) * kSecond;
}

// Poland's offset from UTC at a UTC moment: CET, or CEST in summer.
int64_t PolishOffset(int64_t utc)
{
    int64 year;
    int32 month, day;
    CivilFromDays(utc / kSecond / 86400, &year, &month, &day);
    const bool summer = utc >= ChangeAt(year, 3) && utc < ChangeAt(year, 10);
    return (summer ? 2 : 1) * 3600 * kSecond;
}

bool Digits(const std::string& text, size_t at, size_t count, int* value)
{
    if (at + count > text.size())
        return false;
    *value = 0;
    for (size_t i = at; i < at + count; i++) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        *value = *value * 10 + (text[i] - '0');
    }
    return true;
}

} // namespace

bool Parse(const std::string& text, int64_t* micros)
{
    int year, month, day, hour, minute, second;
    // The length test comes before the first direct index, so the separators can be read without
    // further bounds checks.
    if (!Digits(text, 0, 4, &year) || text.size() < 19 || text[4] != '-' || !Digits(text, 5, 2, &month) ||
        text[7] != '-' || !Digits(text, 8, 2, &day) || text[10] != 'T' || !Digits(text, 11, 2, &hour) ||
        text[13] != ':' || !Digits(text, 14, 2, &minute) || text[16] != ':' || !Digits(text, 17, 2, &second))
        return false;
    // Second 60 is let in for a leap second; the arithmetic below carries it into the next minute.
    if (!DayExists(year, month, day) || hour > 23 || minute > 59 || second > 60)
        return false;
    size_t at = 19;
    int64_t fraction = 0;
    if (at < text.size() && text[at] == '.') {
        int64_t scale = 100000;
        size_t digits = 0;
        for (at++; at < text.size() && text[at] >= '0' && text[at] <= '9'; at++, digits++) {
            // The first digit is worth 100000 microseconds and each next one a tenth of that.
            // After six digits scale is 0, so further ones are read but add nothing: ".0154302"
            // gives 15430.
            fraction += (text[at] - '0') * scale;
            scale /= 10;
        }
        if (digits == 0)
            return false;
    }
    int64_t local = ((DaysFromCivil(year, month, day) * 24 + hour) * 60 + minute) * 60 * kSecond +
                    second * kSecond + fraction;
    // In the October hour that occurs twice, 02:30 is looked up as 01:30 UTC, already winter, so
    // it means the second pass.
    if (at == text.size()) {
        // Polish time: the offset of the moment an hour away from the change is right.
        *micros = local - PolishOffset(local - 3600 * kSecond);
        return true;
    }
    if (text[at] == 'Z' && at + 1 == text.size()) {
        *micros = local;
        return true;
    }
    int zoneHours, zoneMinutes;
    if ((text[at] != '+' && text[at] != '-') || at + 6 != text.size() || !Digits(text, at + 1, 2, &zoneHours) ||
        text[at + 3] != ':' || !Digits(text, at + 4, 2, &zoneMinutes))
        return false;
    // A zone ahead of UTC is subtracted: 12:00+02:00 is 10:00 UTC.
    const int64_t offset = (zoneHours * 3600LL + zoneMinutes * 60LL) * kSecond;
    *micros = local - (text[at] == '-' ? -offset : offset);
    return true;
}

std::string Format(int64_t micros)
{
    int64_t seconds = micros / kSecond;
    int64_t fraction = micros % kSecond;
    // Division truncates towards zero, so moments before 1970 borrow from the next larger unit,
    // here and for the days below: -1 becomes 23:59:59.999999 on 1969-12-31.
    if (fraction < 0) {
        fraction += kSecond;
        seconds--;
    }
    int64_t days = seconds / 86400;
    int64_t rest = seconds % 86400;
    if (rest < 0) {
        rest += 86400;
        days--;
    }
    int64 year;
    int32 month, day;
    CivilFromDays(days, &year, &month, &day);
    char text[64];
    std::snprintf(text, sizeof text, "%04lld-%02d-%02dT%02d:%02d:%02d.%06lld+00:00", static_cast<long long>(year), month, day,
                  static_cast<int>(rest / 3600), static_cast<int>(rest / 60 % 60), static_cast<int>(rest % 60),
                  static_cast<long long>(fraction));
    return text;
}

bool PolishMidnight(const std::string& date, int64_t* micros)
{
    // A summer day starts at 22:00 UTC of the day before, a winter day at 23:00.
    return date.size() == 10 && Parse(date + "T00:00:00", micros);
}

int64_t AddMonths(int64_t micros, int months)
{
    // Rounds down, also before 1970, so that within is never negative.
    const int64_t day = micros >= 0 ? micros / (86400 * kSecond) : (micros - 86400 * kSecond + 1) / (86400 * kSecond);
    const int64_t within = micros - day * 86400 * kSecond;
    int64 year;
    int32 month, dayOfMonth;
    CivilFromDays(day, &year, &month, &dayOfMonth);
    // Counting months from year 0 lets years carry both ways: January 2025 minus one month is
    // 24299, which is 2024 and remainder 11, December.
    const int64 total = year * 12 + (month - 1) + months;
    year = total / 12;
    month = static_cast<int32>(total % 12 + 1);
    // 31 January plus one month gives 28 or 29 February; going back a month from there does not
    // restore the 31st.
    dayOfMonth = std::min(dayOfMonth, LastDay(year, month));
    return DaysFromCivil(year, month, dayOfMonth) * 86400 * kSecond + within;
}

int64_t Now()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

} // namespace KsefTime
