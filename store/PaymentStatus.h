#pragma once
#include <string>

#include "platform/app/SupportDefs.h"
#include "store/InvoicePayments.h"

// An invoice's payment as the lists and reports say it, worked out from what the user
// marked, the form of payment and the dates. Pure.
struct PaymentStatus {
    enum Kind {
        kPaid,    // paid on paidOn (may be empty: a cash invoice with no issue date)
        kDue,     // unpaid, the due date not passed
        kOverdue, // unpaid for overdueDays days past the due date
        kUnpaid,  // unpaid, without a due date to go by
    };
    Kind kind = kUnpaid;
    std::string paidOn;
    std::string due;
    int64 overdueDays = 0;

    // cash: the invoice's form of payment is cash, which counts as paid on the day of
    // issue unless marked unpaid. issued, due and today are date texts.
    static PaymentStatus Of(const PaymentMark& mark, bool cash, const std::string& issued,
                            const std::string& due, const std::string& today);

    bool Paid() const { return kind == kPaid; }
    // "zapłacona 2027-01-10", "do 2027-01-16", "po terminie (5 dni)", "niezapłacona".
    std::string Text() const;
};

// "1 dzień", "2 dni", "5 dni": the days as Polish counts them.
std::string DaysText(int64 days);
