/*
 * Lays out an invoice as a list of horizontal bands, spreads them over pages and draws those pages
 * into a view. The constructor does all the measuring: it makes the two headers, appends the bands
 * from the warning down to the signatures, and lets Paginate give each placed band a page and a
 * height on it. Bands steer the page breaks through keepWithNext, which ties a band to the one
 * after it, and AddGap unties a finished block. Drawing only reads the result, so the screen and
 * the printer get the same breaks from the same layout.
 */
#include "printing/FullInvoiceLayout.h"

#include <algorithm>

#include "platform/interface/BView.h"
#include "printing/AmountInWords.h"
#include "printing/CountryNames.h"
#include "printing/InvoiceTable.h"
#include "printing/PageFormat.h"
#include "printing/TextWrap.h"

namespace {

// The left and right edges shared by the wrapped texts, the header's rule and the page number; the
// full text width comes to 580.
const float kLeft = 20, kRight = 600;
const float kWidth = kRight - kLeft;
// Room under the lowest band of a page.
const float kBottomMargin = 10;

// Baselines in the header are measured from the top of the page, while those in other bands are
// measured from the top of the band.
const float kTitleBaseline = 30;
const float kPageNumberBaseline = 14;
const float kNumberBaseline = 48;
const float kInfoLeft = 360;
// Texts of the header that no editor makes this long end after a few lines.
const size_t kHeaderLines = 3;

// The seller's column runs from 20 to 300 and the buyer's from 320 to 600, which leaves 20 between
// them; changing one of these numbers means checking the other.
const float kPartyColumn = 280;
const float kBuyerLeft = 320;

const float kSectionGap = 12;
const float kSignatureRoom = 30; // above the lines, to sign in

// The first lines of text in width; a text longer than most lines ends with "…".
std::vector<std::string> HeaderLines(PageStyle style, const std::string& text, float width)
{
    const BFont font = PageBand::Font(style);
    std::vector<std::string> lines = TextWrap::Lines(font, text, width);
    // Exactly three lines stay as they are; from the fourth on the rest is cut and the third gets
    // the ellipsis.
    if (lines.size() > kHeaderLines) {
        lines.resize(kHeaderLines);
        std::string& last = lines.back();
        // The width is measured with the ellipsis already added, so the finished line fits. An
        // emptied line ends the loop, and then the ellipsis stands alone.
        while (!last.empty() && TextWrap::Width(font, last + "…") > width) {
            // Drop a whole character, never a part of one.
            size_t cut = last.size() - 1;
            // Bytes of the form 10xxxxxx continue a UTF-8 character, so the cut moves back to its
            // first byte: for a final "ż" (C5 BC) it steps from BC to C5 and both go.
            while (cut > 0 && (static_cast<unsigned char>(last[cut]) & 0xC0) == 0x80)
                cut--;
            last.erase(cut);
        }
        last += "…";
    }
    return lines;
}

// One wrapped line of a party with its style, kept apart from the bands until both columns are
// known and can be paired.
struct PartyLine {
    PageStyle style;
    std::string text;
};

void AddPartyText(std::vector<PartyLine>* lines, PageStyle style, const std::string& text)
{
    // An empty text adds no line, so callers can pass optional fields without checking them and no
    // hole appears in the column.
    if (text.empty())
        return;
    for (std::string& line : TextWrap::Lines(PageBand::Font(style), text, kPartyColumn))
        lines->push_back({style, std::move(line)});
}

std::vector<PartyLine> PartyLines(const char* title, const Fa3Party& party)
{
    std::vector<PartyLine> lines{{PageStyle::kPartyTitle, title}};
    AddPartyText(&lines, PageStyle::kBold, party.name);
    AddPartyText(&lines, PageStyle::kBody, party.addressLine1);
    AddPartyText(&lines, PageStyle::kBody, party.addressLine2);
    // A domestic address does not name its country: "PL" or an empty code prints nothing, while
    // "DE" adds the line "NIEMCY".
    if (!party.country.empty() && party.country != "PL")
        AddPartyText(&lines, PageStyle::kBody, CountryName(party.country));
    AddPartyText(&lines, PageStyle::kBody, PageFormat::Identification(party));
    return lines;
}

// Two columns of party lines side by side (the seller and the buyer), a band per line.
void AddColumns(std::vector<PageBand>* bands, const std::vector<PartyLine>& left, const std::vector<PartyLine>& right)
{
    // Runs to the longer column; the shorter one gives null for its missing rows. With 6 lines at
    // the left and 4 at the right, the last two bands hold the left text alone.
    for (size_t i = 0; i < std::max(left.size(), right.size()); i++) {
        PageBand band;
        band.keepWithNext = true; // the title with the name at least
        const PartyLine* sides[] = {i < left.size() ? &left[i] : nullptr, i < right.size() ? &right[i] : nullptr};
        const float lefts[] = {kLeft, kBuyerLeft};
        float baseline = 0;
        for (const PartyLine* side : sides)
            if (side != nullptr) {
                // The two sides may differ in style, so the band takes the greater height and the
                // greater baseline, and both texts stand on one line.
                band.height = std::max(band.height, PageBand::LineHeight(side->style));
                baseline = std::max(baseline, PageBand::Baseline(side->style));
            }
        for (int column = 0; column < 2; column++)
            if (sides[column] != nullptr)
                band.Add(lefts[column], baseline, sides[column]->style, sides[column]->text);
        bands->push_back(std::move(band));
    }
}

// The notes the law asks for, each where it applies.
std::vector<std::string> NoteTexts(const Fa3Document& document)
{
    const Fa3Notes& notes = document.notes;
    std::vector<std::string> texts;
    if (notes.reverseCharge)
        texts.push_back("odwrotne obciążenie");
    if (notes.splitPayment)
        texts.push_back("mechanizm podzielonej płatności");
    if (notes.cashAccounting)
        texts.push_back("metoda kasowa");
    if (notes.selfBilling)
        texts.push_back("samofakturowanie");
    if (notes.exempt)
        texts.push_back(notes.exemptionBasis.empty() ? "zwolnienie z VAT"
                                                     : "Podstawa zwolnienia z VAT: " + notes.exemptionBasis);
    // The kind of a 0 % or np sale, once each, from the lines' rates.
    const std::pair<const char*, const char*> kinds[] = {
        {"0 WDT", "dostawa wewnątrzwspólnotowa"},
        {"0 EX", "eksport towarów"},
        {"np", "świadczenie usług poza terytorium kraju"},
    };
    // A rate is matched by its beginning, so "np I" and "np II" both count as "np", and any_of
    // gives the note once however many lines have that rate. The lambda makes its own std::string
    // of the rate, as a structured binding cannot be captured by its plain name before C++20.
    for (const auto& [rate, text] : kinds) {
        const bool used = std::any_of(document.lines.begin(), document.lines.end(),
                                      [rate = std::string(rate)](const Fa3Line& line) { return line.rate.rfind(rate, 0) == 0; });
        if (used)
            texts.push_back(text);
    }
    // What the issuer added (DodatkowyOpis, Stopka), as written.
    texts.insert(texts.end(), document.remarks.begin(), document.remarks.end());
    return texts;
}

} // namespace

