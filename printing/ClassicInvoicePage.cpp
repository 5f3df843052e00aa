#include "printing/ClassicInvoicePage.h"

#include <algorithm>

#include "platform/interface/BView.h"
#include "printing/SpellAmount.h"
#include "printing/TextWrap.h"

namespace {

const float kPageLeft = 20, kPageRight = 600;
// Below the lowest caption's baseline: room for its descenders.
const float kCaptionDescent = 5;
const float kRowStep = 15;

// Column rules: short ones end 5 below the last row, the two long ones run on past
// the sums.
const float kShortRules[] = {45, 325, 355, 385, 488};
const float kLongRules[] = {460, 535};

struct Heading {
    float x;
    const char* text;
};
const Heading kHeadings[] = {
    {25, "Lp"},          {100, "Nazwa"}, {330, "Ilość"},  {360, "Jm."},
    {395, "Cena netto"}, {462, "VAT"},   {492, "St.VAT"}, {540, "Cena brutto"},
};

// The codes: a module is 2 units (0.7 mm at 100 %), with a quiet zone of four modules
// kept clear round it, the label under it included; the rightmost code's right edge stays
// within the page's lines.
const float kModule = 2;
const float kQuietModules = 4;
const float kCodeRight = 590;
const float kCodeMaxSide = 80;
const float kLabelSize = 8;

// The correction's block: its texts from x = 25 to the page's right line.
const float kBlockLeft = 25;

// The page's note on amounts FA(3) could not compute, above the seller.
const BPoint kNoteAt(30, 57);
const float kNoteSize = 9;

} // namespace

ClassicInvoicePage::ClassicInvoicePage(BView* view, const ClassicSheet& sheet, bool original)
    : fView(view), fSheet(sheet), fOriginal(original)
{
}

void ClassicInvoicePage::UseFont(BFont* font, float size, uint16 face)
{
    font->SetSize(size);
    font->SetFace(face);
    fView->SetFont(font);
}

float ClassicInvoicePage::Draw(const std::vector<PrintedCode>& codes)
{
    // Fresh copies of the system fonts: every drawing starts from the same state.
    fFontP = BFont(be_plain_font);
    fFontS = BFont(be_bold_font);
    fFontF = BFont(be_fixed_font);

    DrawHeader();
    DrawSprzedawca(70);
    DrawPlaceAndDates();
    DrawNabywca();
    const float top = DrawKorekta(DrawPlatnosc());
    const float due = DrawDoZaplaty(DrawRazem(top, DrawPozycje(top)));
    const float bottom = DrawPodpisy(due);
    if (!codes.empty())
        DrawKody(due, codes);
    DrawNote();
    return bottom + kCaptionDescent;
}

void ClassicInvoicePage::DrawHeader()
{
    UseFont(&fFontP, 18, B_BOLD_FACE);
    fView->DrawString(fSheet.title.c_str(), BPoint(30, 28));
    // The mark after "FAKTURA VAT" at 160; a longer title pushes it on.
    const float mark = std::max(160.0f, 30 + fView->StringWidth(fSheet.title.c_str()));
    fView->DrawString(fOriginal ? " (ORYGINAŁ)" : " (KOPIA)", BPoint(mark, 27));
    UseFont(&fFontP, 13, B_BOLD_FACE);
    fView->DrawString("NR. ", BPoint(30, 42));
    fView->DrawString(fSheet.number.c_str(), BPoint(55, 42));
}

void ClassicInvoicePage::DrawSprzedawca(float y)
{
    fFontS.SetSize(11);
    fView->SetFont(&fFontS);
    const ClassicSheet::Party& seller = fSheet.seller;
    fView->DrawString("Sprzedawca:", BPoint(20, y));
    fView->DrawString(seller.name.c_str(), BPoint(30, y + 15));
    UseFont(&fFontS, 11, B_REGULAR_FACE);
    fView->DrawString(seller.street.c_str(), BPoint(30, y + 30));
    fView->DrawString(seller.town.c_str(), BPoint(30, y + 45));
    fView->DrawString("NIP:", BPoint(30, y + 60));
    fView->DrawString(seller.nip.c_str(), BPoint(60, y + 60));
}

void ClassicInvoicePage::DrawPlaceAndDates()
{
    // Still the seller block's font: nothing is set in between.
    fView->DrawString((fSheet.place + ", " + fSheet.issued).c_str(), BPoint(450, 25));
    fView->DrawString(("Data sprzedaży: " + fSheet.sold).c_str(), BPoint(450, 40));
}

