/*
 * Pins the date rules with tables of cases: reading typed dates, adding days, formatting, today's
 * date and the days of a payment term. The date tests call plain functions, while the PaymentTerms
 * tests need the data file of DataFileFixture. The time zone and the test date are shared by the
 * whole process, so the tests that change them set them back before they end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "DataFileFixture.h"
#include "StdoutCapture.h"
#include "store/DateRules.h"
#include "store/dbSQL.h"

namespace {

struct DateCase {
    const char* date;
    int32 days;
    const char* result;
};

// A typed date needs a four-digit year and the same separator twice; day-first and year-first
// orders are both read. Text that fails comes back unchanged, so the result alone reports no
// error: IsCalendarDate on that result tells a real date from a leftover.
TEST(DateRules, TypedDatesBecomeCalendarDatesOnlyWhenTheDayExists)
{
    struct Case {
        const char* typed;
        const char* normalized;
        bool isDate; // of the typed text as it stands
    };
    const Case cases[] = {
        {"2026-12-22", "2026-12-22", true},
        {"22.12.2026", "2026-12-22", false},
        {"22-12-2026", "2026-12-22", false},
        {"5.1.2026", "2026-01-05", false},
        {"2026-1-5", "2026-01-05", false},
        {"2024-02-29", "2024-02-29", true},
        {"2000-02-29", "2000-02-29", true},
        // Days that do not exist stay as typed.
        {"2026-02-30", "2026-02-30", false},
        {"29.02.2025", "29.02.2025", false},
        {"1900-02-29", "1900-02-29", false},
        {"2026-13-01", "2026-13-01", false},
        {"2026-04-31", "2026-04-31", false},
        {"2026-00-10", "2026-00-10", false},
        {"0000-01-01", "0000-01-01", false},
        // Not a date at all.
        {"22122025", "22122025", false},
        {"22.12-2026", "22.12-2026", false},
        {"2026--12-22", "2026--12-22", false},
        {"26-12-22", "26-12-22", false},
        {"2026-12-022", "2026-12-022", false},
        {"", "", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NormalizeTypedDate(c.typed), c.normalized) << c.typed;
        EXPECT_EQ(IsCalendarDate(c.typed), c.isDate) << c.typed;
    }
}

// Unlike NormalizeTypedDate, GetDateSet refuses nothing. Months beyond 12 carry into years first,
// then the day is counted on from the start of that month: in "2007-25-10" month 25 is January
// 2009, and 5 days more give 2009-01-15. Month 0 is the December before and day 0 the last day of
// the month before, so "2007" alone goes to December 2006 and then back to 2006-11-30. A year too
// large for int32 is held at 2147483647.
TEST(DateRules, GetDateSetAddsDaysByTheCalendar)
{
    const DateCase cases[] = {
        // Across months and years.
        {"2007-01-25", 14, "2007-02-08"},
        {"2006-12-25", 14, "2007-01-08"},
        {"2007-12-31", 1, "2008-01-01"},
        {"2007-01-31", 30, "2007-03-02"},
        {"2007-04-30", 1, "2007-05-01"},
        {"2007-01-01", 365, "2008-01-01"},
        {"2024-06-15", 60, "2024-08-14"},
        // Leap years: every 4th, not every 100th, but every 400th.
        {"2008-02-20", 10, "2008-03-01"},
        {"2007-02-20", 10, "2007-03-02"},
        {"2008-02-28", 1, "2008-02-29"},
        {"2000-02-28", 1, "2000-02-29"},
        {"1900-02-28", 1, "1900-03-01"},
        {"2100-02-28", 1, "2100-03-01"},
        {"2008-01-01", 366, "2009-01-01"},
        // No days: the date itself, written in full.
        {"2007-01-08", 0, "2007-01-08"},
        {"2007-1-8", 0, "2007-01-08"},
        {"2007-01-08 12:30", 0, "2007-01-08"},
        // Going back.
        {"2007-01-08", -14, "2006-12-25"},
        {"2008-03-01", -1, "2008-02-29"},
        {"2007-03-01", -1, "2007-02-28"},
        {"2007-01-01", -365, "2006-01-01"},
        // Far off.
        {"2007-01-01", 36524, "2107-01-01"},
        {"9999-12-31", 1, "10000-01-01"},
        {"1-01-01", -1, "0-12-31"},
        // Days and months beyond their range carry over.
        {"2007-02-30", 0, "2007-03-02"},
        {"2008-02-30", 0, "2008-03-01"},
        {"2007-01-32", 0, "2007-02-01"},
        {"2007-13-01", 0, "2008-01-01"},
        {"2007-25-10", 5, "2009-01-15"},
        {"2007-03-00", 0, "2007-02-28"},
        {"2007-00-15", 0, "2006-12-15"},
        {"2007-01-400", 0, "2008-02-04"},
        // Missing or unreadable parts read as 0.
        {"2007-05", 0, "2007-04-30"},
        {"2007", 0, "2006-11-30"},
        {"2007--", 1, "2006-12-01"},
        {"", 0, "-1-11-30"},
        {"abc", 0, "-1-11-30"},
        {"dziś-jutro-wczoraj", 31, "-1-12-31"},
        {"2007-xx-10", 0, "2006-12-10"},
        {"2007-05-10-extra", 0, "2007-05-10"},
        {"99999999999-01-01", 0, "2147483647-01-01"},
    };
    for (const DateCase& c : cases)
        EXPECT_EQ(GetDateSet(c.date, c.days), c.result) << c.date << " + " << c.days;
    // A null pointer gives the same date as text without readable parts, such as "abc".
    EXPECT_EQ(GetDateSet(static_cast<const char*>(nullptr), 0), "-1-11-30");
}

TEST(DateRules, GetDateSetGoesThereAndBackForAnyNumberOfDays)
{
    // Each value must have a negative that fits int32, because the way back uses -days; the lowest
    // int32 has none. The largest one leads to years of seven digits, which GetDateSet must be
    // able to read again.
    for (int32 days : {1, 59, 146097, 1000000, 2147483647, -700000}) {
        for (const char* date : {"2007-01-01", "2008-02-29", "9999-12-31", "2007-1-32"}) {
            std::string there = GetDateSet(date, days);
            // Compared with the date after adding 0 days, not with the input, because "2007-1-32"
            // comes back as 2007-02-01.
            EXPECT_EQ(GetDateSet(there, -days), GetDateSet(date, 0)) << date << " " << days;
        }
    }
}

// Adding seconds to local midnight would go wrong here: in Warsaw 2007-10-28 has 25 hours, so
// 86400 seconds later it is 23:00 on the same day and not 2007-10-29.
TEST(DateRules, GetDateSetIgnoresTimeZoneAndDaylightSaving)
{
    const char* saved = getenv("TZ");
    // Copied because setenv may invalidate the pointer that getenv returned.
    std::string previous = saved ? saved : "";
    const DateCase cases[] = {
        {"2007-03-20", 10, "2007-03-30"},  // spring change in Europe: 25 March
        {"2007-10-27", 1, "2007-10-28"},   // autumn change: 28 October
        {"2007-10-28", 1, "2007-10-29"},
    };
    for (const char* zone : {"UTC", "Europe/Warsaw", "America/Sao_Paulo", "Pacific/Kiritimati"}) {
        setenv("TZ", zone, 1);
        tzset();
        for (const DateCase& c : cases)
            EXPECT_EQ(GetDateSet(c.date, c.days), c.result) << zone << " " << c.date;
    }
    // A variable that was unset must be removed again, as an empty TZ is not the same as none.
    if (saved)
        setenv("TZ", previous.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST(DateRules, FormatDatePadsMonthAndDay)
{
    EXPECT_EQ(FormatDate(2007, 1, 8), "2007-01-08");
    EXPECT_EQ(FormatDate(2024, 12, 31), "2024-12-31");
    // The year is written without padding, so the text can be shorter than ten characters.
    EXPECT_EQ(FormatDate(999, 3, 4), "999-03-04");
}

// Midnight may pass while the test runs, so the clock is read before and after GetDate and either
// day is accepted.
TEST(DateRules, GetDateIsTodayLocallyOrTheTestDate)
{
    time_t before = time(nullptr);
    std::string today = GetDate();
    time_t after = time(nullptr);
    ASSERT_GE(today.size(), 10u);
    // The dashes are found from the end because the year has no fixed length: in "2024-12-31" they
    // are at 10-6=4 and 10-3=7.
    EXPECT_EQ(today.substr(today.size() - 6, 1), "-") << today;
    EXPECT_EQ(today.substr(today.size() - 3, 1), "-") << today;
    std::string expected[2];
    time_t moments[2] = {before, after};
    for (int i = 0; i < 2; i++) {
        struct tm local;
        localtime_r(&moments[i], &local);
        // tm_year counts from 1900 and tm_mon from 0.
        expected[i] = FormatDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    }
    EXPECT_TRUE(today == expected[0] || today == expected[1]) << today;

    SetTodayForTests("2009-01-05");
    EXPECT_EQ(GetDate(), "2009-01-05");
    // The test date outlasts this test, so it is dropped here for later callers of GetDate.
    SetTodayForTests("");
    EXPECT_NE(GetDate(), "2009-01-05");
}

using PaymentTerms = DataFileFixture;

// Ids 1 to 5 are the rows of a new data file; row 6 is added to have a term whose days are NULL.
// That row and ids that do not exist all read as "0".
TEST_F(PaymentTerms, GetIleDniReadsTheDaysOfATerm)
{
    dbSQL db;
    StdoutCapture capture;
    ASSERT_TRUE(db.exec("INSERT INTO dni (id, ile) VALUES (6, NULL)"));
    capture.Take();
    const struct {
        int32 id;
        const char* days;
    } cases[] = {{1, "7"}, {2, "14"}, {3, "21"}, {4, "30"}, {5, "60"},
                 {0, "0"}, {-1, "0"}, {6, "0"}, {2147483647, "0"}};
    for (const auto& c : cases)
        EXPECT_EQ(GetIleDni(db, c.id), c.days) << c.id;
    // Discards what the loop printed, so that the next Take holds the output of a single call and
    // shows that it runs exactly one query.
    capture.Take();
    GetIleDni(db, 2);
    EXPECT_EQ(capture.Take(), "SQL fetch_row Query: SELECT ile FROM dni WHERE id=2\n");
}

TEST_F(PaymentTerms, GetIleDniOnAClosedConnectionIsZero)
{
    StdoutCapture quiet;
    // A read-only open does not create the file, so this connection never opens. The result is the
    // same "0" as for an unknown term, and a caller cannot tell the two apart by it.
    dbSQL db(fFolder.File("missing.db"), dbSQL::kReadOnly);
    EXPECT_EQ(GetIleDni(db, 1), "0");
}

} // namespace