// The order of the steps matters. The headers and the table's head must exist before AddLines,
// which is told the height a continuation page leaves for rows, and Paginate must come last, when
// all bands are there. Members are initialised in the order the class declares them, so fInvoice
// and fPageHeight have to be declared before what is computed from them.
FullInvoiceLayout::FullInvoiceLayout(PrintedInvoice invoice, float pageHeight)
    : fInvoice(std::move(invoice)), fPageHeight(std::max(pageHeight, kLeastPageHeight)),
      fBodyBottom(fPageHeight - kBottomMargin)
{
    fMarkX = kLeft + TextWrap::Width(PageBand::Font(PageStyle::kTitle), PageFormat::Title(fInvoice.document.kind));
    fFirstHeader = Header(true);
    fNextHeader = Header(false);
    AddWarning();
    AddParties();
    AddCorrection();
    const InvoiceTable table(fInvoice.document);
    fTableHead = table.Head();
    table.AddLines(&fBands, fBodyBottom - fNextHeader.height - fTableHead.height);
    table.AddSums(&fBands);
    AddGap(kSectionGap);
    AddCurrency();
    AddPayment();
    // From the amount due to the signatures the end of the invoice stays on one page
    // where it fits: no page of signatures alone.
    const size_t end = fBands.size();
    AddAmountDue();
    AddNotes();
    AddCodes();
    AddSignatures();
    // Runs after the sections are added because AddGap clears the flag at the end of each of them;
    // here the gaps are tied in too. The last band, the signatures, has nothing after it and is
    // left out.
    for (size_t i = end; i + 1 < fBands.size(); i++)
        fBands[i].keepWithNext = true;
    Paginate();
}

