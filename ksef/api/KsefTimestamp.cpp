/*
 * Reads a strict ISO 8601 time into whole seconds since 1970 and names the UTC day of such a
 * count. Parse checks the fixed 19 characters, then an optional fraction, then a zone that must be
 * there and must end the text; the result is written only when all of it holds.
 */
#include "ksef/api/KsefTimestamp.h"

#include <cstdio>
#include <ctime>

namespace {

bool Digits(const std::string& text, size_t from, size_t count, int* value)
{
    if (from + count > text.size())
        return false;
    int read = 0;
    for (size_t i = from; i < from + count; i++) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        read = read * 10 + (text[i] - '0');
    }
    *value = read;
    return true;
}

int DaysIn(int year, int month)
{
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // The month must already be known to lie in 1 to 12, since it indexes the table; Parse tests
    // that first.
    return month == 2 && leap ? 29 : kDays[month - 1];
}

} // namespace

bool KsefTimestamp::Parse(const std::string& text, long long* seconds)
{
    int year, month, day, hour, minute, second;
    if (!Digits(text, 0, 4, &year) || text.size() < 20 || text[4] != '-' || !Digits(text, 5, 2, &month) ||
        text[7] != '-' || !Digits(text, 8, 2, &day) || text[10] != 'T' || !Digits(text, 11, 2, &hour) ||
        text[13] != ':' || !Digits(text, 14, 2, &minute) || text[16] != ':' || !Digits(text, 17, 2, &second))
        return false;
    if (year < 1970 || month < 1 || month > 12 || day < 1 || day > DaysIn(year, month) || hour > 23 ||
        minute > 59 || second > 59)
        return false;
    size_t at = 19;
    if (text[at] == '.') {
        size_t digits = 0;
        int ignored;
        // Digits answers false past the end of the text, which also ends this loop. The fraction
        // is checked for form and dropped, not rounded.
        while (Digits(text, at + 1 + digits, 1, &ignored))
            digits++;
        if (digits == 0 || digits > 9)
            return false;
        at += 1 + digits;
    }
    long long offset = 0;
    // Length is tested before the character here and below, because a fraction may have run to the
    // very end of the text.
    if (at + 1 == text.size() && text[at] == 'Z') {
        // UTC
    } else {
        int hours, minutes;
        if (at + 6 != text.size() || (text[at] != '+' && text[at] != '-') || !Digits(text, at + 1, 2, &hours) ||
            text[at + 3] != ':' || !Digits(text, at + 4, 2, &minutes) || hours > 14 || minutes > 59)
            return false;
        // "+02:00" gives 7200, which is subtracted below to reach UTC.
        offset = (text[at] == '-' ? -1 : 1) * (hours * 3600LL + minutes * 60LL);
    }
    // timegm reads these fields as UTC, so the machine's own time zone has no influence.
    std::tm parts{};
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    parts.tm_sec = second;
    *seconds = static_cast<long long>(timegm(&parts)) - offset;
    return true;
}

std::string KsefTimestamp::Day(long long seconds)
{
    const std::time_t when = static_cast<std::time_t>(seconds);
    std::tm utc{};
    gmtime_r(&when, &utc);
    char text[16];
    std::strftime(text, sizeof text, "%Y%m%d", &utc);
    return text;
}
