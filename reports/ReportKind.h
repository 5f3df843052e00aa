#pragma once
#include <string>
#include <vector>

#include "reports/ReportContext.h"
#include "reports/ReportInvoice.h"
#include "reports/ReportTable.h"

// The four "Zestawienia": what each is called, the days it proposes and what it makes of
// the invoices it reads. One table; the report window is the same for all.
struct ReportKind {
    enum Preset { kCurrentYear, kSinceFirstInvoice, kCurrentMonth, kLast30Days };
    enum Contents { kInvoiceList, kUnpaid, kSalesRegister };

    const char* title;    // the menu item, the window's title and the report's
    const char* viewName; // the window's background view (one window of a kind)
    Preset preset;
    Contents contents;

    static const ReportKind& InvoiceList();
    static const ReportKind& Unpaid();
    static const ReportKind& CurrentMonth();
    static const ReportKind& Last30Days();

    // The days proposed when the window opens; first: the earliest issue date stored
    // ("" when there is none).
    ReportPeriod Proposed(const std::string& today, const std::string& first) const;
    ReportTable Build(const std::vector<ReportInvoice>& invoices, const ReportContext& context) const;
};