// Builds the header of the first page, with the place and dates at the right, or the shorter one
// of the later pages. Its height depends on how far the texts wrap, and that height is where the
// body of the page begins.
PageBand FullInvoiceLayout::Header(bool first) const
{
    PageBand band;
    band.Add(kLeft, kTitleBaseline, PageStyle::kTitle, PageFormat::Title(fInvoice.document.kind));
    float left = kNumberBaseline;
    // The number may be 320 wide, which ends it 20 short of the column with the dates.
    const std::vector<std::string> number =
        HeaderLines(PageStyle::kNumber, "Nr " + fInvoice.document.number, kInfoLeft - kLeft - 20);
    for (size_t i = 0; i < number.size(); i++) {
        left = kNumberBaseline + PageBand::LineHeight(PageStyle::kNumber) * float(i);
        band.Add(kLeft, left, PageStyle::kNumber, number[i]);
    }
    // Starts at the title's baseline, so on later pages, without the right column, the number
    // decides where the rule goes.
    float right = kTitleBaseline;
    if (first) {
        const Fa3Document& document = fInvoice.document;
        const std::string texts[] = {
            document.place.empty() ? "" : "Miejsce wystawienia: " + document.place,
            "Data wystawienia: " + document.issued,
            // A sale over a period (OkresFa) says the period instead of a day.
            document.soldFrom.empty() && document.soldTo.empty()
                ? "Data sprzedaży: " + (document.sold.empty() ? document.issued : document.sold)
                : "Okres sprzedaży: " + document.soldFrom + " – " + document.soldTo,
        };
        float y = kTitleBaseline;
        for (const std::string& text : texts) {
            if (text.empty())
                continue;
            for (const std::string& line : HeaderLines(PageStyle::kBody, text, kRight - kInfoLeft)) {
                band.Add(kInfoLeft, y, PageStyle::kBody, line);
                right = y;
                y += PageBand::LineHeight(PageStyle::kBody);
            }
        }
    }
    // The rule goes 8 under the lower of the two columns. On a later page with a one-line number
    // that is 48 + 8 = 56, and the header is 56 + 12 = 68 high.
    const float rule = std::max(left, right) + 8;
    band.AddRule(kLeft, rule, kRight, rule);
    band.height = rule + kSectionGap;
    return band;
}

// Makes a band of each line, so a long text can still be split between pages if it must. Each line
// is tied to the next band, even to one of the next text, and a block built this way has to be
// closed with AddGap.
void FullInvoiceLayout::AddWrapped(float x, float width, PageStyle style, const std::string& text)
{
    for (const std::string& line : TextWrap::Lines(PageBand::Font(style), text, width)) {
        PageBand band;
        band.height = PageBand::LineHeight(style);
        band.Add(x, PageBand::Baseline(style), style, line);
        band.keepWithNext = true;
        fBands.push_back(std::move(band));
    }
}

void FullInvoiceLayout::AddGap(float height)
{
    // Unties the block above, so a page may end right after its last line; a gap that no longer
    // fits then opens the next page, where Paginate drops it.
    if (!fBands.empty())
        fBands.back().keepWithNext = false;
    PageBand gap;
    gap.height = height;
    fBands.push_back(std::move(gap));
}

void FullInvoiceLayout::AddParties()
{
    const Fa3Document& document = fInvoice.document;
    std::vector<PartyLine> seller = PartyLines("Sprzedawca:", document.seller);
    // The bank and account join the seller's column and so wrap to its width; where one is
    // missing, the empty text is skipped by AddPartyText.
    AddPartyText(&seller, PageStyle::kBody, document.payment.bank.empty() ? "" : "Bank: " + document.payment.bank);
    AddPartyText(&seller, PageStyle::kBody,
                 document.payment.account.empty() ? "" : "Nr rachunku: " + PageFormat::Account(document.payment.account));
    AddColumns(&fBands, seller, PartyLines("Nabywca:", document.buyer));
    AddGap(kSectionGap);
}

