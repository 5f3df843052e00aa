/*
 * Lays the invoice's lines and sums out as bands on one fixed grid of nine columns. The
 * constructor sets the columns and the head band; AddLines and then AddSums append to the caller's
 * list, in that order, since the last line is tied to whatever band follows it. Cell texts go
 * through Wrapped, which breaks and measures them, and AddText, which uses those widths to align
 * them. Edges are shared: a band draws its sides and, where a row ends, its bottom, which serves
 * as the top of the next band.
 */
#include "printing/InvoiceTable.h"

#include <algorithm>

#include "ksef/Decimal.h"
#include "ksef/Fa3Document.h"
#include "printing/PageFormat.h"
#include "printing/TextWrap.h"

namespace {

// Room between a cell's rules and its text.
const float kPad = 3;
// Rows: the first baseline below the band's top, the step between lines, the room under
// the last one.
const float kRowBaseline = 11;
const float kRowStep = 11;
const float kRowBottom = 4;
const float kHeadBaseline = 11;
const float kHeadStep = 10;
const float kHeadBottom = 5;

} // namespace

// Keeps a reference to document, not a copy, so the document must outlive the table.
InvoiceTable::InvoiceTable(const Fa3Document& document) : fDocument(document)
{
    const bool gross = document.grossPrices;
    // In the order of Field, which indexes this array. Each column's left is the right of the one
    // before, so a rule at every left and one at the last right draws the whole grid.
    const Column columns[kFields] = {
        {"Lp", 20, 50, kRight},
        {"Nazwa", 50, 218, kLeft},
        {"Ilość", 218, 264, kRight},
        {"J.m.", 264, 294, kLeft},
        {gross ? "Cena jedn. brutto" : "Cena jedn. netto", 294, 358, kRight},
        {gross ? "Wartość brutto" : "Wartość netto", 358, 426, kRight},
        {"Stawka", 426, 468, kCentre},
        {"Kwota VAT", 468, 530, kRight},
        {gross ? "Wartość netto" : "Wartość brutto", 530, 600, kRight},
    };
    std::copy(std::begin(columns), std::end(columns), fColumns);

    size_t lines = 1;
    for (int field = 0; field < kFields; field++) {
        const Column& column = fColumns[field];
        std::vector<float> widths;
        const std::vector<std::string> head = Wrapped(Field(field), PageStyle::kHead, column.head, &widths);
        for (size_t i = 0; i < head.size(); i++)
            fHead.AddCentred((column.left + column.right) / 2, kHeadBaseline + kHeadStep * float(i), PageStyle::kHead,
                             head[i], widths[i]);
        lines = std::max(lines, head.size());
    }
    // The tallest head sets the height for all: with two lines it is 11 + 10 + 5 = 26. It must be
    // set before AddRules, which reads it.
    fHead.height = kHeadBaseline + kHeadStep * float(lines - 1) + kHeadBottom;
    // The head's own top rule; rows have none, as the band above closes them.
    fHead.AddRule(fColumns[0].left, 0, fColumns[kLastValue].right, 0);
    AddRules(&fHead, kNumber, true);
}

// The texts must stand in the order of Field, because AddLines pairs them with columns by index.
// On a gross-priced invoice net and gross swap places, as the heads do.
std::vector<std::string> InvoiceTable::Cells(const Fa3Line& line) const
{
    const bool gross = fDocument.grossPrices;
    return {
        std::to_string(line.number),
        line.name,
        PageFormat::Quantity(line.quantity),
        line.unit,
        PageFormat::Price(gross ? line.unitGross : line.unitNet),
        PageFormat::Money(gross ? line.gross : line.net),
        PageFormat::Rate(line.rate),
        PageFormat::Money(line.vat),
        PageFormat::Money(gross ? line.net : line.gross),
    };
}

// width counts only for right and centred columns; a left-aligned text starts at the column's left
// plus the padding, whatever its width.
void InvoiceTable::AddText(PageBand* band, Field field, float dy, PageStyle style, const std::string& text,
                           float width) const
{
    const Column& column = fColumns[field];
    switch (column.align) {
    case kLeft:
        band->Add(column.left + kPad, dy, style, text);
        break;
    case kRight:
        band->AddRight(column.right - kPad, dy, style, text, width);
        break;
    case kCentre:
        band->AddCentred((column.left + column.right) / 2, dy, style, text, width);
        break;
    }
}

