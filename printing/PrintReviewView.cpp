#include "printing/PrintReviewView.h"

#include <algorithm>

#include "ksef/Decimal.h"
#include "ksef/InvoiceFigures.h"
#include "platform/app/BMessage.h"
#include "platform/interface/BWindow.h"
#include "platform/interface/DrawRecorder.h"
#include "platform/print/BPrintJob.h"
#include "platform/print/PrintSettings.h"
#include "printing/FullInvoiceLayout.h"
#include "printing/InvoiceLoader.h"
#include "printing/SpellAmount.h"
#include "store/AmountRules.h"
#include "store/DateRules.h"
#include "store/dbResult.h"

namespace {

const char kInvoiceQuery[] =
    "SELECT numer, miejsce_wystawienia, data_wystawienia, data_sprzedazy, \n  \t\t   "
    "nabywca_nazwa, nabywca_adres, nabywca_kod, nabywca_miasto, nabywca_nip, nabywca_imie, "
    "termin, forma_platnosci FROM documents WHERE id=";
const char kSellerQuery[] =
    "SELECT firma, ulica_nr, kod, miasto, nip, imie, nazwisko, bank, nr_konta FROM config "
    "WHERE id=1";
const char kLinesQuery[] =
    "SELECT nazwa,ilosc,jm, suma_netto, vat FROM documents_zamowienie WHERE id_document=";

// The verification code: a module is 2 units (0.7 mm at 100 %), with a quiet zone of
// four modules kept clear round it, the label under it included; its right edge stays
// within the page's lines.
const float kModule = 2;
const float kQuietModules = 4;
const float kCodeRight = 590;
const float kCodeMaxSide = 80;
const float kLabelSize = 8;

// Columns of the invoice row.
enum {
    kNumer,
    kMiejsce,
    kDataWystawienia,
    kDataSprzedazy,
    kNabywcaNazwa,
    kNabywcaAdres,
    kNabywcaKod,
    kNabywcaMiasto,
    kNabywcaNip,
    kNabywcaImie,
    kTermin,
    kFormaPlatnosci,
};
// Columns of the seller row.
enum { kFirma, kUlica, kKod, kMiasto, kNip, kImie, kNazwisko, kBank, kNrKonta };
// Columns of a line row.
enum { kNazwa, kIlosc, kJm, kSumaNetto, kVat };

// forma_platnosci of a bank transfer ("Przelew").
const int32 kPrzelew = 1;
const float kPrintExtra = 200;
const float kPageLeft = 20, kPageRight = 600;
// Below the lowest caption's baseline: room for its descenders.
const float kCaptionDescent = 5;

// Column rules: short ones end 5 below the last row, the two long ones run on past
// the totals row.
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

std::string Cell(const dbResult& result, int32 column) { return result.Text(1, column); }

const float kPageWidth = FullInvoiceLayout::kPageWidth;

// The units a page has from top to bottom, from the area it shows (inclusive).
float PageHeightFor(BRect area) { return area.IsValid() ? area.Height() + 1 : 0; }

// The page's note on amounts FA(3) could not compute, above the seller.
const BPoint kNoteAt(30, 57);
const float kNoteSize = 9;

} // namespace

std::string PrintReviewView::Amount::Text(int width) const
{
    if (!exact)
        return FormatAmount(value, width);
    // The decimal figure itself, padded as "%<width>.2f" pads.
    std::string text = Decimal::FromGrosze(grosze);
    if (text.size() < size_t(width))
        text.insert(0, size_t(width) - text.size(), ' ');
    return text;
}

PrintReviewView::PrintReviewView(BRect frame, int64 id, bool original, InvoiceLayout layout)
    : BView(frame, "printview", B_FOLLOW_ALL_SIDES, B_WILL_DRAW), fId(id), fOriginal(original)
{
    fPrintArea = Bounds();
    fPrintArea.bottom += kPrintExtra;
    fHasCode = VerificationCode::Find(fDb, fId, &fCode);
    if (layout != InvoiceLayout::kFull)
        return;
    PrintedInvoice invoice;
    std::string reason;
    // An invoice without FA(3)'s figures is drawn classic, which says why.
    if (!InvoiceLoader(fDb).Load(fId, &invoice, &reason))
        return;
    invoice.original = fOriginal;
    // Pages as tall as A4 allows at the default set-up; a print lays them out anew for its paper.
    fFull = std::make_unique<FullInvoiceLayout>(std::move(invoice), PageHeightFor(BPrintJob::PageAreaFor(nullptr, kPageWidth)));
}

