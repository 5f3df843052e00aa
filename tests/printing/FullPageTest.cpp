// The full layout as it prints: the PDF read back through pdftotext -bbox. Every text
// inside the page and inside its cell, none over another, every line once, the pages
// numbered, the sums and signatures after the last line; the fixed texts where the layout
// puts them; what a foreign, consumer or exempt sale and each note print.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>

#include "FullPagePrinter.h"
#include "InvoiceFixture.h"
#include "PageChecks.h"
#include "PdfWords.h"
#include "platform/app/BMessage.h"
#include "platform/print/PrintSettings.h"
#include "printing/PrintReviewView.h"
#include "printing/QrSymbol.h"
#include "store/KsefRegister.h"

namespace {

std::string Grosze(int64_t grosze)
{
    return std::to_string(grosze / 100) + "." + std::to_string(grosze % 100 / 10) + std::to_string(grosze % 10);
}

// count lines of every kind: short and long names (some far wider than their cell),
// Polish letters, every stored rate, whole and half quantities, a price in the millions.
std::vector<LineRow> Lines(int count)
{
    const char* const names[] = {
        "Śruba M6 ocynkowana", "Przewód YDY 3×2,5 mm² żółto-zielony",
        "Montaż instalacji elektrycznej w budynku jednorodzinnym wraz z pomiarami i protokołem odbioru",
        "Szkolenie BHP", "Łącznik", "Zażółć gęślą jaźń: Kabelkowy_przedłużacz_bębnowy_pięćdziesięciometrowy",
    };
    const char* const units[] = {"szt.", "m", "godz.", "usł.", "kpl."};
    const char* const rates[] = {"23", "8", "5", "0", "zw"};
    std::mt19937 random(20270102);
    std::vector<LineRow> lines;
    for (int i = 0; i < count; i++) {
        const bool half = random() % 4 == 0;
        const int64_t whole = int64_t(random() % 40) + 1;
        const int64_t price = i % 17 == 2 ? 9876543210 : int64_t(random() % 200000) + 1;
        // Half quantities round the net half up to the grosz, as the editor does.
        const int64_t net = half ? (price * (2 * whole + 1) + 1) / 2 : price * whole;
        lines.push_back({names[i % 6], std::to_string(whole) + (half ? ".5" : ""), units[i % 5], Grosze(net),
                         rates[i % 5], Grosze(price)});
    }
    return lines;
}

class FullPageTest : public InvoiceFixture {
protected:
    void SetUp() override
    {
        InvoiceFixture::SetUp();
        fPrinter = std::make_unique<FullPagePrinter>(fFolder);
    }
    std::vector<PdfPage> Print(int64 id) { return fPrinter->PrintStored(id); }