std::vector<std::string> InvoiceTable::Wrapped(Field field, PageStyle style, const std::string& text,
                                               std::vector<float>* widths) const
{
    const Column& column = fColumns[field];
    // The padding is taken off both sides: the name column, 50 to 218, leaves 168 - 6 = 162 units
    // for text.
    return TextWrap::Lines(PageBand::Font(style), text, column.right - column.left - 2 * kPad, widths);
}

// Rules run the full height of the band, so band->height must be final before this is called.
void InvoiceTable::AddRules(PageBand* band, Field from, bool bottom) const
{
    for (int field = from; field < kFields; field++)
        band->AddRule(fColumns[field].left, 0, fColumns[field].left, band->height);
    band->AddRule(fColumns[kLastValue].right, 0, fColumns[kLastValue].right, band->height);
    if (bottom)
        band->AddRule(fColumns[from].left, band->height, fColumns[kLastValue].right, band->height);
}

PageBand InvoiceTable::Caption(const char* text) const
{
    PageBand band;
    band.tableHead = true;
    band.keepWithNext = true; // with the first line under it
    band.height = kRowBaseline + kRowBottom;
    // The name column is left-aligned, so the -1 for an unmeasured width is never used. Only the
    // outer edges are ruled below, which lets the caption run across the inner columns.
    AddText(&band, kName, kRowBaseline, PageStyle::kCellBold, text, -1);
    band.AddRule(fColumns[kNumber].left, 0, fColumns[kNumber].left, band.height);
    band.AddRule(fColumns[kLastValue].right, 0, fColumns[kLastValue].right, band.height);
    band.AddRule(fColumns[kNumber].left, band.height, fColumns[kLastValue].right, band.height);
    return band;
}

void InvoiceTable::AddLines(std::vector<PageBand>* bands, float maxHeight) const
{
    // A band holds this many text lines at most.
    const size_t most = std::max<size_t>(1, size_t((maxHeight - kRowBaseline - kRowBottom) / kRowStep) + 1);
    // A correction's lines as they were and as they are now, each under its caption.
    const bool correction = PageFormat::IsCorrection(fDocument);
    // Indexed by line.before. A caption is given once, ahead of the first line of its state, so
    // the lines of one state need to stand together.
    bool captioned[2] = {false, false}; // after, before
    for (const Fa3Line& line : fDocument.lines) {
        if (correction && !captioned[line.before]) {
            bands->push_back(Caption(line.before ? "Przed korektą" : "Po korekcie"));
            captioned[line.before] = true;
        }
        const std::vector<std::string> cells = Cells(line);
        std::vector<std::vector<std::string>> wrapped(kFields);
        std::vector<std::vector<float>> widths(kFields);
        size_t lines = 1;
        for (int field = 0; field < kFields; field++) {
            wrapped[field] = Wrapped(Field(field), PageStyle::kCell, cells[field], &widths[field]);
            lines = std::max(lines, wrapped[field].size());
        }
        // Cuts a tall line into slices of at most most text lines. With maxHeight 100, most is 85
        // / 11 cut to 7, plus 1 = 8, and a full slice is 11 + 77 + 4 = 92 high; a name of ten
        // lines gives slices of eight and two.
        for (size_t first = 0; first < lines; first += most) {
            const size_t count = std::min(most, lines - first);
            PageBand band;
            band.tableHead = true;
            band.height = kRowBaseline + kRowStep * float(count - 1) + kRowBottom;
            // Cells shorter than the tallest simply run out, and may be blank in later slices. The
            // baseline counts from first, so each slice starts at its own top.
            for (int field = 0; field < kFields; field++)
                for (size_t i = first; i < first + count && i < wrapped[field].size(); i++)
                    AddText(&band, Field(field), kRowBaseline + kRowStep * float(i - first), PageStyle::kCell,
                            wrapped[field][i], widths[field][i]);
            // Only the last slice gets a bottom rule, so a line that goes on in the next band is
            // not closed off early.
            AddRules(&band, kNumber, first + count == lines);
            bands->push_back(std::move(band));
        }
    }
    // Ties the last line to the sums. Without the check, an invoice with no lines would mark some
    // earlier band of the caller's, or call back() on an empty list.
    if (!fDocument.lines.empty())
        bands->back().keepWithNext = true;
}

