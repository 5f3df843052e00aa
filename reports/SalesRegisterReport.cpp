/*
 * Builds the sales register: the invoices with a row for each of their VAT rates, then the sums
 * per rate and over all rates. Invoices fills the first section and collects the rate totals on
 * the way, so it must run before Rates, which sorts them and writes them out. Only invoices with
 * figures reach those totals. The notes come from ReportContext, with a fixed one at the end.
 */
#include "reports/SalesRegisterReport.h"

#include <algorithm>
#include <iterator>

namespace {

// The rates in the order FA(3) lists its sums; a rate not named here comes after them.
const char* const kRateOrder[] = {"23", "22", "8", "7", "5", "4", "3", "0 KR", "0 WDT", "0 EX",
                                  "zw", "np I", "np II", "oo"};

// A rate missing from the list gets 14, one past the last index, so such rates sort after the
// listed ones; "23" gets 0.
size_t RatePlace(const std::string& rate)
{
    auto found = std::find(std::begin(kRateOrder), std::end(kRateOrder), rate);
    return size_t(found - std::begin(kRateOrder));
}

// One row of the sums per rate.
struct RateTotal {
    Fa3RateSum sum;
    // Goes up once for each sum added: an invoice with rates 23 and 8 counts under both.
    size_t invoices = 0;
};

ReportSection Invoices(const std::vector<ReportInvoice>& invoices, std::vector<RateTotal>* rates)
{
    ReportSection section;
    section.title = "Faktury";
    // The widths add up to 576, the room between kLeft and kRight, so a wider column must take its
    // units from another. The last column is firstOnly as well, so its text is drawn once beside
    // several rates.
    section.columns = {{"Lp.", 22, true, true},   {"Nr faktury", 56, false, true}, {"Data wyst.", 40, false, true},
                       {"Data sprz.", 40, false, true}, {"Nabywca", 100, false, true},
                       {"NIP", 52, false, true},  {"Stawka", 34},  {"Netto", 52, true},
                       {"VAT", 46, true},         {"Brutto", 52, true},
                       {"KSeF / oznaczenie", 82, false, true}};
    size_t place = 0;
    for (const ReportInvoice& invoice : invoices) {
        // Each rate row carries these cells in full, though the page draws them once per record.
        // An empty sale date is shown as the date of issue.
        const std::vector<ReportCell> who = {
            ReportCell::Text(std::to_string(++place)), ReportCell::Text(invoice.NumberText()),
            ReportCell::Text(invoice.issued),          ReportCell::Text(invoice.sold.empty() ? invoice.issued : invoice.sold),
            ReportCell::Text(invoice.buyer),           ReportCell::Text(invoice.buyerNip)};
        const ReportCell mark = ReportCell::Text(invoice.ksef.RegisterText());
        // Without figures the invoice keeps its place in the numbering and gets a single row of
        // dashes. It adds nothing to the rate totals.
        if (!invoice.HasFigures()) {
            ReportRow row;
            row.cells = who;
            row.cells.insert(row.cells.end(), {ReportCell::Text("—"), ReportCell::Text("—"), ReportCell::Text("—"),
                                               ReportCell::Text("—"), mark});
            section.rows.push_back(std::move(row));
            continue;
        }
        for (size_t i = 0; i < invoice.sums.size(); i++) {
            const Fa3RateSum& sum = invoice.sums[i];
            ReportRow row;
            // An invoice with three rates makes three rows, the last two continued, which the page
            // layout keeps together as one block.
            row.continued = i > 0;
            row.cells = who;
            row.cells.insert(row.cells.end(), {ReportCell::Text(sum.rate), ReportCell::Amount(sum.net),
                                               ReportCell::Amount(sum.vat), ReportCell::Amount(sum.gross), mark});
            section.rows.push_back(std::move(row));
            auto total = std::find_if(rates->begin(), rates->end(),
                                      [&sum](const RateTotal& t) { return t.sum.rate == sum.rate; });
            if (total == rates->end()) {
                // A new rate starts at zero because the amounts are added below, for new and known
                // rates alike. push_back may move the elements, so total is taken afresh
                // afterwards.
                rates->push_back({Fa3RateSum{sum.rate, sum.netField, sum.vatField, 0, 0, 0}, 0});
                total = rates->end() - 1;
            }
            total->sum.net += sum.net;
            total->sum.vat += sum.vat;
            total->sum.gross += sum.gross;
            total->invoices++;
        }
    }
    return section;
}

ReportSection Rates(std::vector<RateTotal> rates, const std::string& counted)
{
    // Stable, so that unlisted rates, which share one place, keep the order in which they were
    // first met.
    std::stable_sort(rates.begin(), rates.end(), [](const RateTotal& a, const RateTotal& b) {
        return RatePlace(a.sum.rate) < RatePlace(b.sum.rate);
    });
    ReportSection section;
    section.title = "Sumy według stawek VAT";
    section.columns = {{"Stawka", 70},        {"Pole netto", 70},      {"Netto", 100, true},
                       {"Pole VAT", 70},      {"VAT", 90, true},       {"Brutto", 100, true},
                       {"Faktur", 76, true}};
    // With no rates the section still gets its Razem row, with zero amounts.
    int64_t net = 0, vat = 0, gross = 0;
    for (const RateTotal& total : rates) {
        const Fa3RateSum& sum = total.sum;
        section.rows.push_back({{ReportCell::Text(sum.rate), ReportCell::Text(sum.netField), ReportCell::Amount(sum.net),
                                 ReportCell::Text(sum.vatField), ReportCell::Amount(sum.vat),
                                 ReportCell::Amount(sum.gross), ReportCell::Text(std::to_string(total.invoices))}});
        net += sum.net;
        vat += sum.vat;
        gross += sum.gross;
    }
    // The number of invoices is handed in, as adding up the Faktur column would count an invoice
    // with two rates twice.
    ReportRow all;
    all.total = true;
    all.cells = {ReportCell::Text("Razem"),  ReportCell::Text(""),      ReportCell::Amount(net),
                 ReportCell::Text(""),       ReportCell::Amount(vat),   ReportCell::Amount(gross),
                 ReportCell::Text(counted)};
    section.rows.push_back(std::move(all));
    return section;
}

} // namespace

ReportTable SalesRegisterReport::Build(const std::vector<ReportInvoice>& invoices, const ReportContext& context,
                                       const std::string& title)
{
    ReportTable table;
    table.title = title;
    table.heading = context.Heading();
    std::vector<RateTotal> rates;
    table.sections.push_back(Invoices(invoices, &rates));
    // These point into the caller's vector and are used only within this call, while it stays
    // unchanged.
    std::vector<const ReportInvoice*> all;
    for (const ReportInvoice& invoice : invoices)
        all.push_back(&invoice);
    // Gives the collected totals away to be sorted, so rates must not be read after this.
    table.sections.push_back(Rates(std::move(rates), ReportContext::Counted(all, "")));
    table.notes = ReportContext::LeftOut(all);
    for (std::string& note : ReportContext::Corrections(all))
        table.notes.push_back(std::move(note));
    table.notes.push_back("BFK: faktura wystawiona poza KSeF (oznaczenie w JPK_V7); „wysłana”: KSeF jeszcze nie "
                          "nadał numeru.");
    return table;
}
