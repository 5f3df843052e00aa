// The invoice page through the recorder: texts, positions, fonts and lines.
#include <gtest/gtest.h>

#include "InvoiceFixture.h"
#include "PageExpectations.h"
#include "printing/PrintReviewView.h"

namespace {

using F = PageFont;

// Draws an invoice on a view made for the call and hands back only the recording. Tests that draw
// one view twice, or capture what a drawing prints, build the view themselves.
class PageTest : public InvoiceFixture {
protected:
    // The flag original chooses the mark after the title: " (ORYGINAŁ)" when true, " (KOPIA)" when
    // false.
    DrawRecorder Draw(int64 id, bool original = true)
    {
        PrintReviewView view(BRect(0, 0, 616, 580), id, original);
        return kt::Record(&view);
    }
};

// What follows the headings of a table with no rows at top 140: zero totals, the amount
// due in figures and in words, the signatures.
std::vector<PageText> EmptyTableEndTexts()
{
    // The totals stand at T + 45 plus 15 for each row, here 140 + 45 = 185; the amount due follows
    // 55 below them, its words 75 below and the signature captions 200 below. Net and gross are
    // padded with blanks to seven characters, a row's VAT to six, and the VAT total is not padded,
    // so the blanks in these strings are part of what is checked.
    return std::vector<PageText>{
               {"Razem", 300, 185, F::F, 11, true},
               {"   0.00", 400, 185, F::F, 11, true},
               {"0.00", 490, 185, F::F, 11, true},
               {"   0.00", 550, 185, F::F, 11, true},
               {"Do zapłaty:    0.00 zł", 50, 240, F::P, 12, true},
               {"Słownie: ***zero , 00/100", 50, 260, F::P, 12, true},
           } +
           SignatureTexts(385);
}

const LineRow kUsluga{"Usługa programistyczna", "10", "godz.", "1500.00", "23"};
const LineRow kSzkolenie{"Szkolenie", "1", "usł.", "200.00", "zw"};

// A transfer invoice with one taxed and one exempt line, checked text by text and line by line. 23
// % of 1500.00 is 345.00 and the exempt 200.00 adds no VAT, which gives 1700.00 + 345.00 =
// 2045.00. The due date is the issue date plus the 14 days of term 2: 2024-01-25 becomes
// 2024-02-08.
TEST_F(PageTest, TransferWithTwoLinesOneExempt)
{
    const int64 id = AddInvoice(InvoiceRow(), {kUsluga, kSzkolenie});
    const DrawRecorder page = Draw(id);

    // Payment block: table top T = 175; rows at 210 and 225; totals at 250.
    ExpectTexts(page,
                HeaderTexts(" (ORYGINAŁ)") +
                    std::vector<PageText>{
                        {"Termin płatności: 2024-02-08,  Bank: Bank Polski", 25, 155, F::P, 11,
                         false},
                        {"Numer konta: 12 3456 7890 1234 5678 9012 3456", 25, 170, F::P, 11,
                         false},
                    } +
                    HeadingTexts(175) +
                    std::vector<PageText>{
                        {"1", 30, 210, F::F, 11, false},
                        {"Usługa programistyczna", 50, 210, F::F, 11, false},
                        {"10", 330, 210, F::F, 11, false},
                        {"godz.", 360, 210, F::F, 11, false},
                        {"1500.00", 400, 210, F::F, 11, false},
                        {"23%", 465, 210, F::F, 11, false},
                        {"345.00", 490, 210, F::F, 11, false},
                        {"1845.00", 550, 210, F::F, 11, false},
                        {"2", 30, 225, F::F, 11, false},
                        {"Szkolenie", 50, 225, F::F, 11, false},
                        {"1", 330, 225, F::F, 11, false},
                        {"usł.", 360, 225, F::F, 11, false},
                        {" 200.00", 400, 225, F::F, 11, false},
                        {"zw", 465, 225, F::F, 11, false},
                        {"  0.00", 490, 225, F::F, 11, false},
                        {" 200.00", 550, 225, F::F, 11, false},
                        {"Razem", 300, 250, F::F, 11, true},
                        {"1700.00", 400, 250, F::F, 11, true},
                        {"345.00", 490, 250, F::F, 11, true},
                        {"2045.00", 550, 250, F::F, 11, true},
                        {"Do zapłaty: 2045.00 zł", 50, 305, F::P, 12, true},
                        {"Słownie: dwa*zero*czte*pię , 00/100", 50, 325, F::P, 12, true},
                    } +
                    SignatureTexts(450));
    // The payment block has a rule of its own at 140, where the table would otherwise begin. The
    // table's bottom is 5 below the last row's baseline, 225 + 5 = 230, and the signature rules
    // lie 15 above their captions, 450 - 15 = 435.
    const std::vector<PageLine> paymentBlock{{20, 140, 600, 140}};
    ExpectLines(page, paymentBlock + TableLines(175, 230) + SignatureLines(435));
}

// Payment form "0" leaves out the term, bank and account, so the table moves up by 35, from 175 to
// 140. It is also the test that covers the copy's mark.
TEST_F(PageTest, CashInvoiceHasNoPaymentBlockAndStartsTheTableAt140)
{
    InvoiceRow cash;
    // Only the payment form differs from the default row, so the header texts stay those of
    // HeaderTexts.
    cash.forma = "0";
    const int64 id = AddInvoice(cash, {kUsluga});
    const DrawRecorder page = Draw(id, false);

    ExpectTexts(page, HeaderTexts(" (KOPIA)") + HeadingTexts(140) +
                          std::vector<PageText>{
                              {"1", 30, 175, F::F, 11, false},
                              {"Usługa programistyczna", 50, 175, F::F, 11, false},
                              {"10", 330, 175, F::F, 11, false},
                              {"godz.", 360, 175, F::F, 11, false},
                              {"1500.00", 400, 175, F::F, 11, false},
                              {"23%", 465, 175, F::F, 11, false},
                              {"345.00", 490, 175, F::F, 11, false},
                              {"1845.00", 550, 175, F::F, 11, false},
                              {"Razem", 300, 200, F::F, 11, true},
                              {"1500.00", 400, 200, F::F, 11, true},
                              {"345.00", 490, 200, F::F, 11, true},
                              {"1845.00", 550, 200, F::F, 11, true},
                              {"Do zapłaty: 1845.00 zł", 50, 255, F::P, 12, true},
                              {"Słownie: jed*osie*czte*pię , 00/100", 50, 275, F::P, 12, true},
                          } +
                          SignatureTexts(400));
    // The only line at 140 is the table's own top.
    ExpectLines(page, TableLines(140, 180) + SignatureLines(385));
}

// With no rows the table's bottom is T + 25 = 165, and each row would lower it by 15. The totals
// are still drawn, as zeros.
TEST_F(PageTest, InvoiceWithoutLinesDrawsZeroTotalsAndShortRules)
{
    InvoiceRow cash;
    cash.forma = "0";
    const int64 id = AddInvoice(cash, {});
    const DrawRecorder page = Draw(id);

    ExpectTexts(page, HeaderTexts(" (ORYGINAŁ)") + HeadingTexts(140) +
                          EmptyTableEndTexts());
    // Double line at T + 28 and T + 30; rules 23 long, 43 at 460 and 535.
    ExpectLines(page, TableLines(140, 165) + SignatureLines(370));
}

// Checks that a long table moves everything below it by 15 per row. The signatures end up at 855,
// below the view's 580-high frame, and are still drawn there rather than cut off or moved to
// another page.
TEST_F(PageTest, ThirtyLinesPushTheSignaturesDown)
{
    std::vector<LineRow> lines;
    // Each line carries 8 % of 10.00 = 0.80 VAT, so thirty of them make 300.00 + 24.00 = 324.00.
    for (int i = 1; i <= 30; i++)
        lines.push_back(LineRow{"Pozycja " + std::to_string(i), "1", "szt.", "10.00", "8"});
    const int64 id = AddInvoice(InvoiceRow(), lines);
    // The amount in words spells the digits of the padded whole part joined by stars, and a
    // padding blank gives an empty word: " 324" reads "*trzy*dwa*czte".
    const DrawRecorder page = Draw(id);

    // T = 175: row n at T + 20 + 15n; signatures at T + 230 + 15 * 30 = 855.
    ExpectPlaced(page, {
        {"1", 30, 210},         {"Pozycja 1", 50, 210},   {"15", 30, 420},
        {"Pozycja 15", 50, 420}, {"30", 30, 645},         {"Pozycja 30", 50, 645},
        {"  10.80", 550, 645},  {"Razem", 300, 670},      {" 300.00", 400, 670},
        {"24.00", 490, 670},    {" 324.00", 550, 670},    {"Do zapłaty:  324.00 zł", 50, 725},
        {"Słownie: *trzy*dwa*czte , 00/100", 50, 745},
        {"Imię, nazwisko i podpis osoby upoważnionej", 50, 870},
        {"do odebrania dokumentu", 90, 885},
        {"Podpis i pieczęć wystawcy faktury", 400, 870},
    });
    // The signature rules are expected to be the last two lines drawn, so a line added after them
    // breaks these checks.
    const std::vector<DrawCall> lineCalls = page.CallsOf(DrawCall::kStrokeLine);
    // Fatal on purpose: with fewer than two calls size() - 2 would wrap around and the accesses
    // below would run outside the vector.
    ASSERT_GE(lineCalls.size(), 2u);
    EXPECT_EQ(lineCalls[lineCalls.size() - 2].a, BPoint(30, 855));
    EXPECT_EQ(lineCalls.back().b, BPoint(590, 855));
}

// VAT column and totals for rates and amounts out of the ordinary.
TEST_F(PageTest, LargeAmountsAndRatesThatOnlyContainZw)
{
    InvoiceRow cash;
    cash.forma = "0";
    // Four inputs at the edge of what is understood. Only the exact rate "zw" is printed bare, so
    // "zw." gets a percent sign and counts as zero; an empty rate prints a lone "%". "50.00zł" is
    // read up to its last digit as 50.00, and "abc" as 0. The net total is therefore 12345.67 +
    // 100.00 + 50.00 = 12495.67, and the only VAT is 2839.50 from the first line.
    const int64 id = AddInvoice(cash, {{"Serwer", "1", "szt.", "12345.67", "23"},
                                       {"Zwolniony", "2", "szt.", "100.00", "zw."},
                                       {"Bez stawki", "1", "szt.", "50.00zł", ""},
                                       {"Tekst", "1", "szt.", "abc", "8"}});
    const DrawRecorder page = Draw(id);

    // Rows at 175, 190, 205, 220; totals at 245; the total due at 300.
    ExpectPlaced(page, {
        {"12345.67", 400, 175}, {"23%", 465, 175},     {"2839.50", 490, 175},
        {"15185.17", 550, 175}, {"zw.%", 465, 190},    {"  0.00", 490, 190},
        {" 100.00", 550, 190},  {"  50.00", 400, 205}, {"%", 465, 205},
        {"  50.00", 550, 205},  {"   0.00", 400, 220}, {"8%", 465, 220},
        {"12495.67", 400, 245}, {"2839.50", 490, 245}, {"15335.17", 550, 245},
        {"Do zapłaty: 15335.17 zł", 50, 300},
        {"Słownie: jed*pię*trzy*trzy*pię , 17/100", 50, 320},
    });
}

// Uses amounts large enough for the precision of the sums to show in the last printed digit.
TEST_F(PageTest, TotalsAreSummedInDoublePrecision)
{
    InvoiceRow cash;
    cash.forma = "0";
    const LineRow line{"Licencja", "1", "szt.", "33333.33", "23"};
    const int64 id = AddInvoice(cash, {line, line, line});
    const DrawRecorder page = Draw(id);

    // 3 x 40999.9959: single precision would print 122999.98 on both lines.
    EXPECT_NE(page.FindString("41000.00"), nullptr);
    // The total is not the sum of the printed rows either: 3 x 41000.00 would be 123000.00, while
    // the net 99999.99 plus 23 % of it, rounded to 23000.00, gives 122999.99.
    EXPECT_NE(page.FindString("122999.99"), nullptr);
    EXPECT_NE(page.FindString("Do zapłaty: 122999.99 zł"), nullptr);
    EXPECT_NE(page.FindString("Słownie: jed*dwa*dwa*dzie*dzie*dzie , 99/100"), nullptr);
}

// Draws with neither a seller row nor an invoice row. The labels and separators must still appear,
// with empty texts where the data would stand. No payment form is read, so there is no payment
// block and the table starts at 140.
TEST_F(PageTest, MissingInvoiceAndSellerDrawEmptyTexts)
{
    Exec("DELETE FROM config");
    // No invoice was added to this test's new data file, so the id matches nothing.
    const DrawRecorder page = Draw(4711);

    // The empty strings are expected calls too: a page that skipped drawing an empty field would
    // fail here.
    ExpectTexts(page, std::vector<PageText>{
                          {"FAKTURA VAT", 30, 28, F::P, 18, true},
                          {" (ORYGINAŁ)", 160, 27, F::P, 18, true},
                          {"NR. ", 30, 42, F::P, 13, true},
                          {"", 55, 42, F::P, 13, true},
                          {"Sprzedawca:", 20, 70, F::S, 11, true},
                          {"", 30, 85, F::S, 11, true},
                          {"", 30, 100, F::S, 11, false},
                          {" ", 30, 115, F::S, 11, false},
                          {"NIP:", 30, 130, F::S, 11, false},
                          {"", 60, 130, F::S, 11, false},
                          {", ", 450, 25, F::S, 11, false},
                          {"Data sprzedaży: ", 450, 40, F::S, 11, false},
                          {"Nabywca:", 310, 70, F::P, 11, true},
                          {"", 320, 85, F::P, 11, true},
                          {"", 320, 100, F::P, 11, false},
                          {" ", 320, 115, F::P, 11, false},
                          {"NIP: ", 320, 130, F::P, 11, false},
                      } + HeadingTexts(140) +
                          EmptyTableEndTexts());
}

// Unlike the test before it, the rows exist here and single columns are NULL. Form '1' still
// brings the payment block, which puts the table at 175 and its first row at 210.
TEST_F(PageTest, NullColumnsDrawAsEmptyTexts)
{
    Exec("UPDATE config SET firma=NULL, bank=NULL, nr_konta=NULL WHERE id=1");
    Exec("INSERT INTO documents (numer, forma_platnosci, termin) VALUES ('1/N', '1', NULL)");
    const int64 id = fDb->insert_id();
    // A line with nothing but its document's id, so that name, amount and rate are all left unset.
    Exec("INSERT INTO documents_zamowienie (id_document) VALUES (?)", {std::to_string(id)});
    const DrawRecorder page = Draw(id);

    // The row reads as zero at rate "%"; an empty bank and account stay empty.
    ExpectPlaced(page, {
        {"1/N", 55, 42},
        {"Numer konta: ", 25, 170},
        {"1", 30, 210},
        {"", 50, 210},
        {"   0.00", 400, 210},
        {"%", 465, 210},
        {"  0.00", 490, 210},
    });
    // Finds the account line first, because the term line above it has no fixed text to search
    // for: the invoice was stored without an issue date.
    const DrawCall* term = page.FindString("Numer konta: ");
    ASSERT_NE(term, nullptr);
    // Recorded calls lie next to each other in drawing order, so the one before the account line
    // is the term line. Only its start and its end are checked, and the date between them is left
    // open.
    const DrawCall& due = *(term - 1);
    EXPECT_EQ(due.text.rfind("Termin płatności: ", 0), 0u) << due.text;
    // ",  Bank: " is nine bytes long; ending on it shows that nothing is printed for the NULL
    // bank.
    EXPECT_EQ(due.text.substr(due.text.size() - 9), ",  Bank: ") << due.text;
}

// Draws the same view object twice with changes to the database in between. The second recording
// must show the new line amount and the new bank, so a view that kept its data from construction
// or from the first drawing would fail.
TEST_F(PageTest, EveryDrawingReadsTheDatabaseAgain)
{
    const int64 id = AddInvoice(InvoiceRow(), {kUsluga});
    PrintReviewView view(BRect(0, 0, 616, 580), id, true);
    EXPECT_NE(kt::Record(&view).FindString("1845.00"), nullptr);

    // 100.00 at 23 % comes to the 123.00 expected below.
    Exec("UPDATE documents_zamowienie SET suma_netto='100.00' WHERE id_document=?",
         {std::to_string(id)});
    // The other fields keep their defaults, so SetSeller writes back the same values and changes
    // only the bank.
    SellerRow seller;
    seller.bank = "Inny Bank";
    SetSeller(seller);
    const DrawRecorder again = kt::Record(&view);
    EXPECT_EQ(again.FindString("1845.00"), nullptr);
    EXPECT_NE(again.FindString("Do zapłaty:  123.00 zł"), nullptr);
    EXPECT_NE(again.FindString("Termin płatności: 2024-02-08,  Bank: Inny Bank"), nullptr);
}

// Pins the statements, their order and their exact spacing through the log that the database class
// prints. The whole output is compared, so an additional query or a reformatted SELECT fails the
// test. The third statement depends on the first: its id 2 is the invoice's termin.
TEST_F(PageTest, RunsTheFourStatementsWithTheIdInDecimal)
{
    const int64 id = AddInvoice(InvoiceRow(), {kUsluga});
    const std::string idText = std::to_string(id);
    PrintReviewView view(BRect(0, 0, 616, 580), id, true);
    // Capturing starts once the view exists, so only what the drawing prints is compared.
    testing::internal::CaptureStdout();
    kt::Record(&view);
    const std::string log = testing::internal::GetCapturedStdout();

    const std::string expected =
        "SQL fetch_row Query: SELECT numer, miejsce_wystawienia, data_wystawienia, "
        "data_sprzedazy, \n  \t\t   nabywca_nazwa, nabywca_adres, nabywca_kod, nabywca_miasto, "
        "nabywca_nip, nabywca_imie, termin, forma_platnosci FROM documents WHERE id=" +
        idText +
        "\n"
        "SQL fetch_row Query: SELECT firma, ulica_nr, kod, miasto, nip, imie, nazwisko, bank, "
        "nr_konta FROM config WHERE id=1\n"
        "SQL fetch_row Query: SELECT ile FROM dni WHERE id=2\n"
        "SQL fetch_row Query: SELECT nazwa,ilosc,jm, suma_netto, vat FROM documents_zamowienie "
        "WHERE id_document=" +
        idText + "\n";
    EXPECT_EQ(log, expected);
}

// The counterpart for a cash invoice, which prints no due date and so has no need of the term's
// length in days.
TEST_F(PageTest, CashInvoiceDoesNotLookUpThePaymentTerm)
{
    InvoiceRow cash;
    cash.forma = "0";
    PrintReviewView view(BRect(0, 0, 616, 580), AddInvoice(cash, {}), true);
    testing::internal::CaptureStdout();
    kt::Record(&view);
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(log.find("FROM dni"), std::string::npos) << log;
    // Shows that the drawing did log its queries; with an empty log the check above would pass
    // without proving anything.
    EXPECT_NE(log.find("FROM documents_zamowienie"), std::string::npos) << log;
}

} // namespace

