#include "store/migrations/MigrationStep.h"

// Version 9: whether an invoice was paid, and when. Payment is not invoice content: an
// invoice final in KSeF production still takes it, and the final triggers leave the table
// alone. An invoice without a row follows its form of payment (cash: paid on the day of
// issue; transfer: unpaid); a row says "paid on that day" or "unpaid" in so many words.
std::string PaymentsStep()
{
    return "CREATE TABLE invoice_payments (\n"
           "    document_id INTEGER PRIMARY KEY,\n"
           "    paid INTEGER NOT NULL CHECK (paid IN (0, 1)),\n"
           "    paid_on TEXT CHECK ((paid = 1) = (paid_on IS NOT NULL)),\n"
           "    updated_at TEXT\n"
           ");\n"
           "CREATE TRIGGER invoice_payments_forget_deleted AFTER DELETE ON documents "
           "BEGIN DELETE FROM invoice_payments WHERE document_id = OLD.id; END;\n";
}
