#pragma once
#include <vector>

#include "reports/ReportContext.h"
#include "reports/ReportInvoice.h"
#include "reports/ReportTable.h"

// "Lista faktur": every invoice of the period with its number, date, buyer, NIP, net,
// VAT, gross, payment and KSeF number (or state), and the totals.
class InvoiceListReport {
public:
    static ReportTable Build(const std::vector<ReportInvoice>& invoices, const ReportContext& context);
};
