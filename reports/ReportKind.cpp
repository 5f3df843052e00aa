/*
 * Holds one fixed description for each of the four reports and turns it into the days to propose
 * and the finished table. A getter returns a reference to a static built on its first call, so
 * callers may keep the reference. Proposed chooses by preset and Build by contents, independently
 * of each other.
 */
#include "reports/ReportKind.h"

#include "reports/InvoiceListReport.h"
#include "reports/SalesRegisterReport.h"
#include "reports/UnpaidReport.h"
#include "store/DateRules.h"

const ReportKind& ReportKind::InvoiceList()
{
    static const ReportKind kind{"Lista faktur", "listafakturdraw", kCurrentYear, kInvoiceList};
    return kind;
}

const ReportKind& ReportKind::Unpaid()
{
    static const ReportKind kind{"Lista niezapłaconych faktur", "niezaplaconedraw", kSinceFirstInvoice, kUnpaid};
    return kind;
}

const ReportKind& ReportKind::CurrentMonth()
{
    static const ReportKind kind{"Podsumowanie - bieżący miesiąc", "podsumowaniemiesiacdraw", kCurrentMonth,
                                 kSalesRegister};
    return kind;
}

const ReportKind& ReportKind::Last30Days()
{
    static const ReportKind kind{"Podsumowanie - ostatnie 30 dni", "podsumowanie30draw", kLast30Days,
                                 kSalesRegister};
    return kind;
}

ReportPeriod ReportKind::Proposed(const std::string& today, const std::string& first) const
{
    switch (preset) {
    case kCurrentYear:
        return ReportPeriod::CurrentYear(today);
    case kSinceFirstInvoice:
        // An empty, malformed or future first date falls back to today alone: today 2027-03-10
        // with first "" gives 2027-03-10 to 2027-03-10. Comparing as text follows the calendar
        // because the dates are YYYY-MM-DD.
        return {!IsCalendarDate(first) || first > today ? today : first, today};
    case kCurrentMonth:
        return ReportPeriod::CurrentMonth(today);
    default:
        return ReportPeriod::Last30Days(today);
    }
}

ReportTable ReportKind::Build(const std::vector<ReportInvoice>& all, const ReportContext& context) const
{
    switch (contents) {
    case kInvoiceList:
        return InvoiceListReport::Build(all, context);
    case kUnpaid:
        return UnpaidReport::Build(all, context);
    default:
        // Two kinds share this report, so it is handed the title that tells them apart.
        return SalesRegisterReport::Build(all, context, title);
    }
}
