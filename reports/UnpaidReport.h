#pragma once
#include <vector>

#include "reports/ReportContext.h"
#include "reports/ReportInvoice.h"
#include "reports/ReportTable.h"

// "Lista niezapłaconych faktur": the invoices of the period not paid as of today, the
// longest overdue first (with their days overdue), then those not yet due by their due
// date; then the totals per buyer, the most owed first.
class UnpaidReport {
public:
    static ReportTable Build(const std::vector<ReportInvoice>& invoices, const ReportContext& context);
};
