/*
 * Works out report periods from today's date by cutting and shifting date texts, and checks the
 * two ends of a period. The functions that take today expect a valid YYYY-MM-DD and do not check
 * it.
 */
#include "reports/ReportPeriod.h"

#include "store/DateRules.h"

ReportPeriod ReportPeriod::CurrentMonth(const std::string& today)
{
    // 31 days after the first always falls in the next month: 2027-02-01 leads to 2027-03-04, cut
    // back to 2027-03-01, and a day less is 2027-02-28.
    const std::string first = today.substr(0, 8) + "01";
    // The first of the next month, less a day.
    return {first, GetDateSet(GetDateSet(first, 31).substr(0, 8) + "01", -1)};
}

ReportPeriod ReportPeriod::Last30Days(const std::string& today)
{
    // Both ends count, hence 29: 2027-01-30 gives 2027-01-01.
    return {GetDateSet(today, -29), today};
}

ReportPeriod ReportPeriod::CurrentYear(const std::string& today)
{
    const std::string year = today.substr(0, 4);
    return {year + "-01-01", year + "-12-31"};
}

bool ReportPeriod::Check(std::string* reason) const
{
    int64 days = 0;
    if (!IsCalendarDate(from) || !IsCalendarDate(to)) {
        *reason = "Okres zestawienia: pola „Od” i „Do” muszą zawierać istniejące daty w postaci RRRR-MM-DD.";
        return false;
    }
    // The same day at both ends gives 0 and passes.
    if (!DaysBetween(from, to, &days) || days < 0) {
        *reason = "Okres zestawienia: data „Od” jest późniejsza niż „Do”.";
        return false;
    }
    return true;
}

std::string ReportPeriod::Text() const
{
    return from + " – " + to;
}