PrintReviewView::~PrintReviewView() = default;

BRect PrintReviewView::PrintArea() const
{
    return fFull ? BRect(0, 0, FullInvoiceLayout::kPageWidth, fFull->Bottom()) : fPrintArea;
}

int32 PrintReviewView::CountPages() const { return fFull ? fFull->CountPages() : 1; }

BRect PrintReviewView::PageArea(int32 page) const { return fFull ? fFull->PageArea(page) : fPrintArea; }

void PrintReviewView::SetOriginal(bool original)
{
    fOriginal = original;
    if (fFull)
        fFull->SetOriginal(original);
}

bool PrintReviewView::FitsPrintArea()
{
    if (fFull)
        return true;
    DrawRecorder measured;
    measured.Record(this);
    return fDrawnBottom <= fPrintArea.bottom;
}

void PrintReviewView::UseFont(BFont* font, float size, uint16 face)
{
    font->SetSize(size);
    font->SetFace(face);
    SetFont(font);
}

void PrintReviewView::Draw(BRect updateRect)
{
    if (fFull) {
        fFull->Draw(this, updateRect);
        FitDrawing(fFull->Bottom());
        return;
    }
    DrawClassic();
}

void PrintReviewView::DrawClassic()
{
    // Fresh copies of the system fonts: every drawing starts from the same state.
    fFontP = BFont(be_plain_font);
    fFontS = BFont(be_bold_font);
    fFontF = BFont(be_fixed_font);

    dbResult invoice = fDb.fetch_row(kInvoiceQuery + std::to_string(fId));
    DrawHeader(invoice);
    DrawSprzedawca(70);
    DrawPlaceAndDates(invoice);
    DrawNabywca(invoice);
    const float top = DrawPlatnosc(invoice);
    Totals totals;
    const float y = DrawPozycje(top, &totals);
    DrawRazem(top, y, totals);
    const float bottom = DrawPodpisy(DrawDoZaplaty(y, totals.gross));
    if (fHasCode)
        DrawKodWeryfikacyjny(y, totals.gross);
    DrawNote();
    fDrawnBottom = bottom + kCaptionDescent;
    FitDrawing(fDrawnBottom);
}

void PrintReviewView::DrawNote()
{
    if (fNote.empty())
        return;
    UseFont(&fFontP, kNoteSize, B_REGULAR_FACE);
    DrawString(("Uwaga: kwoty policzone bez reguł FA(3) — " + fNote).c_str(), kNoteAt);
}

void PrintReviewView::DrawHeader(const dbResult& invoice)
{
    UseFont(&fFontP, 18, B_BOLD_FACE);
    DrawString("FAKTURA VAT", BPoint(30, 28));
    DrawString(fOriginal ? " (ORYGINAŁ)" : " (KOPIA)", BPoint(160, 27));
    UseFont(&fFontP, 13, B_BOLD_FACE);
    DrawString("NR. ", BPoint(30, 42));
    DrawString(Cell(invoice, kNumer).c_str(), BPoint(55, 42));
}

void PrintReviewView::DrawSprzedawca(float y)
{
    fFontS.SetSize(11);
    SetFont(&fFontS);
    dbResult seller = fDb.fetch_row(kSellerQuery);
    DrawString("Sprzedawca:", BPoint(20, y));
    DrawString(Cell(seller, kFirma).c_str(), BPoint(30, y + 15));
    UseFont(&fFontS, 11, B_REGULAR_FACE);
    DrawString(Cell(seller, kUlica).c_str(), BPoint(30, y + 30));
    DrawString((Cell(seller, kKod) + " " + Cell(seller, kMiasto)).c_str(), BPoint(30, y + 45));
    DrawString("NIP:", BPoint(30, y + 60));
    DrawString(Cell(seller, kNip).c_str(), BPoint(60, y + 60));
    fBank = Cell(seller, kBank);
    fKonto = Cell(seller, kNrKonta);
}

