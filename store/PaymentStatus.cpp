/*
 * Settles whether an invoice counts as paid before looking at its due date, then words the result
 * in Polish. A user's mark outweighs the cash rule, which applies only to an unmarked invoice.
 */
#include "store/PaymentStatus.h"

#include "store/DateRules.h"

PaymentStatus PaymentStatus::Of(const PaymentMark& mark, bool cash, const std::string& issued,
                                const std::string& due, const std::string& today)
{
    PaymentStatus status;
    status.due = due;
    if (mark.state == PaymentMark::kPaid || (mark.state == PaymentMark::kDefault && cash)) {
        status.kind = kPaid;
        status.paidOn = mark.state == PaymentMark::kPaid ? mark.paidOn : issued;
        return status;
    }
    int64 late = 0;
    if (!DaysBetween(due, today, &late)) {
        status.kind = kUnpaid;
        return status;
    }
    // The due day itself is still on time: late 0 gives kDue, late 1 gives kOverdue with
    // overdueDays 1.
    status.kind = late > 0 ? kOverdue : kDue;
    status.overdueDays = late > 0 ? late : 0;
    return status;
}

std::string PaymentStatus::Text() const
{
    switch (kind) {
    case kPaid:
        return paidOn.empty() ? "zapłacona" : "zapłacona " + paidOn;
    case kDue:
        return "do " + due;
    case kOverdue:
        return "po terminie (" + DaysText(overdueDays) + ")";
    default:
        return "niezapłacona";
    }
}

std::string DaysText(int64 days)
{
    return std::to_string(days) + (days == 1 ? " dzień" : " dni");
}