void FullInvoiceLayout::AddWarning()
{
    if (fInvoice.warning.empty())
        return;
    AddWrapped(kLeft, kWidth, PageStyle::kBold, "Uwaga: " + fInvoice.warning);
    AddGap(kSectionGap);
}

void FullInvoiceLayout::AddCorrection()
{
    const Fa3Document& document = fInvoice.document;
    if (!PageFormat::IsCorrection(document))
        return;
    for (const std::string& fact : PageFormat::CorrectionFacts(document.correction))
        AddWrapped(kLeft, kWidth, PageStyle::kBody, fact);
    // A correction of the buyer's data: the buyer as the corrected invoice had it, and now.
    if (document.correction.hasBuyerBefore) {
        // Besides the space, this lets a page break fall between the facts of the correction and
        // the two buyers' columns.
        AddGap(kSectionGap / 2);
        AddColumns(&fBands, PartyLines("Nabywca przed korektą:", document.correction.buyerBefore),
                   PartyLines("Nabywca po korekcie:", document.buyer));
    }
    AddGap(kSectionGap);
}

void FullInvoiceLayout::AddCurrency()
{
    const Fa3Document& document = fInvoice.document;
    if (document.currency.empty() || document.currency == "PLN")
        return;
    std::string currency = "Waluta: " + document.currency;
    if (!document.exchangeRate.empty())
        currency += ", kurs: " + PageFormat::Price(document.exchangeRate);
    AddWrapped(kLeft, kWidth, PageStyle::kBody, currency);
    // Rates the lines give one by one, where the invoice has none of its own.
    std::string rates;
    // Collects one text from the lines that have a rate, such as "poz. 1: …; poz. 3: …"; the
    // separator is put before each rate but the first. A rate of the whole invoice leaves it
    // empty, and no paragraph is added.
    for (const Fa3Line& line : document.lines)
        if (document.exchangeRate.empty() && !line.exchangeRate.empty())
            rates += (rates.empty() ? "" : "; ") + ("poz. " + std::to_string(line.number) + ": ") +
                     PageFormat::Price(line.exchangeRate);
    if (!rates.empty())
        AddWrapped(kLeft, kWidth, PageStyle::kBody, "Kursy waluty: " + rates);
    for (const Fa3RateSum& sum : document.sums)
        if (sum.hasVatPln)
            AddWrapped(kLeft, kWidth, PageStyle::kBody,
                       "Kwota VAT w złotych (" + PageFormat::Rate(sum.rate) + "): " + PageFormat::Money(sum.vatPln) + " zł");
    AddGap(kSectionGap);
}

void FullInvoiceLayout::AddPayment()
{
    const Fa3Payment& payment = fInvoice.document.payment;
    AddWrapped(kLeft, kWidth, PageStyle::kBody, "Forma płatności: " + PageFormat::PaymentForm(payment.form));
    if (!payment.dueDate.empty())
        AddWrapped(kLeft, kWidth, PageStyle::kBody, "Termin płatności: " + payment.dueDate);
    if (!payment.account.empty())
        AddWrapped(kLeft, kWidth, PageStyle::kBody, "Numer rachunku: " + PageFormat::Account(payment.account));
    if (!payment.bank.empty())
        AddWrapped(kLeft, kWidth, PageStyle::kBody, "Bank: " + payment.bank);
    if (!payment.description.empty())
        AddWrapped(kLeft, kWidth, PageStyle::kBody, "Opis płatności: " + payment.description);
    if (payment.paid)
        AddWrapped(kLeft, kWidth, PageStyle::kBody, "Zapłacono" + (payment.paidOn.empty() ? "" : ": " + payment.paidOn));
    AddGap(kSectionGap);
}

void FullInvoiceLayout::AddAmountDue()
{
    const Fa3Document& document = fInvoice.document;
    const bool zloty = document.currency == "PLN";
    const std::string currency = zloty ? "zł" : document.currency;
    // A correction that lowers the sum gives money back.
    const bool refund = document.total < 0;
    // The caption carries the sign, so the figures and the words get a positive number: a total of
    // -12300 becomes "Do zwrotu" with 12300. A total of zero counts as an amount to pay.
    const int64_t amount = refund ? -document.total : document.total;
    AddWrapped(kLeft, kWidth, PageStyle::kDue,
               (refund ? "Do zwrotu: " : "Do zapłaty: ") + PageFormat::Money(amount) + " " + currency);
    // The words speak of złote: another currency has its amount in figures only.
    if (zloty)
        AddWrapped(kLeft, kWidth, PageStyle::kBody, "Słownie: " + AmountInWords(amount));
    AddGap(kSectionGap);
}