void PrintReviewView::DrawPlaceAndDates(const dbResult& invoice)
{
    // Still the seller block's font: nothing is set in between.
    const std::string place = Cell(invoice, kMiejsce) + ", " + Cell(invoice, kDataWystawienia);
    DrawString(place.c_str(), BPoint(450, 25));
    DrawString(("Data sprzedaży: " + Cell(invoice, kDataSprzedazy)).c_str(), BPoint(450, 40));
}

void PrintReviewView::DrawNabywca(const dbResult& invoice)
{
    UseFont(&fFontP, 11, B_BOLD_FACE);
    DrawString("Nabywca:", BPoint(310, 70));
    DrawString(Cell(invoice, kNabywcaNazwa).c_str(), BPoint(320, 85));
    UseFont(&fFontP, 11, B_REGULAR_FACE);
    DrawString(Cell(invoice, kNabywcaAdres).c_str(), BPoint(320, 100));
    const std::string town = Cell(invoice, kNabywcaKod) + " " + Cell(invoice, kNabywcaMiasto);
    DrawString(town.c_str(), BPoint(320, 115));
    DrawString(("NIP: " + Cell(invoice, kNabywcaNip)).c_str(), BPoint(320, 130));
}

float PrintReviewView::DrawPlatnosc(const dbResult& invoice)
{
    UseFont(&fFontP, 11, B_REGULAR_FACE);
    if (ReadWholeNumber(Cell(invoice, kFormaPlatnosci)) != kPrzelew)
        return 140;
    StrokeLine(BPoint(kPageLeft, 140), BPoint(kPageRight, 140));
    const int32 days = ReadWholeNumber(GetIleDni(fDb, ReadWholeNumber(Cell(invoice, kTermin))));
    const std::string due = GetDateSet(Cell(invoice, kDataWystawienia), days);
    DrawString(("Termin płatności: " + due + ",  Bank: " + fBank).c_str(), BPoint(25, 155));
    DrawString(("Numer konta: " + fKonto).c_str(), BPoint(25, 170));
    return 175;
}

float PrintReviewView::DrawPozycje(float top, Totals* totals)
{
    StrokeLine(BPoint(kPageLeft, top), BPoint(kPageRight, top));
    for (const Heading& heading : kHeadings)
        DrawString(heading.text, BPoint(heading.x, top + 15));
    StrokeLine(BPoint(kPageLeft, top + 20), BPoint(kPageRight, top + 20));

    UseFont(&fFontF, 11, B_REGULAR_FACE);
    dbResult lines = fDb.fetch_row(kLinesQuery + std::to_string(fId));
    // The FA(3)'s figures; where it has none, the sums of old, and the page says why.
    KsefInvoice stored;
    for (int32 row = 1; row <= lines.Rows(); row++)
        stored.lines.push_back({"", "", "", lines.Text(row, kSumaNetto), lines.Text(row, kVat), ""});
    InvoiceFigures figures;
    fNote.clear();
    const bool exact = figures.Compute(stored, ZeroRateKind::kKR, &fNote);
    if (exact) {
        fNote.clear();
        for (const InvoiceFigures::RateSum& sum : figures.Rates()) {
            totals->net.grosze += static_cast<int64_t>(sum.net);
            totals->vat.grosze += static_cast<int64_t>(sum.vat);
        }
        totals->gross.grosze = static_cast<int64_t>(figures.Total());
        totals->net.exact = totals->vat.exact = totals->gross.exact = true;
    }
    float y = top + 20;
    for (int32 row = 1; row <= lines.Rows(); row++) {
        y += 15;
        const std::string rate = lines.Text(row, kVat);
        const std::string netText = lines.Text(row, kSumaNetto);
        Amount net, vat, gross;
        if (exact) {
            const InvoiceFigures::Line& figure = figures.Lines()[size_t(row - 1)];
            net = {0, figure.net, true};
            vat = {0, figure.vat, true};
            gross = {0, figure.gross, true};
        } else {
            net.value = ReadAmount(netText);
            gross.value = ObliczBrutto(netText.c_str(), rate.c_str());
            vat.value = gross.value - net.value;
            totals->net.value += net.value;
            totals->gross.value += gross.value;
            if (rate != "zw")
                totals->vat.value += vat.value;
        }
        DrawString(std::to_string(row).c_str(), BPoint(30, y));
        DrawString(lines.Text(row, kNazwa).c_str(), BPoint(50, y));
        DrawString(lines.Text(row, kIlosc).c_str(), BPoint(330, y));
        DrawString(lines.Text(row, kJm).c_str(), BPoint(360, y));
        DrawString(net.Text(7).c_str(), BPoint(400, y));
        DrawString(rate == "zw" ? "zw" : (rate + "%").c_str(), BPoint(465, y));
        DrawString(vat.Text(6).c_str(), BPoint(490, y));
        DrawString(gross.Text(7).c_str(), BPoint(550, y));
    }
    return y;
}