    std::unique_ptr<FullPagePrinter> fPrinter;
};

// The first word on the line of `beside` that starts between left and right.
const PdfWord* WordIn(const PdfPage& page, const PdfWord& beside, double left, double right)
{
    for (const PdfWord& w : page.words)
        if (std::fabs(w.yMax - beside.yMax) < 0.5 && w.xMin >= left && w.xMin < right)
            return &w;
    return nullptr;
}

class FullPages : public FullPageTest, public ::testing::WithParamInterface<int> {};

TEST_P(FullPages, EveryLineOnceInItsCellsThePagesNumberedAndTheEndAfterTheLast)
{
    const std::vector<LineRow> lines = Lines(GetParam());
    const std::vector<PdfPage> pages = Print(AddInvoice(InvoiceRow(), lines));
    ASSERT_FALSE(pages.empty());
    const std::string count = std::to_string(pages.size());
    size_t next = 1;
    size_t lastRowPage = 0;
    double lastRow = 0;
    for (size_t p = 0; p < pages.size(); p++) {
        SCOPED_TRACE("page " + std::to_string(p + 1));
        const PdfPage& page = pages[p];
        ExpectWellPlaced(page);
        EXPECT_EQ(LineFrom(page, "strona"), "strona " + std::to_string(p + 1) + " z " + count);
        EXPECT_NEAR(LineEnd(page, *FindWord(page, "strona")), 600, 0.6) << "the page number at the right";
        EXPECT_EQ(LineFrom(page, "Faktura"), "Faktura VAT (ORYGINAŁ)");
        EXPECT_EQ(LineFrom(page, "Nr"), "Nr 0007/2024");
        const PdfWord* heads = FindWord(page, "Lp");
        if (heads == nullptr)
            continue;
        // The heads over their columns; the lines in order, each name by its number.
        for (const char* head : {"Nazwa", "Ilość", "J.m.", "Stawka"})
            EXPECT_NE(FindWord(page, head), nullptr) << head;
        std::vector<const PdfWord*> numbers;
        for (const PdfWord& w : page.words)
            if (w.xMax <= kEdges[1] && w.yMin > heads->yMax && w.text.find_first_not_of("0123456789") == std::string::npos)
                numbers.push_back(&w);
        std::sort(numbers.begin(), numbers.end(), [](const PdfWord* a, const PdfWord* b) { return a->yMin < b->yMin; });
        for (const PdfWord* number : numbers) {
            ASSERT_LE(next, lines.size());
            EXPECT_EQ(number->text, std::to_string(next));
            const std::string& name = lines[next - 1].nazwa;
            const PdfWord* first = WordIn(page, *number, kEdges[1], kEdges[2]);
            ASSERT_NE(first, nullptr) << "line " << next;
            EXPECT_EQ(first->text, name.substr(0, name.find(' '))) << "line " << next;
            next++;
            lastRowPage = p;
            lastRow = number->yMax;
        }
    }
    EXPECT_EQ(next - 1, lines.size());
    // The sums, the amount due, the words and the signatures: once each, in this order,
    // after the last line.
    std::pair<size_t, double> previous{lastRowPage, lastRow};
    for (const char* end : {"Razem", "zapłaty:", "Słownie:", "Imię,"}) {
        std::vector<std::pair<size_t, double>> seen;
        for (size_t p = 0; p < pages.size(); p++)
            if (const PdfWord* word = FindWord(pages[p], end))
                seen.push_back({p, word->yMin});
        ASSERT_EQ(seen.size(), 1u) << end;
        EXPECT_GT(seen[0], previous) << end;
        previous = seen[0];
    }
    // The amount due goes with the signatures: no page of signatures alone.
    EXPECT_NE(FindWord(pages.back(), "zapłaty:"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Lines, FullPages, ::testing::Values(0, 1, 20, 40, 200, 1000),
                         [](const ::testing::TestParamInfo<int>& p) { return std::to_string(p.param); });

// The pages fill the paper chosen and end above its printable bottom, whatever its size.
TEST_F(FullPageTest, EveryPaperGetsWholePages)
{
    const std::vector<LineRow> lines = Lines(60);
    const int64 id = AddInvoice(InvoiceRow(), lines);
    struct Paper {
        const char* name;
        int32 orientation, margin;
    };
    const Paper papers[] = {{"A4", PrintSettings::kPortrait, 10}, {"A5", PrintSettings::kPortrait, 10},
                            {"Letter", PrintSettings::kPortrait, 0}, {"B5", PrintSettings::kPortrait, 25},
                            {"A4", PrintSettings::kLandscape, 10}};
    size_t a4Pages = 0;
    for (const Paper& paper : papers) {
        SCOPED_TRACE(std::string(paper.name) + (paper.orientation == PrintSettings::kLandscape ? " landscape" : ""));
        PrintSettings settings;
        settings.paper = paper.name;
        settings.orientation = paper.orientation;
        settings.margin = paper.margin;
        BMessage message;
        settings.ToMessage(&message);
        const std::vector<PdfPage> pages = PdfWords(fPrinter->PrintStoredWith(id, message));
        ASSERT_FALSE(pages.empty());
        const double margin = paper.margin * 72 / 25.4;
        int numbers = 0;
        for (const PdfPage& page : pages) {
            for (const PdfWord& w : page.words) {
                EXPECT_GE(w.yMin, margin - 0.5) << w.text;
                EXPECT_LE(w.yMax, page.height - margin + 0.5) << w.text;
                EXPECT_LE(w.xMax, page.width - margin + 0.5) << w.text;
            }
            numbers += LineFrom(page, "strona").empty() ? 0 : 1;
        }
        EXPECT_EQ(numbers, int(pages.size()));
        if (a4Pages == 0)
            a4Pages = pages.size();
        // A shorter page holds fewer lines.
        if (std::string(paper.name) == "A4" && paper.orientation == PrintSettings::kLandscape) {
            EXPECT_GT(pages.size(), a4Pages);
        }
    }
}

// The fixed texts of a one-line invoice where the layout puts them: by their left end,
// centre or right end, and their baseline.
TEST_F(FullPageTest, TheFixedTextsStandInTheirBoxes)
{
    const std::vector<PdfPage> pages = Print(AddInvoice(InvoiceRow(), {{"Usługa programistyczna", "10", "godz.", "1500.00", "23", "150.00"}}));
    ASSERT_EQ(pages.size(), 1u);
    enum Anchor { kLeft, kCentre, kRight };
    struct Box {
        const char* text;
        Anchor anchor;
        double x, baseline, size;
    };
    // The header to its rule at 64; the parties from 76, seven lines on the left; the
    // table from 180: heads of two lines, the line, the sums; then each section 12 apart.
    const Box boxes[] = {
        {"Faktura", kLeft, 20, 30, 18},       {"Nr", kLeft, 20, 48, 13},
        {"Miejsce", kLeft, 360, 30, 10},      {"Data", kLeft, 360, 43, 10},
        {"Sprzedawca:", kLeft, 20, 87, 11},   {"Nabywca:", kLeft, 320, 87, 11},
        {"Lp", kCentre, 35, 191, 8},          {"Nazwa", kCentre, 134, 191, 8},
        {"Stawka", kCentre, 447, 191, 8},     {"Usługa", kLeft, 53, 217, 9},
        {"godz.", kLeft, 267, 217, 9},        {"23%", kCentre, 447, 217, 9},
        {"Razem", kRight, 355, 232, 9},       {"tym", kRight, 355, 247, 9},
        {"Forma", kLeft, 20, 273, 10},        {"Do", kLeft, 20, 339, 12},
        {"Słownie:", kLeft, 20, 352, 10},     {"Imię,", kLeft, 50, 412, 10},
        {"Podpis", kLeft, 400, 412, 10},      {"do", kLeft, 90, 427, 10},
    };

    for (const Box& box : boxes) {
        const PdfWord* word = FindWord(pages[0], box.text);
        ASSERT_NE(word, nullptr) << box.text;
        const double x = box.anchor == kLeft ? word->xMin : box.anchor == kRight ? word->xMax : (word->xMin + word->xMax) / 2;
        EXPECT_NEAR(x, box.x, 0.6) << box.text;
        // Liberation Sans: 0.905 of the size above the baseline, 0.212 below.
        EXPECT_NEAR(word->yMax - 0.212 * box.size, box.baseline, 0.6) << box.text;
        EXPECT_NEAR(word->yMax - word->yMin, 1.117 * box.size, 0.3) << box.text;
    }
}

} // namespace

namespace {

// Each text on the page, starting at or right of the left edge of its column.
void ExpectInColumns(const PdfPage& page, const std::vector<std::pair<std::string, double>>& texts)
{
    for (const auto& [text, column] : texts) {
        const PdfWord* found = FindText(page, text);
        ASSERT_NE(found, nullptr) << text;
        EXPECT_GE(found->xMin, column - 0.5) << text;
    }
}

struct SaleCase {
    const char* name;
    const char* nip;
    const char* rate;
    std::vector<std::pair<std::string, double>> texts; // and the left edge of the column it stands in
};

class SalePages : public FullPageTest, public ::testing::WithParamInterface<SaleCase> {};

// What the buyer's number and the line's rate make of a sale, on its page.
TEST_P(SalePages, TheBuyerTheRateAndTheNoteSayWhatTheSaleIs)
{
    const SaleCase& c = GetParam();
    KsefSettings settings;
    settings.zwBasis = "art. 43 ust. 1 pkt 29 lit. b ustawy o VAT";
    std::string error;
    ASSERT_TRUE(KsefRegister(*fDb).WriteSettings(settings, &error)) << error;
    InvoiceRow invoice;
    invoice.nip = c.nip;
    invoice.adres = "Hauptstraße 1";
    const std::vector<PdfPage> pages = Print(AddInvoice(invoice, {{"Tokarka", "1", "szt.", "12000.00", c.rate, "12000.00"}}));
    ASSERT_EQ(pages.size(), 1u);
    ExpectWellPlaced(pages[0]);
    ExpectInColumns(pages[0], c.texts);
    // The seller's NIP is the only one when the buyer has none of any kind.
    int nips = 0;
    for (const PdfWord& word : pages[0].words)
        nips += word.text == "NIP:";
    EXPECT_EQ(nips, std::string(c.nip).empty() ? 1 : 1 + (std::string(c.nip).find_first_not_of("0123456789-") == std::string::npos));
}

INSTANTIATE_TEST_SUITE_P(
    Sales, SalePages,
    ::testing::Values(
        SaleCase{"IntraCommunitySupply", "DE123456789", "0",
                 {{"NIEMCY", 320}, {"Nr VAT UE: DE123456789", 320}, {"0% WDT", 426}, {"dostawa wewnątrzwspólnotowa", 20}}},
        SaleCase{"Export", "CHE-123.456.789 MWST", "0",
                 {{"SZWAJCARIA", 320}, {"Nr identyfikacyjny: CHE-123.456.789 MWST", 320}, {"0% EX", 426}, {"eksport towarów", 20}}},
        SaleCase{"Consumer", "", "23", {{"Hauptstraße 1", 320}, {"23%", 426}}},
        SaleCase{"Exempt", "5213012343", "zw",
                 {{"NIP: 5213012343", 320}, {"zw", 426},
                  {"Podstawa zwolnienia z VAT: art. 43 ust. 1 pkt 29 lit. b ustawy o VAT", 20}}}),
    [](const ::testing::TestParamInfo<SaleCase>& p) { return p.param.name; });

// What is kept beside a stored invoice: the buyer's country and mark, gross prices and
// split payment, the firm's cash accounting.
struct SaleFacts {
    const char* name;
    const char* country;
    const char* nip;
    const char* rate;
    bool privatePerson, gross, splitPayment, cashAccounting;
    std::vector<std::pair<std::string, double>> texts; // and the left edge of the column it stands in
};

class StoredSalePages : public FullPageTest, public ::testing::WithParamInterface<SaleFacts> {};

// The page prints what the decision makes of the facts stored beside the invoice.
TEST_P(StoredSalePages, TheFactsBesideTheInvoiceArePrinted)
{
    const SaleFacts& c = GetParam();
    InvoiceRow invoice;
    invoice.nip = c.nip;
    const int64 id = AddInvoice(invoice, {{"Tokarka", "1", "szt.", "13000.00", c.rate, "13000.00"}});
    const std::string flag[] = {"0", "1"};
    Exec("INSERT INTO document_sale (document_id, buyer_country, buyer_private, gross_prices) VALUES (?, ?, ?, ?)",
         {std::to_string(id), c.country, flag[c.privatePerson], flag[c.gross]});
    Exec("INSERT INTO line_sale (line_id, split_payment, unit_gross, gross) SELECT id, ?, ?, ? FROM "
         "documents_zamowienie WHERE id_document = ?",
         {flag[c.splitPayment], c.gross ? "15990.00" : "", c.gross ? "15990.00" : "", std::to_string(id)});
    Exec("UPDATE company_vat SET cash_accounting = ? WHERE id = 1", {flag[c.cashAccounting]});
    const std::vector<PdfPage> pages = Print(id);
    ASSERT_EQ(pages.size(), 1u);
    ExpectWellPlaced(pages[0]);
    ExpectInColumns(pages[0], c.texts);
}

INSTANTIATE_TEST_SUITE_P(
    Sales, StoredSalePages,
    ::testing::Values(
        SaleFacts{"EuFirmByItsCountry", "DE", "123456789", "0", false, false, false, false,
                  {{"NIEMCY", 320}, {"Nr VAT UE: DE123456789", 320}, {"0% WDT", 426},
                   {"dostawa wewnątrzwspólnotowa", 20}, {"NIP: PL", 20}}},
        SaleFacts{"FirmOutsideTheEu", "US", "12-3456789", "0", false, false, false, false,
                  {{"STANY ZJEDNOCZONE AMERYKI", 320}, {"Nr identyfikacyjny: 12-3456789", 320}, {"0% EX", 426},
                   {"eksport towarów", 20}}},
        SaleFacts{"PrivatePerson", "PL", "", "23", true, false, false, false, {{"Osoba prywatna", 320}}},
        SaleFacts{"GrossPricesAndAnnex15", "PL", "526-587-76-35", "23", false, true, true, false,
                  {{"Cena jedn.", 294}, {"15 990,00", 294}, {"Wartość netto", 530}, {"13 000,00", 530},
                   {"mechanizm podzielonej płatności", 20}}},
        SaleFacts{"ReverseCharge", "PL", "526-587-76-35", "oo", false, false, false, false,
                  {{"oo", 426}, {"odwrotne obciążenie", 20}}},
        SaleFacts{"CashAccounting", "PL", "526-587-76-35", "23", false, false, false, true,
                  {{"metoda kasowa", 20}}}),
    [](const ::testing::TestParamInfo<SaleFacts>& p) { return p.param.name; });

// A document as the FA(3) decision leaves it: one 23 % line of 100 zł.
PrintedInvoice Document()
{
    PrintedInvoice invoice;
    Fa3Document& d = invoice.document;
    d.number = "0003/2027";
    d.issued = d.sold = "2027-01-02";
    d.place = "Gdańsk";
    d.seller = {"Kolvex Sp. z o.o.", "ul. Długa 5", "80-001 Gdańsk", "PL", Fa3Party::IdKind::kNip, "", "5250000000", false};
    d.buyer = {"Firma B", "ul. Krótka 1", "80-002 Gdańsk", "PL", Fa3Party::IdKind::kNip, "", "5213012343", false};
    Fa3Line line;
    line.number = 1;
    line.name = "Usługa";
    line.unit = "usł.";
    line.quantity = "1";
    line.unitNet = "100";
    line.net = 10000;
    line.vat = 2300;
    line.gross = 12300;
    line.rate = "23";
    d.lines = {line};
    d.sums = {{"23", "P_13_1", "P_14_1", 10000, 2300, 12300}};
    d.total = 12300;
    d.payment.form = "1";
    return invoice;
}

const char* const kNotes[] = {
    "odwrotne obciążenie", "mechanizm podzielonej płatności", "metoda kasowa", "Podstawa zwolnienia z VAT:",
    "świadczenie usług poza terytorium kraju", "dostawa wewnątrzwspólnotowa", "eksport towarów",
    "Nr zamówienia: 17/2026",
};

// Each note the law asks for where the document says it applies, and only there; the
// identification as the document has it; gross prices leading on a gross-priced invoice.
TEST_F(FullPageTest, EachNoteAndIdentificationAsTheDocumentSays)
{
    struct Case {
        const char* name;
        void (*change)(Fa3Document*);
        std::vector<std::pair<std::string, double>> texts; // with the left edge of their column
    };
    const Case cases[] = {
        {"plain", [](Fa3Document*) {}, {{"NIP: 5250000000", 20}, {"NIP: 5213012343", 320}}},
        {"reverse charge", [](Fa3Document* d) { d->notes.reverseCharge = true; }, {{"odwrotne obciążenie", 20}}},
        {"split payment", [](Fa3Document* d) { d->notes.splitPayment = true; }, {{"mechanizm podzielonej płatności", 20}}},
        {"cash accounting", [](Fa3Document* d) { d->notes.cashAccounting = true; }, {{"metoda kasowa", 20}}},
        {"exemption",
         [](Fa3Document* d) {
             d->notes.exempt = true;
             d->notes.exemptionBasis = "art. 43 ust. 1 pkt 37 ustawy o VAT";
         },
         {{"Podstawa zwolnienia z VAT: art. 43 ust. 1 pkt 37 ustawy o VAT", 20}}},
        {"services abroad",
         [](Fa3Document* d) {
             d->lines[0].rate = d->sums[0].rate = "np II";
             d->lines[0].vat = d->sums[0].vat = 0;
             d->lines[0].gross = d->sums[0].gross = d->total = 10000;
             d->seller.idPrefix = "PL";
         },
         {{"np", 426}, {"świadczenie usług poza terytorium kraju", 20}, {"NIP: PL5250000000", 20}}},
        {"private person",
         [](Fa3Document* d) {
             d->buyer.idKind = Fa3Party::IdKind::kNone;
             d->buyer.id.clear();
             d->buyer.privatePerson = true;
         },
         {{"Osoba prywatna", 320}}},
        {"a period, remarks and a payment described",
         [](Fa3Document* d) {
             d->soldFrom = "2026-12-01";
             d->soldTo = "2026-12-31";
             d->remarks = {"Nr zamówienia: 17/2026"};
             d->payment.description = "kompensata";
         },
         {{"Okres sprzedaży: 2026-12-01 – 2026-12-31", 360}, {"Nr zamówienia: 17/2026", 20}, {"Opis płatności: kompensata", 20}}},
        {"gross prices",
         [](Fa3Document* d) {
             d->grossPrices = true;
             d->lines[0].unitNet.clear();
             d->lines[0].unitGross = "123";
         },
         {{"Cena jedn.", 294}, {"brutto", 294}, {"Wartość brutto", 358}, {"Wartość netto", 530}, {"123,00", 294}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrintedInvoice invoice = Document();
        c.change(&invoice.document);
        const std::vector<PdfPage> pages = fPrinter->PrintModel(invoice);
        ASSERT_EQ(pages.size(), 1u);
        ExpectWellPlaced(pages[0]);
        ExpectInColumns(pages[0], c.texts);
        // A note where the case has it, and "Uwagi:" over any note.
        bool anyNote = false;
        for (const char* note : kNotes) {
            const bool expected = std::any_of(c.texts.begin(), c.texts.end(),
                                              [&](const auto& t) { return t.first.rfind(note, 0) == 0; });
            anyNote = anyNote || expected;
            EXPECT_EQ(FindText(pages[0], note) != nullptr, expected) << note;
        }
        EXPECT_EQ(FindText(pages[0], "Uwagi:") != nullptr, anyNote);
    }
}

} // namespace

namespace {

const char kKsefNumber[] = "5265877635-20240125-0100001AF629-AF";
const char kLinkPath[] = "/invoice/5250000000/25-01-2024/UtQp9Gpc51y-u3xApZjIjgkpZ01js-J8KflSPW8WzIE";

// A grey picture of a PDF's first page, as pdftoppm renders it.
struct Picture {
    int width = 0, height = 0;
    std::string pixels; // one byte a pixel, 0 black
    int At(int x, int y) const { return static_cast<unsigned char>(pixels[size_t(y) * size_t(width) + size_t(x)]); }
};

Picture Render(const std::string& pdf, int dpi, const std::string& base)
{
    RunCommand("pdftoppm -gray -r " + std::to_string(dpi) + " -singlefile '" + pdf + "' '" + base + "'");
    const std::string pgm = RunCommand("cat '" + base + ".pgm'");
    Picture picture;
    char magic[3] = {};
    int max = 0, used = 0;
    if (std::sscanf(pgm.c_str(), "%2s %d %d %d%n", magic, &picture.width, &picture.height, &max, &used) == 4)
        picture.pixels = pgm.substr(size_t(used) + 1);
    return picture;
}

TEST_F(FullPageTest, AnAcceptedInvoicesCodeReadsBackWithItsQuietZoneClear)
{
    const std::pair<const char*, const char*> environments[] = {{"test", "https://qr-test.ksef.mf.gov.pl"},
                                                                {"prod", "https://qr.ksef.mf.gov.pl"}};
    for (const auto& [environment, host] : environments) {
        SCOPED_TRACE(environment);
        const std::string link = std::string(host) + kLinkPath;
        const int64 id = AddInvoice(InvoiceRow(), Lines(3));
        KsefRecord record;
        record.documentId = id;
        record.environment = environment;
        record.status = "accepted";
        record.sellerNip = "5250000000";
        record.issueDate = "2024-01-25";
        record.xmlSha256 = "UtQp9Gpc51y+u3xApZjIjgkpZ01js+J8KflSPW8WzIE=";
        record.ksefNumber = kKsefNumber;
        std::string error;
        ASSERT_TRUE(KsefRegister(*fDb).Save(&record, &error)) << error;
        const std::string pdf = fPrinter->PrintStoredOnA4(id);
        const std::vector<PdfPage> words = PdfWords(pdf);
        ASSERT_EQ(words.size(), 1u);
        const PdfWord* number = FindWord(words[0], kKsefNumber);
        ASSERT_NE(number, nullptr) << "the KSeF number under the code";
        EXPECT_EQ(FindText(words[0], "Środowisko testowe KSeF — dokument bez mocy prawnej") != nullptr,
                  std::string(environment) == "test");

        // Where the code is on the page, in units, from the recorded drawing; the PDF's
        // scale from two texts 580 units apart (the title's left end, the page number's right).
        BRect code(1e9f, 1e9f, -1e9f, -1e9f);
        for (const DrawCall& call : fPrinter->Service().Jobs().back().pages[0].calls)
            if (call.kind == DrawCall::kFillRect)
                code = BRect(std::min(code.left, call.rect.left), std::min(code.top, call.rect.top),
                             std::max(code.right, call.rect.right + 1), std::max(code.bottom, call.rect.bottom + 1));
        QrSymbol symbol;
        ASSERT_TRUE(QrSymbol::Encode(link, &symbol));
        const double quiet = 4 * (code.right - code.left) / symbol.width;
        const PdfWord* title = FindWord(words[0], "Faktura");
        const double scale = (LineEnd(words[0], *FindWord(words[0], "strona")) - title->xMin) / 580;
        const double left = title->xMin - 20 * scale, top = title->yMax - (30 + 0.212 * 18) * scale;
        for (int dpi : {150, 300}) {
            SCOPED_TRACE(std::to_string(dpi) + " dpi");
            const std::string base = File(std::string("page-") + environment + "-" + std::to_string(dpi));
            RunCommand("pdftoppm -r " + std::to_string(dpi) + " -png -singlefile '" + pdf + "' '" + base + "'");
            EXPECT_EQ(RunCommand("zbarimg --quiet --raw '" + base + ".png' 2>/dev/null"), link + "\n");
            const Picture picture = Render(pdf, dpi, base);
            ASSERT_GT(picture.width, 0);
            const double px = dpi / 72.0 * scale;
            auto toX = [&](double unit) { return int((left + unit * scale) * dpi / 72.0); };
            auto toY = [&](double unit) { return int((top + unit * scale) * dpi / 72.0); };
            int dark = 0, inZone = 0;
            for (int y = toY(code.top - quiet); y <= toY(code.bottom + quiet); y++)
                for (int x = toX(code.left - quiet); x <= toX(code.right + quiet); x++) {
                    const bool inside = x > toX(code.left) && x < toX(code.right) - 1 && y > toY(code.top) && y < toY(code.bottom) - 1;
                    const bool ring = x < toX(code.left) - 1 || x > toX(code.right) + 1 || y < toY(code.top) - 1 || y > toY(code.bottom) + 1;
                    if (picture.At(x, y) < 128) {
                        dark += inside;
                        inZone += ring;
                    }
                }
            EXPECT_GT(dark, int(px * px * 100)) << "the code is where it was drawn";
            EXPECT_EQ(inZone, 0) << "marks in the quiet zone";
        }
    }
}

} // namespace
