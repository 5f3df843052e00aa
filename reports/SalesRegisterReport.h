#pragma once
#include <vector>

#include "reports/ReportContext.h"
#include "reports/ReportInvoice.h"
#include "reports/ReportTable.h"

// "Podsumowanie": the sales register an accountant asks for. Each invoice with a row per
// VAT rate it carries (the kinds FA(3) writes: 23, 8, 5, 0 KR, 0 WDT, 0 EX, zw, ...), its
// KSeF number or the JPK_V7 mark of an invoice outside KSeF ("BFK"); then the sums per
// rate, in FA(3)'s order with the fields they go to, and the total. Every amount is the
// invoice's FA(3) figure (P_13_x, P_14_x, P_15), signed, so a kind of invoice with
// negative figures adds up as it is.
class SalesRegisterReport {
public:
    // title: "Podsumowanie - bieżący miesiąc" or "- ostatnie 30 dni".
    static ReportTable Build(const std::vector<ReportInvoice>& invoices, const ReportContext& context,
                             const std::string& title);
};