void PrintReviewView::DrawRazem(float top, float y, const Totals& totals)
{
    for (float x : kShortRules)
        StrokeLine(BPoint(x, top + 2), BPoint(x, y + 5));
    for (float x : kLongRules)
        StrokeLine(BPoint(x, top + 2), BPoint(x, y + 25));
    StrokeLine(BPoint(300, y + 8), BPoint(kPageRight, y + 8));
    StrokeLine(BPoint(300, y + 10), BPoint(kPageRight, y + 10));

    UseFont(&fFontF, 11, B_BOLD_FACE);
    DrawString("Razem", BPoint(300, y + 25));
    DrawString(totals.net.Text(7).c_str(), BPoint(400, y + 25));
    DrawString(totals.vat.Text(3).c_str(), BPoint(490, y + 25));
    DrawString(totals.gross.Text(7).c_str(), BPoint(550, y + 25));
}

float PrintReviewView::DrawDoZaplaty(float y, const Amount& gross)
{
    // The words and the amount come from the one total, so they always agree.
    y += 80;
    UseFont(&fFontP, 12, B_BOLD_FACE);
    DrawString(("Do zapłaty: " + gross.Text(7) + " zł").c_str(), BPoint(50, y));
    DrawString(SpellAmountDigits(gross.Text(7)).c_str(), BPoint(50, y + 20));
    return y;
}

void PrintReviewView::DrawKodWeryfikacyjny(float y, const Amount& gross)
{
    // A longer link gives more modules: they shrink so the code keeps its size.
    const QrSymbol& symbol = fCode.symbol;
    const float module = std::min(kModule, kCodeMaxSide / float(symbol.width));
    const float side = symbol.Side(module);
    const float quiet = kQuietModules * module;
    UseFont(&fFontP, kLabelSize, B_REGULAR_FACE);
    font_height label;
    fFontP.GetHeight(&label);
    const float labelWidth = StringWidth(fCode.ksefNumber.c_str());
    const float block = std::max(side, labelWidth);
    const float centre = kCodeRight - block / 2;
    const float left = centre - side / 2;

    // Right of "Do zapłaty" and the words (baselines y + 80 and y + 100) when they end
    // short of it; else below the words, above the signature line (y + 210).
    BFont due(be_plain_font);
    due.SetSize(12);
    due.SetFace(B_BOLD_FACE);
    const float textEnd =
        50 + std::max(due.StringWidth(("Do zapłaty: " + gross.Text(7) + " zł").c_str()),
                      due.StringWidth(SpellAmountDigits(gross.Text(7)).c_str()));
    const bool beside = textEnd + quiet <= std::min(left - quiet, centre - labelWidth / 2);
    const float top = beside ? y + 38 : y + 111;

    symbol.Draw(this, BPoint(left, top), module);
    // The label starts a unit below the quiet zone, which no mark enters.
    DrawString(fCode.ksefNumber.c_str(), BPoint(centre - labelWidth / 2, top + side + quiet + 1 + label.ascent));
}