void ClassicInvoicePage::DrawNabywca()
{
    const ClassicSheet::Party& buyer = fSheet.buyer;
    UseFont(&fFontP, 11, B_BOLD_FACE);
    fView->DrawString("Nabywca:", BPoint(310, 70));
    fView->DrawString(buyer.name.c_str(), BPoint(320, 85));
    UseFont(&fFontP, 11, B_REGULAR_FACE);
    fView->DrawString(buyer.street.c_str(), BPoint(320, 100));
    fView->DrawString(buyer.town.c_str(), BPoint(320, 115));
    fView->DrawString(("NIP: " + buyer.nip).c_str(), BPoint(320, 130));
}

float ClassicInvoicePage::DrawPlatnosc()
{
    UseFont(&fFontP, 11, B_REGULAR_FACE);
    if (!fSheet.transfer)
        return 140;
    fView->StrokeLine(BPoint(kPageLeft, 140), BPoint(kPageRight, 140));
    fView->DrawString(("Termin płatności: " + fSheet.dueDate + ",  Bank: " + fSheet.bank).c_str(), BPoint(25, 155));
    fView->DrawString(("Numer konta: " + fSheet.account).c_str(), BPoint(25, 170));
    return 175;
}

float ClassicInvoicePage::DrawKorekta(float top)
{
    // As the payment block: a line over it, its texts 15 apart, the table 5 below them.
    if (fSheet.correction.empty())
        return top;
    fView->StrokeLine(BPoint(kPageLeft, top), BPoint(kPageRight, top));
    float y = top;
    for (const std::string& fact : fSheet.correction)
        for (const std::string& line : TextWrap::Lines(fFontP, fact, kPageRight - kBlockLeft)) {
            y += kRowStep;
            fView->DrawString(line.c_str(), BPoint(kBlockLeft, y));
        }
    return y + 5;
}

float ClassicInvoicePage::DrawPozycje(float top)
{
    fView->StrokeLine(BPoint(kPageLeft, top), BPoint(kPageRight, top));
    for (const Heading& heading : kHeadings)
        fView->DrawString(heading.text, BPoint(heading.x, top + 15));
    fView->StrokeLine(BPoint(kPageLeft, top + 20), BPoint(kPageRight, top + 20));

    UseFont(&fFontF, 11, B_REGULAR_FACE);
    float y = top + 20;
    for (const ClassicSheet::Row& row : fSheet.rows) {
        y += kRowStep;
        if (row.caption) {
            UseFont(&fFontF, 11, B_BOLD_FACE);
            fView->DrawString(row.name.c_str(), BPoint(50, y));
            UseFont(&fFontF, 11, B_REGULAR_FACE);
            continue;
        }
        fView->DrawString(row.number.c_str(), BPoint(30, y));
        fView->DrawString(row.name.c_str(), BPoint(50, y));
        fView->DrawString(row.quantity.c_str(), BPoint(330, y));
        fView->DrawString(row.unit.c_str(), BPoint(360, y));
        fView->DrawString(row.net.Text(7).c_str(), BPoint(400, y));
        fView->DrawString(row.rate.c_str(), BPoint(465, y));
        fView->DrawString(row.vat.Text(6).c_str(), BPoint(490, y));
        fView->DrawString(row.gross.Text(7).c_str(), BPoint(550, y));
    }
    return y;
}

float ClassicInvoicePage::DrawRazem(float top, float y)
{
    // The sums stand 25 below the last row, 15 apart; the long rules run down to the last.
    const float last = y + 25 + kRowStep * float(std::max<size_t>(fSheet.sums.size(), 1) - 1);
    for (float x : kShortRules)
        fView->StrokeLine(BPoint(x, top + 2), BPoint(x, y + 5));
    for (float x : kLongRules)
        fView->StrokeLine(BPoint(x, top + 2), BPoint(x, last));
    fView->StrokeLine(BPoint(300, y + 8), BPoint(kPageRight, y + 8));
    fView->StrokeLine(BPoint(300, y + 10), BPoint(kPageRight, y + 10));

    float baseline = y + 25;
    for (const ClassicSheet::Sum& sum : fSheet.sums) {
        UseFont(&fFontF, 11, sum.bold ? B_BOLD_FACE : B_REGULAR_FACE);
        fView->DrawString(sum.label.c_str(), BPoint(300, baseline));
        fView->DrawString(sum.net.Text(7).c_str(), BPoint(400, baseline));
        if (!sum.rate.empty())
            fView->DrawString(sum.rate.c_str(), BPoint(465, baseline));
        fView->DrawString(sum.vat.Text(sum.vatWidth).c_str(), BPoint(490, baseline));
        fView->DrawString(sum.gross.Text(7).c_str(), BPoint(550, baseline));
        baseline += kRowStep;
    }
    return last;
}

