#pragma once
#include <string>
#include <vector>

#include "reports/ReportInvoice.h"
#include "reports/ReportPeriod.h"

// What every report says above and below its rows: whose, which days, when made, and
// whether its KSeF numbers come from an environment without legal force.
struct ReportContext {
    std::string seller;
    ReportPeriod period;
    std::string today;
    std::string environment; // "test", "demo", "prod", or "" without a register

    // The lines under the title.
    std::vector<std::string> Heading() const;
    // The note on invoices whose amounts FA(3) cannot state: left out of every sum, each
    // named with the reason. Empty when there are none.
    static std::vector<std::string> LeftOut(const std::vector<const ReportInvoice*>& invoices);
    // The note on corrections among them: their amounts are signed differences. Empty
    // when there are none.
    static std::vector<std::string> Corrections(const std::vector<const ReportInvoice*>& invoices);
    // The documents added up after `prefix`: "faktur: 12", "faktur: 12, w tym korekt: 2".
    static std::string Counted(const std::vector<const ReportInvoice*>& invoices, const std::string& prefix);
};