float PrintReviewView::DrawPodpisy(float y)
{
    y += 130;
    UseFont(&fFontP, 12, B_REGULAR_FACE);
    StrokeLine(BPoint(30, y), BPoint(280, y));
    StrokeLine(BPoint(340, y), BPoint(590, y));
    UseFont(&fFontP, 10, B_REGULAR_FACE);
    DrawString("Imię, nazwisko i podpis osoby upoważnionej", BPoint(50, y + 15));
    DrawString("do odebrania dokumentu", BPoint(90, y + 30));
    DrawString("Podpis i pieczęć wystawcy faktury", BPoint(400, y + 15));
    return y + 30;
}

void PrintReviewView::FitDrawing(float lowestBaseline)
{
    // A long invoice runs below the frame: let the preview scroll down to its end.
    // Growing waits for the window's loop, never inside the drawing.
    const float bottom = lowestBaseline + kCaptionDescent;
    if (bottom <= Bounds().bottom || Window() == nullptr)
        return;
    BMessage request(kMsgFitDrawing);
    request.AddFloat("bottom", bottom);
    Window()->PostMessage(&request, this);
}

void PrintReviewView::MessageReceived(BMessage* message)
{
    if (message->what != kMsgFitDrawing) {
        BView::MessageReceived(message);
        return;
    }
    float bottom;
    if (message->FindFloat("bottom", &bottom) == B_OK && bottom > Bounds().bottom)
        ResizeTo(Bounds().Width(), bottom);
}

status_t PrintReviewView::PageSetup()
{
    BPrintJob job("Faktura setting...");
    if (fSettings)
        job.SetSettings(new BMessage(*fSettings));
    const status_t status = job.ConfigPage();
    if (status == B_OK)
        fSettings.reset(job.Settings());
    return status;
}

std::string PrintReviewView::DocumentName(const std::vector<bool>& marks)
{
    // "Faktura 0001-2027": a file name needs no "/".
    std::string number = fDb.fetch_row("SELECT numer FROM documents WHERE id=?", {fId}).Text(1, 0);
    std::replace(number.begin(), number.end(), '/', '-');
    std::replace(number.begin(), number.end(), '\\', '-');
    const bool copyOnly = std::find(marks.begin(), marks.end(), true) == marks.end();
    return "Faktura " + number + (copyOnly ? " (kopia)" : "");
}

void PrintReviewView::Print(const std::vector<bool>& marks)
{
    fPrinted.clear();
    BPrintJob job("Drukujemy");
    if (!fSettings && PageSetup() != B_OK)
        return;
    job.SetSettings(new BMessage(*fSettings));
    job.SetDocumentName(DocumentName(marks));
    const int32 firstPage = job.FirstPage() > 0 ? job.FirstPage() : 1;
    job.BeginJob();
    // The full layout fills the pages of the paper and margins chosen.
    const float height = PageHeightFor(job.PageArea(kPageWidth));
    if (fFull && height > 0 && height != fFull->PageHeight())
        fFull = std::make_unique<FullInvoiceLayout>(fFull->Invoice(), height);
    std::vector<BRect> pages;
    for (int32 page = firstPage; page <= CountPages(); page++)
        pages.push_back(PageArea(page - 1));
    const bool shown = fOriginal;
    bool spooled = true;
    for (size_t i = 0; i < marks.size() && spooled; i++) {
        SetOriginal(marks[i]);
        spooled = job.SpoolPages(this, pages);
    }
    SetOriginal(shown);
    if (!spooled)
        return; // abandoned: not committed
    job.CommitJob();
    if (!job.Committed())
        return;
    const std::string what = marks.size() > 1 ? "Fakturę (oryginał i kopię)" : marks[0] ? "Fakturę" : "Kopię faktury";
    if (!job.OutputFile().empty())
        fPrinted = what + " zapisano w pliku " + job.OutputFile();
    else
        fPrinted = what + " wysłano do drukarki " + PrintSettings::FromMessage(*fSettings).printer;
}
