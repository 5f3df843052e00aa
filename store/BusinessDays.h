#pragma once
#include <string>

#include "platform/app/SupportDefs.h"

// Polish business days: Monday to Friday, except the public holidays the law on days off
// work names: 1 and 6 January, Easter Monday, 1 and 3 May, Corpus Christi, 15 August,
// 1 and 11 November, 25 and 26 December, and 24 December from 2025 on (the Sundays among
// them, Easter and Pentecost, are off anyway). Dates are texts "YYYY-MM-DD".
class BusinessDays {
public:
    // True when that day is a public holiday.
    static bool IsHoliday(int64 year, int32 month, int32 day);
    // True when date is a business day; false for a text that is no calendar date.
    static bool IsBusinessDay(const std::string& date);
    // The count-th business day after date (1: the next business day), or empty when date
    // is no calendar date or count is below 1.
    static std::string After(const std::string& date, int32 count);
    // Easter Sunday of a Gregorian year.
    static void Easter(int64 year, int32* month, int32* day);
};
