/*
 * Works out and shows the sums of an invoice in one of two ways. A plain invoice gets a label with
 * the line list's own total. A correction has its lines before and after summed per rate, paired
 * by CorrectionFigures and laid out as one row per pair with a closing total row. On that path
 * amounts stay whole grosze until they become text, so adding and subtracting them loses nothing.
 * ShowCorrection needs the constructor that builds the table, as the other one leaves fTable null.
 */
#include "invoices/DocumentSums.h"

#include <iterator>

#include "invoices/DocumentLineList.h"
#include "invoices/DocumentWriter.h"
#include "invoices/LineRules.h"
#include "ksef/CorrectionFigures.h"
#include "ksef/Decimal.h"
#include "ksef/InvoiceFigures.h"
#include "platform/columnlist/CLVColumn.h"
#include "platform/columnlist/CLVEasyItem.h"
#include "platform/columnlist/CLVListItem.h"
#include "platform/columnlist/ColumnListView.h"
#include "platform/interface/BFont.h"
#include "platform/interface/BStringView.h"
#include "platform/interface/BView.h"

namespace {

// After the rate come three groups of net, VAT and gross: before, after and difference. SumRow
// fills its cells by position, so its texts must keep this order.
const CLVColumnEntry kRateColumns[] = {
    {"Stawka", 46, CLV_NOT_RESIZABLE, 20},         {"Netto przed", 71, CLV_NOT_RESIZABLE, 20},
    {"VAT przed", 66, CLV_NOT_RESIZABLE, 20},      {"Brutto przed", 74, CLV_NOT_RESIZABLE, 20},
    {"Netto po", 71, CLV_NOT_RESIZABLE, 20},       {"VAT po", 66, CLV_NOT_RESIZABLE, 20},
    {"Brutto po", 74, CLV_NOT_RESIZABLE, 20},      {"Różnica netto", 80, CLV_NOT_RESIZABLE, 20},
    {"Różnica VAT", 74, CLV_NOT_RESIZABLE, 20},    {"Różnica brutto", 82, CLV_NOT_RESIZABLE, 20},
};
constexpr float kRowHeight = 16.0f;

// A state's lines as FA(3) sums them.
bool SumsOf(const std::vector<DocumentLine>& lines, std::vector<Fa3RateSum>* sums, std::string* reason)
{
    KsefInvoice invoice;
    // The fields are given by position in the order of the KSeF line, which differs from
    // DocumentLine's: quantity and unit come before the net.
    for (const DocumentLine& line : lines)
        invoice.lines.push_back({line.name, line.quantity, line.unit, line.net, line.rate, line.unitPrice});
    InvoiceFigures figures;
    // The kind of a 0 % sale names the field only; its amounts are the same.
    if (!figures.Compute(invoice, ZeroRateKind::kKR, reason))
        return false;
    *sums = figures.RateSums(ZeroRateKind::kKR);
    return true;
}

std::string Amount(int64_t grosze) { return Decimal::FromGrosze(grosze); }

// "23%", "0%", "zw": as the line list shows a rate.
std::string RateLabel(const std::string& rate)
{
    // Only the beginning of the rate is tested: "0 WDT" becomes "0" and is shown like any zero
    // rate, while "23" passes through unchanged.
    const std::string stored = rate.rfind("0 ", 0) == 0 ? "0" : rate;
    return ShownRate(stored.c_str());
}

CLVEasyItem* SumRow(const std::string& rate, const CorrectionFigures::Amounts& before,
                    const CorrectionFigures::Amounts& after)
{
    auto* row = new CLVEasyItem(0, false, false, kRowHeight);
    // Always after minus before, so a reduction is negative: a net of 10000 grosze lowered to 6000
    // gives -4000.
    const CorrectionFigures::Amounts difference{after.net - before.net, after.vat - before.vat};
    const std::string texts[] = {rate,
                                 Amount(before.net),     Amount(before.vat),     Amount(before.Gross()),
                                 Amount(after.net),      Amount(after.vat),      Amount(after.Gross()),
                                 Amount(difference.net), Amount(difference.vat), Amount(difference.Gross())};
    for (int column = 0; column < static_cast<int>(std::size(texts)); column++)
        row->SetColumnContent(column, texts[column].c_str(), true, column > 0);
    return row;
}

} // namespace

DocumentSums::DocumentSums(BView* parent, BRect frame)
{
    fTotal = new BStringView(frame, "dozaplaty", "Do zapłaty: 0.00zł");
    BFont bold(be_bold_font);
    bold.SetSize(11);
    fTotal->SetFont(&bold);
    parent->AddChild(fTotal);
}

DocumentSums::DocumentSums(BView* parent, BRect frame, BRect tableFrame) : DocumentSums(parent, frame)
{
    // The constructor called first has put in a zero total. A correction's label stays blank until
    // ShowCorrection has sums to show.
    fTotal->SetText("");
    BView* container = nullptr;
    fTable = new ColumnListView(tableFrame, &container, "sumy", B_FOLLOW_LEFT | B_FOLLOW_TOP,
                                B_WILL_DRAW | B_FRAME_EVENTS, B_SINGLE_SELECTION_LIST, false, false, true, true,
                                B_FANCY_BORDER, be_plain_font);
    fTable->AddColumns(kRateColumns);
    parent->AddChild(container);
}

void DocumentSums::SumaProdukty(const DocumentLineList& lines)
{
    fTotal->SetText(TotalLabel(lines.Total()).c_str());
}

bool DocumentSums::ShowCorrection(const std::vector<DocumentLine>& before, const std::vector<DocumentLine>& after,
                                  std::string* reason)
{
    // Clearing comes first, so that a failure leaves an empty table and a zero difference instead
    // of the figures of an earlier call.
    fTable->MakeEmpty();
    fDifference = 0;
    std::vector<Fa3RateSum> sumsBefore, sumsAfter;
    // The lines before are summed first and a failure there skips the second sum, so reason tells
    // of the first state that failed. It is read here and must not be null.
    if (!SumsOf(before, &sumsBefore, reason) || !SumsOf(after, &sumsAfter, reason)) {
        fTotal->SetText(("Sum nie można policzyć: " + *reason).c_str());
        return false;
    }
    const CorrectionFigures figures(sumsBefore, sumsAfter);
    CorrectionFigures::Amounts totalBefore, totalAfter;
    for (const CorrectionFigures::Row& row : figures.Rows()) {
        fTable->AddItem(SumRow(RateLabel(row.rate), row.before, row.after));
        // The totals add up the very figures put in the rows, so "Razem" agrees with the columns
        // above it.
        totalBefore = {totalBefore.net + row.before.net, totalBefore.vat + row.before.vat};
        totalAfter = {totalAfter.net + row.after.net, totalAfter.vat + row.after.vat};
    }
    fTable->AddItem(SumRow("Razem", totalBefore, totalAfter));
    fDifference = figures.Difference();
    const int64_t magnitude = fDifference < 0 ? -fDifference : fDifference;
    // The direction is told in words and the amount has no sign: -4920 reads "Do zwrotu: 49.20
    // zł". A difference of zero falls under "Do zapłaty".
    fTotal->SetText(((fDifference < 0 ? "Do zwrotu: " : "Do zapłaty: ") + Amount(magnitude) + " zł").c_str());
    return true;
}

const char* DocumentSums::Label() const
{
    // The text belongs to the label's view, so a caller that needs it past the next change must
    // copy it.
    return fTotal->Text();
}
