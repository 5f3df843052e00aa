/*
 * Draws a stored invoice from top to bottom at absolute coordinates, and prints it by handing the
 * same view to a print job. Draw reads the invoice row once and passes it to the header, date,
 * buyer and payment steps. The later steps work from returned heights, so the totals, the amount
 * due and the signatures move down as the item table grows. The seller step must run before the
 * payment step, which prints the bank and account kept by it. Drawing does not resize the view; it
 * posts a message that does so later.
 */
#include "printing/PrintReviewView.h"

#include "platform/app/BMessage.h"
#include "platform/interface/BWindow.h"
#include "platform/print/BPrintJob.h"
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

// Columns of the invoice row.
enum {
    // Cells are read by position, so this order must match the SELECT list of kInvoiceQuery; the
    // two enums below follow their own queries in the same way.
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

// Only x is fixed here; the baseline comes from the top of the table, which depends on the payment
// block.
struct Heading {
    float x;
    const char* text;
};
const Heading kHeadings[] = {
    {25, "Lp"},          {100, "Nazwa"}, {330, "Ilość"},  {360, "Jm."},
    {395, "Cena netto"}, {462, "VAT"},   {492, "St.VAT"}, {540, "Cena brutto"},
};

// For the one-row results: rows are counted from 1, columns from 0.
std::string Cell(const dbResult& result, int32 column) { return result.Text(1, column); }

} // namespace

PrintReviewView::PrintReviewView(BRect frame, int64 id, bool original)
    : BView(frame, "printview", B_FOLLOW_ALL_SIDES, B_WILL_DRAW), fId(id), fOriginal(original)
{
    // Taken once from the frame given here. A later ResizeTo changes Bounds() but not this area.
    fPrintArea = Bounds();
    fPrintArea.bottom += kPrintExtra;
}

PrintReviewView::~PrintReviewView() = default;

// The size and face are changed in the font member itself, so they last until the next change or
// until Draw copies the system fonts again.
void PrintReviewView::UseFont(BFont* font, float size, uint16 face)
{
    font->SetSize(size);
    font->SetFace(face);
    SetFont(font);
}

void PrintReviewView::Draw(BRect)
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
    // top is where the item table starts and y is the baseline of its last row. DrawRazem needs
    // both, because its vertical rules span the whole table.
    const float top = DrawPlatnosc(invoice);
    Totals totals;
    const float y = DrawPozycje(top, &totals);
    DrawRazem(top, y, totals);
    // The calls run from the inside out. With the last row at 205, the amount due is at 285, the
    // signature lines at 415 and the lowest caption at 445.
    FitDrawing(DrawPodpisy(DrawDoZaplaty(y, totals.gross)));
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
    // Only the size is set, so the seller's heading and name keep the face of the system's bold
    // font.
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

// Returns the top of the item table: 140 without a payment block, or 175 when the transfer lines
// at 155 and 170 are drawn.
float PrintReviewView::DrawPlatnosc(const dbResult& invoice)
{
    // Set before the early return because DrawPozycje draws its column headings in this font
    // without choosing one.
    UseFont(&fFontP, 11, B_REGULAR_FACE);
    if (ReadWholeNumber(Cell(invoice, kFormaPlatnosci)) != kPrzelew)
        return 140;
    StrokeLine(BPoint(kPageLeft, 140), BPoint(kPageRight, 140));
    // The day count is not the termin cell itself: the cell is the number given to GetIleDni, and
    // the days are read from its answer.
    const int32 days = ReadWholeNumber(GetIleDni(fDb, ReadWholeNumber(Cell(invoice, kTermin))));
    const std::string due = GetDateSet(Cell(invoice, kDataWystawienia), days);
    DrawString(("Termin płatności: " + due + ",  Bank: " + fBank).c_str(), BPoint(25, 155));
    DrawString(("Numer konta: " + fKonto).c_str(), BPoint(25, 170));
    return 175;
}

