/*
 * Works on day numbers counted from 1970-01-01. Read turns a text into such a number, IsBusiness
 * tests it for weekends and holidays, and After steps through the numbers before turning the last
 * one back into a text. The movable holidays are found by their distance from Easter.
 */
#include "store/BusinessDays.h"

#include <cstdlib>

#include "store/DateRules.h"

namespace {

struct Fixed {
    int32 month, day;
    int64 since; // the first year it is a holiday
};

const Fixed kFixedHolidays[] = {
    {1, 1, 0},  {1, 6, 0},   {5, 1, 0},   {5, 3, 0},   {8, 15, 0},
    {11, 1, 0}, {11, 11, 0}, {12, 24, 2025}, {12, 25, 0}, {12, 26, 0},
};

// Corpus Christi is the Thursday 60 days after Easter Sunday.
constexpr int64 kEasterMonday = 1, kCorpusChristi = 60;

// 1970-01-01 was a Thursday; 0 is Sunday, 6 Saturday.
int32 WeekDay(int64 days)
{
    // The second "+ 7" and "% 7" keep days before 1970 in range: -5 gives -1, then 6, a Saturday.
    return static_cast<int32>(((days + 4) % 7 + 7) % 7);
}

bool Read(const std::string& date, int64* days)
{
    // Checked first, as the cuts below rely on the fixed positions of "YYYY-MM-DD".
    if (!IsCalendarDate(date))
        return false;
    *days = DaysFromCivil(std::atoll(date.substr(0, 4).c_str()), std::atoi(date.substr(5, 2).c_str()),
                          std::atoi(date.substr(8, 2).c_str()));
    return true;
}

bool IsBusiness(int64 days)
{
    const int32 weekDay = WeekDay(days);
    if (weekDay == 0 || weekDay == 6)
        return false;
    int64 year;
    int32 month, day;
    CivilFromDays(days, &year, &month, &day);
    return !BusinessDays::IsHoliday(year, month, day);
}

} // namespace

void BusinessDays::Easter(int64 year, int32* month, int32* day)
{
    // The anonymous Gregorian algorithm (Meeus/Jones/Butcher).
    const int64 a = year % 19, b = year / 100, c = year % 100, d = b / 4, e = b % 4;
    const int64 f = (b + 8) / 25, g = (b - f + 1) / 3, h = (19 * a + b - d - g + 15) % 30;
    const int64 i = c / 4, k = c % 4, l = (32 + 2 * e + 2 * i - h - k) % 7;
    // For 2025, h is 23, l is 6 and m is 0. The sum is 143, which gives month 4 and day 19 + 1: 20
    // April.
    const int64 m = (a + 11 * h + 22 * l) / 451;
    *month = static_cast<int32>((h + l - 7 * m + 114) / 31);
    *day = static_cast<int32>((h + l - 7 * m + 114) % 31 + 1);
}

bool BusinessDays::IsHoliday(int64 year, int32 month, int32 day)
{
    for (const Fixed& fixed : kFixedHolidays)
        if (fixed.month == month && fixed.day == day && year >= fixed.since)
            return true;
    int32 easterMonth, easterDay;
    Easter(year, &easterMonth, &easterDay);
    // Day numbers make the distance hold across months: 19 June 2025 is 60 days after 20 April.
    const int64 offset = DaysFromCivil(year, month, day) - DaysFromCivil(year, easterMonth, easterDay);
    return offset == kEasterMonday || offset == kCorpusChristi;
}

bool BusinessDays::IsBusinessDay(const std::string& date)
{
    int64 days;
    return Read(date, &days) && IsBusiness(days);
}

std::string BusinessDays::After(const std::string& date, int32 count)
{
    int64 days;
    if (count < 1 || !Read(date, &days))
        return std::string();
    // The date itself is not counted. One day after "2025-12-23" passes three holidays and a
    // weekend and gives "2025-12-29".
    for (int32 found = 0; found < count;)
        if (IsBusiness(++days))
            found++;
    int64 year;
    int32 month, day;
    CivilFromDays(days, &year, &month, &day);
    return FormatDate(year, month, day);
}