float ClassicInvoicePage::DrawDoZaplaty(float y)
{
    // The words and the amount come from the one total, so they always agree.
    y += 55;
    UseFont(&fFontP, 12, B_BOLD_FACE);
    const std::string amount = fSheet.due.Text(7);
    fView->DrawString((fSheet.dueLabel + ": " + amount + " zł").c_str(), BPoint(50, y));
    fView->DrawString(SpellAmountDigits(amount).c_str(), BPoint(50, y + 20));
    return y;
}

float ClassicInvoicePage::DrawPodpisy(float y)
{
    y += 130;
    UseFont(&fFontP, 12, B_REGULAR_FACE);
    fView->StrokeLine(BPoint(30, y), BPoint(280, y));
    fView->StrokeLine(BPoint(340, y), BPoint(590, y));
    UseFont(&fFontP, 10, B_REGULAR_FACE);
    fView->DrawString("Imię, nazwisko i podpis osoby upoważnionej", BPoint(50, y + 15));
    fView->DrawString("do odebrania dokumentu", BPoint(90, y + 30));
    fView->DrawString("Podpis i pieczęć wystawcy faktury", BPoint(400, y + 15));
    return y + 30;
}

void ClassicInvoicePage::DrawKody(float due, const std::vector<PrintedCode>& codes)
{
    UseFont(&fFontP, kLabelSize, B_REGULAR_FACE);
    font_height label;
    fFontP.GetHeight(&label);
    // Side by side from the right; a longer link gives more modules, which shrink so the
    // code keeps its size.
    struct Placed {
        float module, side, quiet, centre, labelWidth;
    };
    std::vector<Placed> placed;
    float right = kCodeRight;
    for (const PrintedCode& code : codes) {
        Placed p;
        p.module = std::min(kModule, kCodeMaxSide / float(std::max(1, code.symbol.width)));
        p.side = code.symbol.Side(p.module);
        p.quiet = kQuietModules * p.module;
        p.labelWidth = fView->StringWidth(code.label.c_str());
        const float block = std::max(p.side, p.labelWidth);
        p.centre = right - block / 2;
        right -= block + 2 * p.quiet;
        placed.push_back(p);
    }
    const Placed& leftmost = placed.back();

    // Right of the amount due and the words (baselines due and due + 20) when they end
    // short of the codes; else below the words, above the signature line (due + 130).
    BFont dueFont(be_plain_font);
    dueFont.SetSize(12);
    dueFont.SetFace(B_BOLD_FACE);
    const std::string amount = fSheet.due.Text(7);
    const float textEnd = 50 + std::max(dueFont.StringWidth((fSheet.dueLabel + ": " + amount + " zł").c_str()),
                                        dueFont.StringWidth(SpellAmountDigits(amount).c_str()));
    const float codesLeft = std::min(leftmost.centre - leftmost.side / 2 - leftmost.quiet,
                                     leftmost.centre - leftmost.labelWidth / 2);
    const bool beside = textEnd + leftmost.quiet <= codesLeft;
    const float top = beside ? due - 42 : due + 31;

    for (size_t i = 0; i < codes.size(); i++) {
        const Placed& p = placed[i];
        codes[i].symbol.Draw(fView, BPoint(p.centre - p.side / 2, top), p.module);
        // The label starts a unit below the quiet zone, which no mark enters.
        fView->DrawString(codes[i].label.c_str(),
                          BPoint(p.centre - p.labelWidth / 2, top + p.side + p.quiet + 1 + label.ascent));
    }
}

void ClassicInvoicePage::DrawNote()
{
    if (fSheet.note.empty())
        return;
    UseFont(&fFontP, kNoteSize, B_REGULAR_FACE);
    fView->DrawString(("Uwaga: kwoty policzone bez reguł FA(3) — " + fSheet.note).c_str(), kNoteAt);
}