PageBand InvoiceTable::SumRow(const std::string& title, const char* label, const std::string& rate, Amounts amounts,
                              PageStyle style) const
{
    const bool gross = fDocument.grossPrices;
    PageBand band;
    band.tableHead = true;
    // Each row holds on to the next one; AddGroup releases the last row of its group.
    band.keepWithNext = true;
    // Whose sums these are (a correction's state), left of them where the lines' names stand.
    if (!title.empty())
        band.Add(fColumns[kName].left + kPad, kRowBaseline, PageStyle::kCellBold, title);
    // One text for each column from kUnitPrice to kLastValue, hence the field - kUnitPrice below.
    // The label takes the unit price's column, where a sum has nothing to show.
    const std::string values[] = {
        label,
        PageFormat::Money(gross ? amounts.gross : amounts.net),
        rate,
        PageFormat::Money(amounts.vat),
        PageFormat::Money(gross ? amounts.net : amounts.gross),
    };
    // Amounts beyond a column's width go on in further lines, as in the rows.
    size_t lines = 1;
    for (int field = kUnitPrice; field < kFields; field++) {
        std::vector<float> widths;
        const std::vector<std::string> wrapped = Wrapped(Field(field), style, values[field - kUnitPrice], &widths);
        for (size_t i = 0; i < wrapped.size(); i++)
            AddText(&band, Field(field), kRowBaseline + kRowStep * float(i), style, wrapped[i], widths[i]);
        lines = std::max(lines, wrapped.size());
    }
    band.height = kRowBaseline + kRowStep * float(lines - 1) + kRowBottom;
    // Ruled only from the unit price on, which leaves the title at the left outside the grid.
    AddRules(&band, kUnitPrice, true);
    return band;
}

void InvoiceTable::AddGroup(std::vector<PageBand>* bands, const std::string& title, const std::vector<Fa3RateSum>& sums,
                            int64_t total) const
{
    // Net and VAT are added up here in a wider type, but the gross of "Razem" is the total passed
    // in, not the sum of the rates' gross.
    Decimal::Wide net = 0, vat = 0;
    for (const Fa3RateSum& sum : sums) {
        net += sum.net;
        vat += sum.vat;
    }
    // A received file's fields may add up past 64 bits.
    const Amounts all{Decimal::Saturated(net), Decimal::Saturated(vat), total};
    bands->push_back(SumRow(title, "Razem", "", all, PageStyle::kCellBold));
    const char* label = "w tym";
    for (const Fa3RateSum& sum : sums) {
        bands->push_back(SumRow("", label, PageFormat::Rate(sum.rate), {sum.net, sum.vat, sum.gross}, PageStyle::kCell));
        // "w tym" stands only beside the first rate.
        label = "";
    }
    // Ends the chain, so that a page may break after the group. With no rates at all the last band
    // is the "Razem" row, so back() is still valid.
    bands->back().keepWithNext = false;
}

void InvoiceTable::AddSums(std::vector<PageBand>* bands) const
{
    if (!PageFormat::IsCorrection(fDocument)) {
        AddGroup(bands, "", fDocument.sums, fDocument.total);
        return;
    }
    // A correction: the two states it compares where they are known (its own file states
    // only the difference), then the difference itself, which is what it states.
    const Fa3Correction& correction = fDocument.correction;
    // One known state is enough to print both groups; an empty one then shows zero net and VAT
    // beside its stated total.
    if (!correction.sumsBefore.empty() || !correction.sumsAfter.empty()) {
        AddGroup(bands, "Przed korektą", correction.sumsBefore, correction.totalBefore);
        AddGroup(bands, "Po korekcie", correction.sumsAfter, correction.totalAfter);
    }
    AddGroup(bands, "Różnica", fDocument.sums, fDocument.total);
}