// Returns the baseline of the last row, top + 20 + 15 per row: three rows under a top of 140 end
// at 205. With no rows it returns top + 20, the rule under the headings.
float PrintReviewView::DrawPozycje(float top, Totals* totals)
{
    StrokeLine(BPoint(kPageLeft, top), BPoint(kPageRight, top));
    for (const Heading& heading : kHeadings)
        DrawString(heading.text, BPoint(heading.x, top + 15));
    StrokeLine(BPoint(kPageLeft, top + 20), BPoint(kPageRight, top + 20));

    UseFont(&fFontF, 11, B_REGULAR_FACE);
    dbResult lines = fDb.fetch_row(kLinesQuery + std::to_string(fId));
    float y = top + 20;
    for (int32 row = 1; row <= lines.Rows(); row++) {
        y += 15;
        const std::string rate = lines.Text(row, kVat);
        const std::string netText = lines.Text(row, kSumaNetto);
        // Net and gross come from the same stored text, and the VAT amount is their difference, so
        // the three figures of a row belong together.
        const double net = ReadAmount(netText);
        const double gross = ObliczBrutto(netText.c_str(), rate.c_str());
        const bool exempt = rate == "zw";
        totals->net += net;
        totals->gross += gross;
        // An exempt row adds nothing to the VAT total, though its net and gross are still counted
        // above.
        if (!exempt)
            totals->vat += gross - net;
        DrawString(std::to_string(row).c_str(), BPoint(30, y));
        DrawString(lines.Text(row, kNazwa).c_str(), BPoint(50, y));
        DrawString(lines.Text(row, kIlosc).c_str(), BPoint(330, y));
        DrawString(lines.Text(row, kJm).c_str(), BPoint(360, y));
        // Short amounts are padded with leading blanks, which in the fixed-width font keeps the
        // decimal points of a column under each other.
        DrawString(FormatAmount(net, 7).c_str(), BPoint(400, y));
        DrawString(exempt ? "zw" : (rate + "%").c_str(), BPoint(465, y));
        DrawString(FormatAmount(gross - net, 6).c_str(), BPoint(490, y));
        DrawString(FormatAmount(gross, 7).c_str(), BPoint(550, y));
    }
    return y;
}

void PrintReviewView::DrawRazem(float top, float y, const Totals& totals)
{
    for (float x : kShortRules)
        StrokeLine(BPoint(x, top + 2), BPoint(x, y + 5));
    for (float x : kLongRules)
        StrokeLine(BPoint(x, top + 2), BPoint(x, y + 25));
    // The double line falls between the ends of the two kinds of rule. With y at 205, the short
    // rules stop at 210, the lines are at 213 and 215, and the totals stand at 230, where the long
    // rules end.
    StrokeLine(BPoint(300, y + 8), BPoint(kPageRight, y + 8));
    StrokeLine(BPoint(300, y + 10), BPoint(kPageRight, y + 10));

    UseFont(&fFontF, 11, B_BOLD_FACE);
    DrawString("Razem", BPoint(300, y + 25));
    DrawString(FormatAmount(totals.net, 7).c_str(), BPoint(400, y + 25));
    DrawString(FormatAmount(totals.vat, 3).c_str(), BPoint(490, y + 25));
    DrawString(FormatAmount(totals.gross, 7).c_str(), BPoint(550, y + 25));
}

float PrintReviewView::DrawDoZaplaty(float y, double gross)
{
    // The words and the amount come from the one total, so they always agree.
    y += 80;
    UseFont(&fFontP, 12, B_BOLD_FACE);
    DrawString(("Do zapłaty: " + FormatAmount(gross, 7) + " zł").c_str(), BPoint(50, y));
    DrawString(SpellAmount(gross).c_str(), BPoint(50, y + 20));
    // This is the baseline of the amount, not of the words 20 below it; the signature block
    // measures its distance from here.
    return y;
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
    // The second line of the left caption is the lowest text on the page, so its baseline decides
    // the height needed.
    return y + 30;
}

void PrintReviewView::FitDrawing(float lowestBaseline)
{
    // A long invoice runs below the frame: let the preview scroll down to its end.
    // Growing waits for the window's loop, never inside the drawing.
    const float bottom = lowestBaseline + kCaptionDescent;
    // Once the view has grown far enough, later drawings stop here, so a redraw does not post
    // again. Without a window there is no loop to take the message.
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
    // Compared again because several drawings may have posted before the first request was
    // handled. The view only grows here and never shrinks.
    if (message->FindFloat("bottom", &bottom) == B_OK && bottom > Bounds().bottom)
        ResizeTo(Bounds().Width(), bottom);
}

status_t PrintReviewView::PageSetup()
{
    BPrintJob job("Faktura setting...");
    // The job gets a copy, so the held settings stay intact if the set-up is cancelled.
    if (fSettings)
        job.SetSettings(new BMessage(*fSettings));
    const status_t status = job.ConfigPage();
    // fSettings takes ownership of the message returned by the job and frees the one it held
    // before.
    if (status == B_OK)
        fSettings.reset(job.Settings());
    return status;
}

void PrintReviewView::Print()
{
    BPrintJob job("Drukujemy");
    // PageSetup works with a print job of its own and leaves the result in fSettings, which must
    // be non-null before it is copied into this job.
    if (!fSettings && PageSetup() != B_OK)
        return;
    job.SetSettings(new BMessage(*fSettings));
    // A first page of 0 or less counts as 1. The last page is fixed at 1, so the loop runs at most
    // once.
    const int32 firstPage = job.FirstPage() > 0 ? job.FirstPage() : 1;
    const int32 lastPage = 1;
    job.BeginJob();
    for (int32 page = firstPage; page <= lastPage; page++) {
        job.DrawView(this, fPrintArea, BPoint(0, 0));
        job.SpoolPage();
        if (!job.CanContinue())
            return; // abandoned: not committed
    }
    job.CommitJob();
}
