#pragma once
#include <string>

// The days a report covers, by the invoices' dates of issue: from and to, both "YYYY-MM-DD"
// and both included.
struct ReportPeriod {
    std::string from, to;

    // The month of `today`, from its first to its last day.
    static ReportPeriod CurrentMonth(const std::string& today);
    // The 30 days ending with `today`.
    static ReportPeriod Last30Days(const std::string& today);
    // The year of `today`, from 1 January to 31 December.
    static ReportPeriod CurrentYear(const std::string& today);

    // True when both ends are days that exist and from is not after to; else false with
    // a Polish reason.
    bool Check(std::string* reason) const;
    // "2027-01-01 – 2027-01-31".
    std::string Text() const;
};