namespace {

// The page's amounts are the FA(3)'s: each line's VAT half up on its net, "Razem" the
// sums per rate with their VAT rounded once per rate, and the total due P_15.
TEST_F(PageTest, AmountsAreTheFa3Figures)
{
    // One invoice with the texts its page must hold. Texts that are not listed are not checked, so
    // a case names only the amounts it is about.
    struct Case {
        const char* name;
        std::vector<LineRow> lines;
        std::vector<PlacedText> expected; // rows at 175, 190, ...; totals 25 below the last
    };
    // 23 % of 0.10 is 0.023, so a row shows 0.02 VAT and 0.12 gross. Three such rows add up to
    // 0.36, but the total is 0.30 + 0.07 = 0.37, which tells the two ways of summing apart.
    const LineRow small{"Drobiazg", "1", "szt.", "0.10", "23"};
    // The first case needs rounding half up: 5 % of 39.90 is exactly 1.995 and must give 2.00. In
    // the last one the VAT is 0.0046 and 0.0040; rounded per rate both vanish, while their sum
    // 0.0086 would have rounded to 0.01.
    const Case cases[] = {
        // Single precision gave 1.99 beside 41.90.
        {"a 5 % line of 39.90", {{"Książka", "1", "szt.", "39.90", "5"}},
         {{"  39.90", 400, 175}, {"  2.00", 490, 175}, {"  41.90", 550, 175}, {"2.00", 490, 200}, {"  41.90", 550, 200},
          {"Do zapłaty:   41.90 zł", 50, 255}, {"Słownie: **czte*jed , 90/100", 50, 275}}},
        // Three lines' VAT of 0.02 each; the rate's VAT on 0.30 is 0.07.
        {"VAT per rate", {small, small, small},
         {{"  0.02", 490, 205}, {"   0.12", 550, 205}, {"   0.30", 400, 230}, {"0.07", 490, 230}, {"   0.37", 550, 230},
          {"Do zapłaty:    0.37 zł", 50, 285}}},
        // Each rate's VAT rounds to nothing; summed unrounded, the two made a grosz.
        {"two rates", {{"A", "1", "szt.", "0.02", "23"}, {"B", "1", "szt.", "0.05", "8"}},
         {{"  0.00", 490, 175}, {"  0.00", 490, 190}, {"   0.07", 400, 215}, {"0.00", 490, 215}, {"   0.07", 550, 215},
          {"Do zapłaty:    0.07 zł", 50, 270}, {"Słownie: ***zero , 07/100", 50, 290}}},
    };
    for (const Case& c : cases) {
        // Names the case in a failure message, since all cases share the assertion below.
        SCOPED_TRACE(c.name);
        InvoiceRow cash;
        cash.forma = "0";
        // Each case adds its own invoice to the same data file and is drawn by its own id, so
        // earlier cases do not affect later ones.
        ExpectPlaced(Draw(AddInvoice(cash, c.lines)), c.expected);
    }
}

// A rate FA(3) does not know leaves no FA(3) figures: the page sums as of old, says so
// above the seller, and the full layout asked for is drawn classic.
TEST_F(PageTest, WithoutFa3FiguresThePageSumsAsOfOldAndSaysSo)
{
    InvoiceRow cash;
    cash.forma = "0";
    // The rate 12 still counts as a plain percentage: 100.00 + 12.00 = 112.00.
    const int64 id = AddInvoice(cash, {{"Towar", "1", "szt.", "100.00", "12"}});
    // Both layouts must give the same page.
    for (InvoiceLayout layout : {InvoiceLayout::kClassic, InvoiceLayout::kFull}) {
        PrintReviewView view(BRect(0, 0, 616, 580), id, true, layout);
        // Layout() tells the layout in use, which differs from the one passed in when kFull was
        // asked for.
        EXPECT_EQ(view.Layout(), InvoiceLayout::kClassic);
        // The notice at 57 fits between the number at 42 and the seller at 70, so the table keeps
        // its usual place with the first row at 175.
        ExpectPlaced(kt::Record(&view), {
            {"FAKTURA VAT", 30, 28},
            {"Uwaga: kwoty policzone bez reguł FA(3) — pozycja 1: stawka VAT nieznana w FA(3): \"12\"", 30, 57},
            {"12%", 465, 175},
            {" 112.00", 550, 175},
            {"Do zapłaty:  112.00 zł", 50, 255},
        });
    }
}

} // namespace
