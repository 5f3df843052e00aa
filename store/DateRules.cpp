/*
 * Does date arithmetic by turning year, month and day into a day number counted from 1970-01-01
 * and back, so that adding days or taking a difference is integer work. GetDateSet() lets excess
 * months and days carry, while IsCalendarDate(), DaysBetween() and NormalizeTypedDate() accept
 * only digits that name an existing day. Today's date comes from the local clock unless the
 * mutex-guarded override is set.
 */
#include "store/DateRules.h"

#include <cstdio>
#include <ctime>
#include <mutex>
#include <vector>

#include "store/AmountRules.h"
#include "store/dbSQL.h"

namespace {

std::mutex sTodayLock;
std::string sTodayOverride;

int64 FloorDiv(int64 a, int64 b)
{
    // Rounds down where C++ division truncates toward zero: -1 / 12 is 0, but here it is -1, which
    // negative years and month indexes need.
    return a / b - ((a % b != 0 && (a < 0) != (b < 0)) ? 1 : 0);
}

bool IsLeapYear(int64 year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The parts of `text` split at `separator`: each made of digits only, or false.
bool SplitDigits(const std::string& text, char separator, std::vector<std::string>* parts)
{
    parts->clear();
    std::string part;
    // The separator added at the end closes the last part, so "2026-12-", "2026--05" and an empty
    // text all fail on an empty part.
    for (char c : text + separator) {
        if (c == separator) {
            if (part.empty())
                return false;
            parts->push_back(part);
            part.clear();
        } else if (c >= '0' && c <= '9') {
            part += c;
        } else {
            return false;
        }
    }
    return true;
}

// A year of four digits, a month and a day of one or two: the day they name, if it exists.
bool ReadDayParts(const std::string& y, const std::string& m, const std::string& d,
                  int64* year, int32* month, int32* day)
{
    // The lengths are tested before converting, which keeps the numbers in range; the parts must
    // be non-empty digits, as SplitDigits() leaves them.
    if (y.size() != 4 || m.size() > 2 || d.size() > 2)
        return false;
    *year = std::stoll(y);
    *month = std::stoi(m);
    *day = std::stoi(d);
    return DayExists(*year, *month, *day);
}

} // namespace

int64 DaysFromCivil(int64 year, int64 month, int64 day)
{
    // Years are counted from March, so January and February belong to the year before and a leap
    // day comes last.
    year -= month <= 2;
    const int64 era = FloorDiv(year, 400);
    const int64 yearOfEra = year - era * 400;
    // With March as month 0, (153 * m + 2) / 5 is the number of days before month m: 31 for April,
    // 308 / 5 = 61 for May.
    const int64 dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64 dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // 400 years have 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01.
    return era * 146097 + dayOfEra - 719468;
}

void CivilFromDays(int64 days, int64* year, int32* month, int32* day)
{
    days += 719468;
    const int64 era = FloorDiv(days, 146097);
    const int64 dayOfEra = days - era * 146097;
    // Taking out the leap days passed so far leaves years of 365 days. The last term keeps day
    // 146096, the leap day that ends the era, in year 399 instead of 400.
    const int64 yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64 dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Reverses the month formula of DaysFromCivil(): day 61 gives 307 / 153 = 2, which is May, and
    // then 61 - 61 + 1 = 1, the first.
    const int64 shifted = (5 * dayOfYear + 2) / 153;
    *day = static_cast<int32>(dayOfYear - (153 * shifted + 2) / 5 + 1);
    *month = static_cast<int32>(shifted < 10 ? shifted + 3 : shifted - 9);
    *year = yearOfEra + era * 400 + (*month <= 2);
}

bool DayExists(int64 year, int32 month, int32 day)
{
    static const int32 kDaysIn[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month must pass before it is used as an index into the table.
    if (year < 1 || month < 1 || month > 12 || day < 1)
        return false;
    const int32 last = kDaysIn[month - 1] + (month == 2 && IsLeapYear(year) ? 1 : 0);
    return day <= last;
}

std::string FormatDate(int64 year, int32 month, int32 day)
{
    char buffer[64];
    snprintf(buffer, sizeof buffer, "%lld-%02d-%02d", static_cast<long long>(year), month,
             day);
    return buffer;
}

void SetTodayForTests(const std::string& date)
{
    std::lock_guard<std::mutex> lock(sTodayLock);
    sTodayOverride = date;
}

std::string GetDate()
{
    {
        std::lock_guard<std::mutex> lock(sTodayLock);
        // The copy is made while the lock is held, since another thread may be replacing the text.
        if (!sTodayOverride.empty())
            return sTodayOverride;
    }
    time_t now = time(nullptr);
    struct tm local;
    if (localtime_r(&now, &local) == nullptr)
        return FormatDate(1970, 1, 1);
    return FormatDate(local.tm_year + 1900LL, local.tm_mon + 1, local.tm_mday);
}

std::string GetDateSet(const char* date, int32 days)
{
    const std::string text = date ? date : "";
    const size_t first = text.find('-');
    const size_t second = first == std::string::npos ? first : text.find('-', first + 1);
    const std::string yearPart = text.substr(0, first);
    // With a single "-", `second` is npos and the length still reaches the end of the text, so
    // "2026-12" yields month "12".
    const std::string monthPart =
        first == std::string::npos ? "" : text.substr(first + 1, second - first - 1);
    const std::string dayPart = second == std::string::npos ? "" : text.substr(second + 1);

    // Months carry into years first, then the days (from the 1st) carry through the months.
    int64 year = ReadWholeNumber(yearPart);
    const int64 monthIndex = static_cast<int64>(ReadWholeNumber(monthPart)) - 1;
    // Month 14 of 2025 has index 13: one year carries over and month 2 of 2026 remains.
    year += FloorDiv(monthIndex, 12);
    const int64 month = monthIndex - FloorDiv(monthIndex, 12) * 12 + 1;
    // Counting from the 1st lets any day number through: 2024-01-31 plus 30 is 60 days after
    // 2024-01-01, so 2024-03-01.
    const int64 serial = DaysFromCivil(year, month, 1)
        + (static_cast<int64>(ReadWholeNumber(dayPart)) - 1) + days;

    int64 outYear;
    int32 outMonth, outDay;
    CivilFromDays(serial, &outYear, &outMonth, &outDay);
    return FormatDate(outYear, outMonth, outDay);
}

bool IsCalendarDate(const std::string& text)
{
    std::vector<std::string> parts;
    int64 year;
    int32 month, day;
    // The count is tested before the parts are indexed, and ReadDayParts() checks that the year
    // has four digits.
    return SplitDigits(text, '-', &parts) && parts.size() == 3 && parts[1].size() == 2 &&
           parts[2].size() == 2 && ReadDayParts(parts[0], parts[1], parts[2], &year, &month, &day);
}

bool DaysBetween(const std::string& from, const std::string& to, int64* days)
{
    if (!IsCalendarDate(from) || !IsCalendarDate(to))
        return false;
    // The fixed offsets 0, 5 and 8 hold only because both texts passed IsCalendarDate().
    auto serial = [](const std::string& date) {
        return DaysFromCivil(std::stoll(date.substr(0, 4)), std::stoll(date.substr(5, 2)),
                             std::stoll(date.substr(8, 2)));
    };
    *days = serial(to) - serial(from);
    return true;
}

std::string NormalizeTypedDate(const std::string& text)
{
    std::vector<std::string> parts;
    int64 year;
    int32 month, day;
    // One separator must serve the whole text, so "22.12-2026" fits neither pass and comes back
    // unchanged.
    for (char separator : {'.', '-'}) {
        if (!SplitDigits(text, separator, &parts) || parts.size() != 3)
            continue;
        // Four digits at the end mean the year is last; otherwise the first part is taken as the
        // year and must have four digits itself.
        const bool dayFirst = parts[2].size() == 4;
        const std::string& y = dayFirst ? parts[2] : parts[0];
        const std::string& d = dayFirst ? parts[0] : parts[2];
        if (ReadDayParts(y, parts[1], d, &year, &month, &day))
            return FormatDate(year, month, day);
    }
    return text;
}

std::string GetIleDni(dbSQL& db, int64 id)
{
    dbResult result = db.fetch_row("SELECT ile FROM dni WHERE id=" + std::to_string(id));
    const char* days = result.Cell(1, 0);
    // Null has to be caught here, since a std::string cannot be built from a null pointer.
    return days ? std::string(days) : std::string("0");
}
