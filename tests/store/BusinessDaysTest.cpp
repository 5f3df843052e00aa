// Polish business days and the deadlines of invoices issued offline: every day of
// 2026–2035 against a table of that decade's holidays, and the deadlines of each mode.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "store/BusinessDays.h"
#include "store/DateRules.h"
#include "store/OfflineMode.h"

namespace {

// Easter Monday and Corpus Christi of each year, from the church calendar.
struct MovableHolidays {
    int year;
    const char* easterMonday;
    const char* corpusChristi;
};

const MovableHolidays kMovable[] = {
    {2026, "2026-04-06", "2026-06-04"}, {2027, "2027-03-29", "2027-05-27"}, {2028, "2028-04-17", "2028-06-15"},
    {2029, "2029-04-02", "2029-05-31"}, {2030, "2030-04-22", "2030-06-20"}, {2031, "2031-04-14", "2031-06-12"},
    {2032, "2032-03-29", "2032-05-27"}, {2033, "2033-04-18", "2033-06-16"}, {2034, "2034-04-10", "2034-06-08"},
    {2035, "2035-03-26", "2035-05-24"},
};

const char* const kFixed[] = {"01-01", "01-06", "05-01", "05-03", "08-15", "11-01", "11-11", "12-24", "12-25", "12-26"};

TEST(BusinessDays, EveryDayOfTheDecadeAgainstTheTableOfHolidays)
{
    std::set<std::string> holidays;
    for (const MovableHolidays& year : kMovable) {
        holidays.insert(year.easterMonday);
        holidays.insert(year.corpusChristi);
        for (const char* day : kFixed)
            holidays.insert(std::to_string(year.year) + "-" + day);
    }
    // 2026-01-01 was a Thursday; the week goes on from there.
    int weekDay = 4;
    for (std::string date = "2026-01-01"; date < "2036-01-01"; date = GetDateSet(date, 1), weekDay = (weekDay + 1) % 7) {
        const bool expected = weekDay != 0 && weekDay != 6 && holidays.count(date) == 0;
        EXPECT_EQ(BusinessDays::IsBusinessDay(date), expected) << date;
    }
}

TEST(BusinessDays, ChristmasEveIsAHolidayOnlyFrom2025)
{
    EXPECT_FALSE(BusinessDays::IsHoliday(2024, 12, 24));
    EXPECT_TRUE(BusinessDays::IsHoliday(2025, 12, 24));
    // 2024-12-24 was a Tuesday: a business day then.
    EXPECT_TRUE(BusinessDays::IsBusinessDay("2024-12-24"));
}

TEST(BusinessDays, NotADateHasNoBusinessDayAfterIt)
{
    for (const char* text : {"", "2026-02-30", "30.01.2026", "2026-1-5"}) {
        EXPECT_FALSE(BusinessDays::IsBusinessDay(text)) << text;
        EXPECT_EQ(BusinessDays::After(text, 1), "") << text;
    }
    EXPECT_EQ(BusinessDays::After("2026-05-04", 0), "");
}

TEST(OfflineDeadline, EachModeCountsItsBusinessDays)
{
    struct Case {
        OfflineMode::Mode mode;
        const char* issued;
        const char* end;
        const char* deadline;
    };
    const Case cases[] = {
        // offline24: the next business day after the issue date.
        {OfflineMode::kOffline24, "2027-01-04", "", "2027-01-05"},   // Monday → Tuesday
        {OfflineMode::kOffline24, "2027-01-05", "", "2027-01-07"},   // over Epiphany
        {OfflineMode::kOffline24, "2027-01-02", "", "2027-01-04"},   // Saturday → Monday
        {OfflineMode::kOffline24, "2026-12-18", "", "2026-12-21"},   // Friday → Monday
        {OfflineMode::kOffline24, "2026-12-23", "", "2026-12-28"},   // over Christmas Eve and Christmas
        {OfflineMode::kOffline24, "2026-04-03", "", "2026-04-07"},   // Good Friday is worked, Easter Monday not
        {OfflineMode::kOffline24, "2026-12-31", "", "2027-01-04"},   // over New Year's Day and the weekend
        // offline: the next business day after the announced end.
        {OfflineMode::kOffline, "2026-06-01", "2026-06-03", "2026-06-05"}, // over Corpus Christi
        {OfflineMode::kOffline, "2026-04-30", "2026-04-30", "2026-05-04"}, // over 1 May and the weekend
        // awaryjny: seven business days after the end of the failure.
        {OfflineMode::kEmergency, "2025-07-09", "2025-07-12", "2025-07-22"}, // the Ministry's own example
        {OfflineMode::kEmergency, "2026-12-21", "2026-12-22", "2027-01-05"}, // over Christmas and New Year
        {OfflineMode::kEmergency, "2027-05-01", "2027-05-02", "2027-05-12"}, // over 3 May
    };
    for (const Case& c : cases)
        EXPECT_EQ(OfflineMode::Deadline(c.mode, c.issued, c.end), c.deadline)
            << OfflineMode::Name(c.mode) << " " << c.issued << " " << c.end;
    // A mode that runs from an end needs one.
    EXPECT_EQ(OfflineMode::Deadline(OfflineMode::kOffline, "2027-01-04", ""), "");
}

TEST(OfflineDeadline, ModesAreNamedAsStored)
{
    for (OfflineMode::Mode mode : {OfflineMode::kOffline24, OfflineMode::kOffline, OfflineMode::kEmergency}) {
        OfflineMode::Mode read;
        ASSERT_TRUE(OfflineMode::Parse(OfflineMode::Name(mode), &read));
        EXPECT_EQ(read, mode);
    }
    OfflineMode::Mode read;
    EXPECT_FALSE(OfflineMode::Parse("Offline24", &read));
    EXPECT_FALSE(OfflineMode::NeedsEnd(OfflineMode::kOffline24));
    EXPECT_TRUE(OfflineMode::NeedsEnd(OfflineMode::kEmergency));
}

} // namespace
