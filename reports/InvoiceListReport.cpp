/*
 * Builds the invoice list as one section: a row for each invoice, a closing row of totals, then
 * the notes. One pass fills the rows, adds up the signed amounts and gathers the pointers from
 * which ReportContext makes the count and the notes.
 */
#include "reports/InvoiceListReport.h"

ReportTable InvoiceListReport::Build(const std::vector<ReportInvoice>& invoices, const ReportContext& context)
{
    ReportTable table;
    table.title = "Lista faktur";
    table.heading = context.Heading();
    ReportSection section;
    // Cells belong to these nine columns by position, so each row below must supply nine in this
    // order.
    section.columns = {{"Nr faktury", 54},     {"Data wyst.", 40},     {"Nabywca", 96},
                       {"NIP", 50},            {"Netto", 50, true},    {"VAT", 44, true},
                       {"Brutto", 50, true},   {"Zapłata", 86},        {"KSeF", 106}};
    // Whole grosze, so the sums are exact: 12300 and a correction of -2300 give 10000.
    int64_t net = 0, vat = 0, gross = 0;
    std::vector<const ReportInvoice*> all;
    for (const ReportInvoice& invoice : invoices) {
        all.push_back(&invoice);
        ReportRow row;
        row.cells = {ReportCell::Text(invoice.NumberText()), ReportCell::Text(invoice.issued),
                     ReportCell::Text(invoice.buyer),  ReportCell::Text(invoice.buyerNip)};
        if (invoice.HasFigures()) {
            row.cells.insert(row.cells.end(), {ReportCell::Amount(invoice.net), ReportCell::Amount(invoice.vat),
                                               ReportCell::Amount(invoice.gross)});
            net += invoice.net;
            vat += invoice.vat;
            gross += invoice.gross;
        } else {
            // Three dashes stand in for net, VAT and gross, keeping payment and KSeF in the eighth
            // and ninth cells.
            row.cells.insert(row.cells.end(), 3, ReportCell::Text("—"));
        }
        row.cells.push_back(ReportCell::Text(invoice.payment.Text()));
        row.cells.push_back(ReportCell::Text(invoice.ksef.ListText().empty() ? "poza KSeF" : invoice.ksef.ListText()));
        section.rows.push_back(std::move(row));
    }
    ReportRow total;
    total.total = true;
    // Counted skips invoices without figures, so the number agrees with the sums beside it.
    total.cells = {ReportCell::Text("Razem"), ReportCell::Text(""), ReportCell::Text(ReportContext::Counted(all, "faktur: ")),
                   ReportCell::Text(""),      ReportCell::Amount(net), ReportCell::Amount(vat),
                   ReportCell::Amount(gross), ReportCell::Text(""),    ReportCell::Text("")};
    section.rows.push_back(std::move(total));
    table.sections.push_back(std::move(section));
    table.notes = ReportContext::LeftOut(all);
    for (std::string& note : ReportContext::Corrections(all))
        table.notes.push_back(std::move(note));
    return table;
}