void FullInvoiceLayout::AddNotes()
{
    const std::vector<std::string> notes = NoteTexts(fInvoice.document);
    if (notes.empty())
        return;
    AddWrapped(kLeft, kWidth, PageStyle::kBold, "Uwagi:");
    for (const std::string& note : notes)
        AddWrapped(kLeft, kWidth, PageStyle::kBody, note);
    AddGap(kSectionGap);
}

void FullInvoiceLayout::AddCodes()
{
    if (fInvoice.codes.empty())
        return;
    // A module of 2 units (0.6 mm on A4), smaller for a long link; a quiet zone of four
    // modules all round, the label under it outside that zone too.
    const BFont label = PageBand::Font(PageStyle::kLabel);
    const float ascent = TextWrap::Ascent(label), descent = TextWrap::Descent(label);
    PageBand band;
    float x = kLeft;
    for (size_t i = 0; i < fInvoice.codes.size(); i++) {
        const PrintedCode& code = fInvoice.codes[i];
        // A symbol up to 45 modules wide keeps the module of 2; one of 60 gets 90 / 60 = 1.5. The
        // lower limit of 1 keeps a width of zero from dividing.
        const float module = std::min(2.0f, 90.0f / float(std::max(1, code.symbol.width)));
        const float side = code.symbol.Side(module), quiet = 4 * module;
        const float labelWidth = TextWrap::Width(label, code.label);
        // The slot is as wide as the code with its quiet zones or as its label, whichever is
        // wider, and both are centred in it, so a long label cannot run into the next code.
        const float slot = std::max(side + 2 * quiet, labelWidth);
        const float centre = x + slot / 2;
        // The band keeps the code's index, not the code; Draw is given fInvoice.codes to find it
        // by, so the order of that list must stay as it was here.
        band.codes.push_back({i, centre - side / 2, quiet, module});
        const float baseline = quiet + side + quiet + 1 + ascent;
        band.AddCentred(centre, baseline, PageStyle::kLabel, code.label);
        band.height = std::max(band.height, baseline + descent + 4);
        x += slot + kSectionGap;
    }
    if (fInvoice.testEnvironment) {
        // After the loop x is just past the last slot and its gap, so the text wraps in what is
        // left of the row and is then centred on the band's height.
        const std::vector<std::string> lines =
            TextWrap::Lines(PageBand::Font(PageStyle::kBold), "Środowisko testowe KSeF — dokument bez mocy prawnej", kRight - x);
        float y = (band.height - PageBand::LineHeight(PageStyle::kBold) * float(lines.size())) / 2;
        for (const std::string& line : lines) {
            band.Add(x, y + PageBand::Baseline(PageStyle::kBold), PageStyle::kBold, line);
            y += PageBand::LineHeight(PageStyle::kBold);
        }
    }
    fBands.push_back(std::move(band));
    AddGap(kSectionGap);
}

// Adds the last band of the invoice. All of it is one band, so the lines to sign on and their
// captions cannot be parted by a page break.
void FullInvoiceLayout::AddSignatures()
{
    // The lines and their captions as on the classic page.
    PageBand band;
    band.AddRule(30, kSignatureRoom, 280, kSignatureRoom);
    band.AddRule(340, kSignatureRoom, 590, kSignatureRoom);
    band.Add(50, kSignatureRoom + 15, PageStyle::kCaption, "Imię, nazwisko i podpis osoby upoważnionej");
    band.Add(90, kSignatureRoom + 30, PageStyle::kCaption, "do odebrania dokumentu");
    band.Add(400, kSignatureRoom + 15, PageStyle::kCaption, "Podpis i pieczęć wystawcy faktury");
    band.height = kSignatureRoom + 30 + 4;
    fBands.push_back(std::move(band));
}

