#pragma once
#include <string>

#include "platform/app/SupportDefs.h"

class dbSQL;
struct PrintedInvoice;

// Builds the printed invoice of a stored one through the decision the FA(3) export takes
// (in its printing mode: the same figures, texts and dates as stored), with KOD I when
// KSeF accepted it. Reads only; one statement at a time on the caller's connection.
class InvoiceLoader {
public:
    explicit InvoiceLoader(dbSQL& db) : fDb(db) {}

    // False with a short Polish reason when the invoice is not there, a query failed or
    // its figures cannot be computed (a rate FA(3) does not know, a net that is no
    // number, a sum beyond 16 digits); invoice is then untouched.
    bool Load(int64 id, PrintedInvoice* invoice, std::string* reason);

private:
    dbSQL& fDb;
};
