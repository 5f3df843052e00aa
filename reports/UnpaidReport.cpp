/*
 * Sorts a period's invoices into corrections and unpaid ones, and turns the unpaid ones into a
 * table of two sections, one row per invoice and then one row per buyer. Build sorts a single
 * vector of pointers and hands it to both section builders, so their counts and sums agree. The
 * pointers lead into the caller's invoices, which must stay in place until Build returns. An
 * invoice without figures is listed and counted but adds nothing to an amount.
 */
#include "reports/UnpaidReport.h"

#include <algorithm>
#include <map>

namespace {

// Overdue first, the longest first; then by due date; those without one last.
bool Sooner(const ReportInvoice* a, const ReportInvoice* b)
{
    const PaymentStatus& x = a->payment;
    const PaymentStatus& y = b->payment;
    // The groups are numbered 0 for overdue, 1 for due and 2 for any other kind, and a lower
    // number sorts first.
    auto rank = [](const PaymentStatus& s) { return s.kind == PaymentStatus::kOverdue ? 0 : s.kind == PaymentStatus::kDue ? 1 : 2; };
    if (rank(x) != rank(y))
        return rank(x) < rank(y);
    // Days count only between two overdue invoices, the larger number first: 30 days late comes
    // before 5. Equal days fall through to the due date.
    if (x.kind == PaymentStatus::kOverdue && x.overdueDays != y.overdueDays)
        return x.overdueDays > y.overdueDays;
    if (x.due != y.due)
        return x.due < y.due;
    // The id settles full ties, so the order does not depend on how the invoices came in.
    return a->id < b->id;
}

// One buyer's running sums. The overdue amount is a part of the total, not an addition to it.
struct Owed {
    std::string buyer, nip;
    size_t invoices = 0;
    int64_t overdue = 0, total = 0;
};

// Adds to *overdue and *total without clearing them, so the caller must start both at zero.
ReportSection Invoices(const std::vector<const ReportInvoice*>& unpaid, int64_t* overdue, int64_t* total)
{
    ReportSection section;
    section.title = "Faktury niezapłacone";
    section.columns = {{"Nr faktury", 60},       {"Data wyst.", 44}, {"Termin", 44},
                       {"Po terminie", 56, true}, {"Nabywca", 212},   {"NIP", 86},
                       {"Do zapłaty", 74, true}};
    for (const ReportInvoice* invoice : unpaid) {
        const bool late = invoice->payment.kind == PaymentStatus::kOverdue;
        ReportRow row;
        row.cells = {ReportCell::Text(invoice->number),
                     ReportCell::Text(invoice->issued),
                     ReportCell::Text(invoice->payment.due),
                     ReportCell::Text(late ? DaysText(invoice->payment.overdueDays) : ""),
                     ReportCell::Text(invoice->buyer),
                     ReportCell::Text(invoice->buyerNip),
                     invoice->HasFigures() ? ReportCell::Amount(invoice->gross) : ReportCell::Text("—")};
        section.rows.push_back(std::move(row));
        // A late invoice goes into both sums: a late 100 and a not yet due 50 give a total of 150
        // with 100 overdue.
        if (invoice->HasFigures()) {
            *total += invoice->gross;
            *overdue += late ? invoice->gross : 0;
        }
    }
    return section;
}

ReportSection PerBuyer(const std::vector<const ReportInvoice*>& unpaid)
{
    // The key is name and NIP together, so one NIP under two spellings of the name gives two rows.
    std::map<std::pair<std::string, std::string>, Owed> owed;
    for (const ReportInvoice* invoice : unpaid) {
        Owed& one = owed[{invoice->buyer, invoice->buyerNip}];
        one.buyer = invoice->buyer;
        one.nip = invoice->buyerNip;
        one.invoices++;
        // The invoice is counted before this skip, which keeps the buyers' counts adding up to
        // unpaid.size().
        if (!invoice->HasFigures())
            continue;
        one.total += invoice->gross;
        one.overdue += invoice->payment.kind == PaymentStatus::kOverdue ? invoice->gross : 0;
    }
    std::vector<Owed> buyers;
    for (auto& entry : owed)
        buyers.push_back(entry.second);
    // The map yields buyers by name, then NIP; the stable sort keeps that order among equal
    // totals.
    std::stable_sort(buyers.begin(), buyers.end(), [](const Owed& a, const Owed& b) { return a.total > b.total; });
    ReportSection section;
    section.title = "Razem według nabywców";
    section.columns = {{"Nabywca", 236}, {"NIP", 70}, {"Faktur", 50, true}, {"Po terminie", 110, true},
                       {"Do zapłaty", 110, true}};
    for (const Owed& buyer : buyers)
        section.rows.push_back({{ReportCell::Text(buyer.buyer), ReportCell::Text(buyer.nip),
                                 ReportCell::Text(std::to_string(buyer.invoices)), ReportCell::Amount(buyer.overdue),
                                 ReportCell::Amount(buyer.total)}});
    return section;
}

} // namespace

ReportTable UnpaidReport::Build(const std::vector<ReportInvoice>& invoices, const ReportContext& context)
{
    // A correction is settled with the invoice it corrects, not owed on its own: named
    // below the rows, never added up.
    std::vector<const ReportInvoice*> unpaid;
    std::string corrections;
    for (const ReportInvoice& invoice : invoices) {
        // Tested before the payment, so a correction goes to the note whether or not it is paid.
        if (invoice.IsCorrection())
            corrections += (corrections.empty() ? "" : ", ") + invoice.NumberText();
        else if (!invoice.payment.Paid())
            unpaid.push_back(&invoice);
    }
    std::stable_sort(unpaid.begin(), unpaid.end(), Sooner);

    ReportTable table;
    table.title = "Lista niezapłaconych faktur";
    table.heading = context.Heading();
    table.heading.push_back("Stan zapłat na dzień " + context.today);
    int64_t overdue = 0, total = 0;
    table.sections.push_back(Invoices(unpaid, &overdue, &total));
    // This reference points into table.sections, so both sum rows must be added before the next
    // section is pushed, which may move the elements.
    ReportSection& first = table.sections.back();
    ReportRow sum;
    sum.total = true;
    sum.cells = {ReportCell::Text("Razem"), ReportCell::Text(""), ReportCell::Text(""),
                 ReportCell::Text(""), ReportCell::Text("faktur: " + std::to_string(unpaid.size())),
                 ReportCell::Text(""), ReportCell::Amount(total)};
    first.rows.push_back(sum);
    ReportRow late;
    late.total = true;
    late.cells = {ReportCell::Text(""), ReportCell::Text(""), ReportCell::Text(""), ReportCell::Text(""),
                  ReportCell::Text("w tym po terminie"), ReportCell::Text(""), ReportCell::Amount(overdue)};
    first.rows.push_back(late);

    ReportSection buyers = PerBuyer(unpaid);
    ReportRow all;
    all.total = true;
    all.cells = {ReportCell::Text("Razem"), ReportCell::Text(""), ReportCell::Text(std::to_string(unpaid.size())),
                 ReportCell::Amount(overdue), ReportCell::Amount(total)};
    buyers.rows.push_back(all);
    table.sections.push_back(std::move(buyers));
    // This assignment replaces the whole list of notes, so the note on corrections has to be
    // appended after it.
    table.notes = ReportContext::LeftOut(unpaid);
    if (!corrections.empty())
        table.notes.push_back("Faktury korygujące tego okresu (rozliczane z fakturą korygowaną, poza tą listą): " +
                              corrections + ".");
    return table;
}