// Goes through the bands once, placing each at y on the current page or on a new one. Gives at
// least one page, even without bands, since the first is opened before the loop.
void FullInvoiceLayout::Paginate()
{
    float y = 0;
    bool tableOpen = false;
    auto newPage = [&] {
        fPages.emplace_back();
        y = (fPages.size() == 1 ? fFirstHeader : fNextHeader).height;
        tableOpen = false;
    };
    newPage();
    // What a later page can hold; a block higher than this would not fit even on a fresh one.
    const float room = fBodyBottom - fNextHeader.height;
    for (size_t i = 0; i < fBands.size(); i++) {
        const PageBand& band = fBands[i];
        // The band and those it keeps with, unless together they fill more than a page.
        float together = band.height;
        // Follows the chain of ties from this band to its end. Three tied bands of 14 ask for 42
        // at the first, 28 at the second and 14 at the third.
        for (size_t j = i; fBands[j].keepWithNext && j + 1 < fBands.size(); j++)
            together += fBands[j + 1].height;
        const float heads = band.tableHead ? fTableHead.height : 0;
        if (together + heads > room)
            together = band.height;
        const bool empty = fPages.back().empty();
        // The table's head counts only where it would have to be drawn here. A page that is still
        // empty is never left, so a band too high for any page is placed anyway and the loop moves
        // on.
        if (!empty && y + (band.tableHead && !tableOpen ? heads : 0) + together > fBodyBottom)
            newPage();
        // The head comes before the first row of the table on each page: newPage has reset
        // tableOpen, so a table that goes on gets its head again.
        if (band.tableHead && !tableOpen) {
            fPages.back().push_back({kHeads, y});
            y += fTableHead.height;
        }
        tableOpen = band.tableHead;
        // A gap at the top of a page is no use.
        if (band.texts.empty() && band.rules.empty() && band.codes.empty() && fPages.back().empty())
            continue;
        fPages.back().push_back({int(i), y});
        y += band.height;
    }
}

BRect FullInvoiceLayout::PageArea(int32 page) const
{
    // Pages lie one under another in the view, each a page height and a gap below the one before.
    // BRect counts its last row in, hence the 1 taken off the bottom.
    const float top = float(page) * (fPageHeight + kPageGap);
    return BRect(0, top, kPageWidth, top + fPageHeight - 1);
}

// Relies on Paginate having made at least one page; otherwise the index would be -1.
float FullInvoiceLayout::Bottom() const { return PageArea(CountPages() - 1).bottom; }

void FullInvoiceLayout::Draw(BView* view, BRect update) const
{
    for (int32 page = 0; page < CountPages(); page++) {
        const BRect area = PageArea(page);
        // Only pages touched by the update are drawn, which keeps scrolling through a long invoice
        // cheap.
        if (area.Intersects(update))
            DrawPage(view, page);
        const BRect gap(area.left, area.bottom + 1, area.right, area.bottom + kPageGap - 1);
        if (page + 1 < CountPages() && gap.Intersects(update)) {
            // Between the pages on screen; never part of a printed page.
            view->SetHighColor(216, 216, 216);
            view->FillRect(gap);
            view->SetHighColor(0, 0, 0);
        }
    }
}

void FullInvoiceLayout::DrawPage(BView* view, int32 page) const
{
    const float top = PageArea(page).top;
    (page == 0 ? fFirstHeader : fNextHeader).Draw(view, top, fInvoice.codes);
    // The copy mark and the page number are put together at drawing, as the number of pages is
    // known only after Paginate. They lie over the header and take no room of their own, so they
    // do not move the bands.
    PageBand marks;
    if (fInvoice.marked)
        marks.Add(fMarkX, kTitleBaseline, PageStyle::kTitle, fInvoice.original ? " (ORYGINAŁ)" : " (KOPIA)");
    marks.AddRight(kRight, kPageNumberBaseline, PageStyle::kSmall,
                   "strona " + std::to_string(page + 1) + " z " + std::to_string(CountPages()));
    marks.Draw(view, top, fInvoice.codes);
    for (const Placed& placed : fPages[size_t(page)]) {
        // A placed entry holds an index into fBands or kHeads, which stands for the single table
        // head shared by all pages; its top counts from the top of its page.
        const PageBand& band = placed.band == kHeads ? fTableHead : fBands[size_t(placed.band)];
        band.Draw(view, top + placed.top, fInvoice.codes);
    }
}
