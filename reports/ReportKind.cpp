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
        return {!IsCalendarDate(first) || first > today ? today : first, today};
    case kCurrentMonth:
        return ReportPeriod::CurrentMonth(today);
    default:
        return ReportPeriod::Last30Days(today);
    }
}

ReportTable ReportKind::Build(const std::vector<ReportInvoice>& all, const ReportContext& context) const
{
    // The kinds of invoice the reports state; another kind is named below the rows, never
    // added up as if it were an invoice of its own.
    std::vector<ReportInvoice> invoices;
    std::string others;
    for (const ReportInvoice& invoice : all) {
        if (invoice.kind == "VAT")
            invoices.push_back(invoice);
        else
            others += (others.empty() ? "" : ", ") + invoice.number;
    }
    ReportTable table;
    switch (contents) {
    case kInvoiceList:
        table = InvoiceListReport::Build(invoices, context);
        break;
    case kUnpaid:
        table = UnpaidReport::Build(invoices, context);
        break;
    default:
        table = SalesRegisterReport::Build(invoices, context, title);
        break;
    }
    if (!others.empty())
        table.notes.push_back("Faktury korygujące tego okresu nie są jeszcze ujęte w tym zestawieniu: " + others + ".");
    return table;
}
