#pragma once
#include <string>
#include <vector>

#include "reports/ReportInvoice.h"
#include "reports/ReportPeriod.h"

class dbSQL;

// Reads the invoices issued in a period, in the order of their ids, with their amounts
// as FA(3) states them, their payment as of `today` and what the KSeF register says of
// them in the environment invoices go to now. A handful of queries whatever the number
// of invoices; only SELECTs.
class ReportReader {
public:
    explicit ReportReader(dbSQL& db) : fDb(db) {}

    // False with the engine's text when a query fails.
    bool Read(const ReportPeriod& period, const std::string& today, std::vector<ReportInvoice>* invoices,
              std::string* error);
    // The seller's name for the reports' heading ("" when there is none).
    std::string SellerName();
    // The environment invoices go to now ("test", "demo", "prod"; "" without a register).
    std::string Environment();
    // The issue date of the earliest invoice, or "" when there is none.
    std::string FirstIssueDate();

private:
    dbSQL& fDb;
};
