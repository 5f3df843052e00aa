#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/app/SupportDefs.h"

class dbSQL;

// What the user said of an invoice's payment. kDefault: nothing (the form of payment
// decides: cash is paid on the day of issue, a transfer is unpaid); kPaid on paidOn
// ("YYYY-MM-DD"); kUnpaid, also for a cash invoice.
struct PaymentMark {
    enum State { kDefault, kPaid, kUnpaid };
    State state = kDefault;
    std::string paidOn;
};

// Reads and writes the payment marks (table invoice_payments, made by the data file's
// update) through one connection. Every value is bound. Marking is allowed on any invoice,
// also one final in KSeF: payment is not part of the invoice. A file without the table
// (not updated, or opened read-only while damaged) has no marks: HasTable() is false,
// reads give none and writes fail saying so.
class InvoicePayments {
public:
    explicit InvoicePayments(dbSQL& db) : fDb(db) {}

    bool HasTable();
    // Marks each invoice paid on `date` (an existing day, "YYYY-MM-DD"), all of them or
    // none. False with a Polish reason (a bad date, no table, the engine's text).
    bool MarkPaid(const std::vector<int64>& ids, const std::string& date, std::string* error);
    // Marks each invoice unpaid, all or none.
    bool MarkUnpaid(const std::vector<int64>& ids, std::string* error);
    // Writes one invoice's mark (kDefault: forgets it) with no transaction of its own, for
    // a save that runs its own. False with the reason.
    bool Put(int64 id, const PaymentMark& mark, std::string* error);
    // Every stored mark, by invoice id (one query); empty without the table.
    std::unordered_map<int64, PaymentMark> ReadAll();
    // The mark of one invoice (kDefault when none is stored).
    PaymentMark Read(int64 id);

private:
    bool Write(const std::vector<int64>& ids, const PaymentMark& mark, std::string* error);

    dbSQL& fDb;
};
