#pragma once
#include <string>

#include "platform/app/SupportDefs.h"

class dbSQL;

// Dates are texts "%d-%02d-%02d": year, month 01-12, day 01-31, proleptic Gregorian.

// Days since 1970-01-01 of a proleptic Gregorian date (month 1-12, day from 1), and back.
int64 DaysFromCivil(int64 year, int64 month, int64 day);
void CivilFromDays(int64 days, int64* year, int32* month, int32* day);
// True when that day is in the calendar (from year 1 on).
bool DayExists(int64 year, int32 month, int32 day);

// `year`-`month`-`day` written as a date text, without any checking or carrying.
std::string FormatDate(int64 year, int32 month, int32 day);

// Today's date in local time as a date text (or the test override, see below).
std::string GetDate();

// Test seam: while set to a non-empty text, GetDate() returns it. Never set by the program.
void SetTodayForTests(const std::string& date);

// `date` plus `days` days (negative goes back), by pure calendar arithmetic. The text is
// split at its first and second "-" into year, month and day, each read as its leading
// whole number (a missing or unreadable part reads as 0). Out-of-range months carry into
// years first, then days carry into months: "2008-02-30" is 2008-03-01, a day 0 is the
// last day of the month before, month 0 is December of the year before. Never fails.
std::string GetDateSet(const char* date, int32 days);
inline std::string GetDateSet(const std::string& date, int32 days)
{
    return GetDateSet(date.c_str(), days);
}

// True when `text` is written YYYY-MM-DD (four digits, two, two) and that day exists.
bool IsCalendarDate(const std::string& text);

// The days from `from` to `to` (negative when `to` is earlier), both calendar dates
// (IsCalendarDate); false when either is not.
bool DaysBetween(const std::string& from, const std::string& to, int64* days);

// A date as a Pole types it: "22.12.2026" and "22-12-2026" (day first), also "2026-12-5",
// with one or two digits of day and month, become "2026-12-22" when that day exists. Any
// other text, an impossible day included, comes back as it is.
std::string NormalizeTypedDate(const std::string& text);

// The `ile` text of the payment term `id` ("SELECT ile FROM dni WHERE id=<id>" on `db`),
// as a copy of its own; "0" when there is no such row, the value is NULL or the query fails.
std::string GetIleDni(dbSQL& db, int64 id);
