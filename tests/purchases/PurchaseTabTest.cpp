// The "Zakupy" tab: the received invoices of the environment the firm works in, newest
// first, sorted as the other lists; the view of one invoice (a VAT invoice, a correction,
// one in euro, a file that is not FA(3)); "Zapisz XML..." writing the exact file.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/CMainWindow.h"
#include "app/ETab.h"
#include "ksef/Fa3Reader.h"
#include "ksef/api/KsefCrypto.h"
#include "platform/columnlist/CLVColumn.h"
#include "platform/columnlist/CLVSearchBar.h"
#include "platform/columnlist/ColumnListView.h"
#include "platform/interface/BButton.h"
#include "platform/interface/BMenu.h"
#include "platform/interface/BMenuField.h"
#include "platform/interface/BMenuItem.h"
#include "platform/interface/BTextControl.h"
#include "platform/interface/BStringView.h"
#include "platform/print/ScriptedPrintService.h"
#include "platform/storage/BFilePanel.h"
#include "printing/PrintedDocumentView.h"
#include "printing/PrintedInvoice.h"
#include "invoices/CWysylkaKsef.h"
#include "purchases/CFakturaZakupu.h"
#include "purchases/CPierwszePobranie.h"
#include "purchases/CPurchaseView.h"
#include "purchases/PurchaseDocument.h"
#include "store/ReceivedRegister.h"
#include "store/dbSQL.h"
#include "tests/support/DataSandbox.h"
#include "tests/support/CutTexts.h"
#include "tests/support/TestSupport.h"

namespace {

// Reads a received file in binary mode, so its bytes reach the tests unconverted. A file that
// cannot be opened gives an empty string and no failure here; the mistake shows only later, in the
// expectations of the test that used it.
std::string Fixture(const std::string& name)
{
    std::ifstream in(std::string(KOLVEX_SOURCE_DIR) + "/tests/ksef/received/" + name, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The same for a file the program wrote. A path where nothing was written also reads as empty, so
// a comparison with non-empty content fails as it should.
std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Builds a listed invoice without any file behind it. The short number goes into two fields: "A"
// gives the invoice number FV/A and the KSeF number 5265877635-20260504-A-00. The date inside the
// KSeF number, the net and the VAT stay the same whatever issue date and gross are passed, so the
// amounts need not add up.
ReceivedInvoice Row(const char* number, const char* seller, const char* issued, const char* gross,
                    const char* currency = "PLN")
{
    ReceivedInvoice invoice;
    invoice.environment = "test";
    invoice.ksefNumber = std::string("5265877635-20260504-") + number + "-00";
    invoice.sellerNip = "5265877635";
    invoice.sellerName = seller;
    invoice.invoiceNumber = std::string("FV/") + number;
    invoice.kind = "VAT";
    invoice.issueDate = issued;
    // Acceptance is at 10:00 on the day of issue. Two rows issued on one day therefore tie on both
    // dates unless the test moves one of them.
    invoice.acceptedAt = std::string(issued) + "T10:00:00.000+00:00";
    invoice.net = "100.00";
    invoice.vat = "23.00";
    invoice.gross = gross;
    invoice.currency = currency;
    // Enough for tests that look only at the list; a test that opens or saves an invoice sets its
    // own bytes.
    invoice.xml = "<x/>";
    invoice.xmlSha256 = "hash";
    invoice.fetchedAt = "2026-06-01T00:00:00Z";
    return invoice;
}

// A received invoice made of a fixture file, as the fetch stores it.
ReceivedInvoice FromFile(const std::string& name, const std::string& ksefNumber)
{
    // Only the number and the seller are later taken from the file. The issue date, net, VAT and
    // gross keep these fixed values, so they do not agree with the file and the list row must not
    // be used to check them.
    ReceivedInvoice invoice = Row("X", "", "2026-05-04", "0.00");
    invoice.ksefNumber = ksefNumber;
    invoice.xml = Fixture(name);
    invoice.xmlSha256 = KsefCrypto::Base64(KsefCrypto::Sha256(invoice.xml));
    Fa3Document document;
    // When the read fails, the reason lands in the invoice's problem field, the number stays FV/X
    // and the seller stays blank.
    if (Fa3Reader::Read(invoice.xml, &document, &invoice.problem)) {
        invoice.invoiceNumber = document.number;
        invoice.sellerName = document.seller.name;
    }
    return invoice;
}

// Common ground of the tests: each one calls Store first, then Open, and only then Select and
// ShowSelected, which reach the tab through fMain. The database is a file in the sandbox, filled
// through the same register class the program has, so the rows come to the list by way of the
// store and not straight from the test.
class PurchaseTabTest : public kt::GuiTest {
protected:
    void Store(const std::vector<ReceivedInvoice>& invoices)
    {
        // This connection lives only as long as the helper, so it is closed before Open creates
        // the main window.
        dbSQL db(fData.Path(), dbSQL::kReadWrite);
        std::vector<bool> added;
        std::string error;
        // A failed ASSERT leaves only this helper; the calling test runs on and fails again at its
        // own expectations.
        ASSERT_TRUE(ReceivedRegister(db).Store(invoices, &added, &error)) << error;
    }
    CPurchaseView* Open()
    {
        fMain = new CMainWindow();
        fMain->Show();
        kt::RunUntilIdle();
        // The tab is chosen by its position, so a tab inserted before it means changing this
        // index.
        fMain->TabView()->Select(3);
        kt::RunUntilIdle();
        return fMain->PurchaseView();
    }
    // Texts of one row from column 2 on, which shifts the indexes: element 0 is column 2 (the
    // number) and element 7 is column 9 (the kind). Column() below takes the list's own column
    // index, without that shift.
    static std::vector<std::string> RowTexts(ColumnListView* list, int32 index)
    {
        std::vector<std::string> texts;
        for (int32 column = 2; column < list->CountColumns(); column++)
            texts.push_back(list->ItemAt(index)->ColumnText(column));
        return texts;
    }
    static std::vector<std::string> Column(ColumnListView* list, int32 column)
    {
        std::vector<std::string> texts;
        for (int32 i = 0; i < list->CountItems(); i++)
            texts.push_back(list->ItemAt(i)->ColumnText(column));
        return texts;
    }
    // Picks the first row whose number column equals the text exactly. When no row matches, the
    // failure is recorded but the test goes on with the selection it had.
    void Select(const std::string& number)
    {
        ColumnListView* list = fMain->PurchaseView()->fList;
        for (int32 i = 0; i < list->CountItems(); i++)
            if (number == list->ItemAt(i)->ColumnText(2)) {
                list->Select(i);
                // The buttons follow the selection through the message loop, so it has to run
                // before one of them is clicked.
                kt::RunUntilIdle();
                return;
            }
        ADD_FAILURE() << "no row " << number;
    }
    // Finds the opened window by the name of its view, not by the invoice. With two such windows
    // open the lookup could not tell them apart, so a test showing several invoices closes each
    // before the next. The cast gives null for a window of another class, which is why callers
    // assert the result.
    CFakturaZakupu* ShowSelected()
    {
        kt::Click(fMain->PurchaseView()->fShowButton);
        kt::RunUntilIdle();
        return dynamic_cast<CFakturaZakupu*>(kt::WindowWithView("fakturazakupudraw"));
    }

    DataSandbox fData;
    kt::AlertResponder fAlerts;
    // Null until Open has run.
    CMainWindow* fMain = nullptr;
};

TEST_F(PurchaseTabTest, TheReceivedInvoicesNewestFirstInTheirColumns)
{
    ReceivedInvoice marked = Row("C", "Zakład Ćwik", "2026-04-10", "9.99");
    marked.problem = "plik nie jest poprawnym XML";
    ReceivedInvoice later = Row("E", "Apteka", "2026-05-04", "50.00");
    // Issued on the same day as FV/B but accepted two hours later, so only the acceptance time can
    // put FV/E above it.
    later.acceptedAt = "2026-05-04T12:00:00.000+00:00";
    ReceivedInvoice production = Row("D", "Prod", "2026-06-01", "1.00");
    // The latest issue date of all: were the environment not filtered, this row would head the
    // list.
    production.environment = "prod";
    Store({Row("A", "Łódzka Hurtownia", "2026-03-01", "1234.50"), Row("B", "Lubelska Spółka", "2026-05-04", "123.00", "EUR"),
           marked, later, production});
    CPurchaseView* view = Open();
    ColumnListView* list = view->fList;
    std::vector<std::string> labels;
    for (int32 column = 2; column < list->CountColumns(); column++)
        labels.push_back(list->ColumnAt(column)->GetLabel());
    EXPECT_EQ(labels, (std::vector<std::string>{"Numer", "Wystawca", "NIP", "Wystawiono", "Netto", "VAT", "Brutto",
                                                "Rodzaj", "Numer KSeF"}));
    EXPECT_EQ(Column(list, 2), (std::vector<std::string>{"FV/E", "FV/B", "FV/C", "FV/A"}))
        << "newest first; the production invoice is not of the environment worked in";
    // The currency is written behind each amount of the invoice in euro.
    EXPECT_EQ(RowTexts(list, 1), (std::vector<std::string>{"FV/B", "Lubelska Spółka", "5265877635", "2026-05-04",
                                                          "100.00 EUR", "23.00 EUR", "123.00 EUR", "VAT",
                                                          "5265877635-20260504-B-00"}));
    // Element 7 is the kind column; the mark takes the place of the "VAT" that the row was stored
    // with.
    EXPECT_EQ(RowTexts(list, 2)[7], "BŁĄD") << "a file that is not FA(3) is marked";
    EXPECT_TRUE(list->ItemAt(0)->ColumnRightJustified(8));

    // Amounts by number, texts in Polish order (L before Ł).
    list->SetSortKey(8);
    list->SortItems();
    // By value the order is 9.99, 50.00, 123.00, 1234.50. Compared as text, 123.00 would come
    // before 50.00 and 9.99. The currency plays no part: 123.00 EUR is ranked by its bare number.
    EXPECT_EQ(Column(list, 2), (std::vector<std::string>{"FV/C", "FV/E", "FV/B", "FV/A"}));
    list->SetSortKey(3);
    list->SortItems();
    // Plain byte order would put Ł after Z, because its UTF-8 form begins with a byte above all
    // ASCII letters, and "Łódzka Hurtownia" would end up last.
    EXPECT_EQ(Column(list, 3),
              (std::vector<std::string>{"Apteka", "Lubelska Spółka", "Łódzka Hurtownia", "Zakład Ćwik"}));
}

// Typed into "Szukaj:" the list keeps the received invoices whose seller, NIP, number or
// KSeF number holds the text (case and accents aside); "Miesiąc:" keeps one month's.
TEST_F(PurchaseTabTest, TheSearchBarFindsAReceivedInvoiceAsTheUserTypes)
{
    ReceivedInvoice other = Row("B", "Żabka Polska", "2026-04-10", "1.00");
    // A NIP and a KSeF number unlike those of the other two rows, so that a search by either can
    // single out this invoice.
    other.sellerNip = "9731016640";
    other.ksefNumber = "9731016640-20260410-ABCDEF-00";
    Store({Row("A", "Łódzka Hurtownia", "2026-03-01", "1.00"), other, Row("C", "Apteka", "2026-04-20", "1.00")});
    CPurchaseView* view = Open();
    ColumnListView* list = view->fList;
    // Filtered rows stay in the list and are only hidden, so the visible ones have to be picked
    // out with IsShown. The numbers come back in list order, newest first.
    auto shown = [list]() {
        std::vector<std::string> numbers;
        for (int32 i = 0; i < list->CountItems(); i++)
            if (list->IsShown(i))
                numbers.push_back(list->ItemAt(i)->ColumnText(2));
        return numbers;
    };
    // "20260" is in the date part of all three KSeF numbers, so nothing is filtered out and the
    // rows keep their order by date: 20 April, 10 April, 1 March. The last case matches no field
    // and must leave the list empty.
    const struct {
        const char* typed;
        std::vector<std::string> shown;
    } cases[] = {
        {"lodz", {"FV/A"}},        // seller, without accents
        {"ŻABKA", {"FV/B"}},       // seller, any case
        {"973101", {"FV/B"}},      // NIP
        {"fv/c", {"FV/C"}},        // number
        {"ABCDEF", {"FV/B"}},      // KSeF number
        {"20260", {"FV/C", "FV/B", "FV/A"}},
        {"Kraków", {}},
    };
    BTextControl* field = view->fSearch->SearchField();
    for (const auto& c : cases) {
        // Without this the next text would be added to the one before, and "lodz" followed by
        // "fv/c" would be searched as a single word.
        kt::ClearText(field);
        kt::Type(field, c.typed);
        kt::RunUntilIdle();
        EXPECT_EQ(shown(), c.shown) << "typed: " << c.typed;
    }
    // The last text typed matched nothing; left in the field it would hide every row while the
    // month menu is tried.
    kt::ClearText(field);
    kt::RunUntilIdle();

    BMenu* menu = view->fSearch->MonthField()->Menu();
    // One entry for all months and one for each month that has invoices: April holds two of the
    // three but appears once.
    ASSERT_EQ(menu->CountItems(), 3);
    EXPECT_STREQ(menu->ItemAt(1)->Label(), "kwiecień 2026") << "newest first";
    EXPECT_STREQ(menu->ItemAt(2)->Label(), "marzec 2026");
    kt::Choose(menu->ItemAt(1));
    kt::RunUntilIdle();
    EXPECT_EQ(shown(), (std::vector<std::string>{"FV/C", "FV/B"}));
    // The first entry lifts the month filter again.
    kt::Choose(menu->ItemAt(0));
    kt::RunUntilIdle();
    EXPECT_EQ(shown().size(), 3u);
}

TEST_F(PurchaseTabTest, TheRowButtonsFollowTheSelection)
{
    Store({Row("A", "Apteka", "2026-03-01", "1.00")});
    CPurchaseView* view = Open();
    // Fetching needs no selected row, so this button is enabled from the start, unlike the two
    // that act on an invoice.
    EXPECT_TRUE(kt::IsEnabled(view->fFetchButton));
    EXPECT_FALSE(kt::IsEnabled(view->fShowButton));
    EXPECT_FALSE(kt::IsEnabled(view->fXmlButton));
    Select("FV/A");
    EXPECT_TRUE(kt::IsEnabled(view->fShowButton));
    EXPECT_TRUE(kt::IsEnabled(view->fXmlButton));
    view->fList->DeselectAll();
    kt::RunUntilIdle();
    EXPECT_FALSE(kt::IsEnabled(view->fShowButton));
}

// One case of the view test. Despite its name, the file member holds the invoice number by which
// the row is selected, such as FV/2026/0004.
struct Shown {
    const char* file;
    std::string title;
    std::vector<std::string> texts; // each among what the document draws (its lines joined)
    // Texts that must not occur anywhere in the drawing.
    std::vector<std::string> absent;
};

// Every text the document view draws, in order, joined by blanks: a text wrapped over
// several lines reads as one.
std::string DrawnText(BView* view)
{
    // Cells drawn one after another also run together, so a whole table row can be expected as one
    // text: name, quantity, unit, price, net, rate, VAT and gross.
    std::string text;
    for (const std::string& drawn : kt::Record(view).Texts())
        text += (text.empty() ? "" : " ") + drawn;
    return text;
}

TEST_F(PurchaseTabTest, TheViewSaysWhatTheFileSays)
{
    // Cut after 900 bytes, the file ends in the middle of its elements and is no longer
    // well-formed XML.
    const std::string broken = Fixture("vat.xml").substr(0, 900);
    ReceivedInvoice bad = Row("ZLY", "Młyn Kłos S.A.", "2026-05-20", "516.38");
    bad.xml = broken;
    // Set by hand, since the view is expected to quote the stored reason word for word.
    bad.problem = "plik nie jest poprawnym XML (wiersz 28: Premature end of data)";
    Store({FromFile("vat.xml", "5265877842-20260426-030E88C27C33-E7"),
           FromFile("kor.xml", "5265877635-20260524-6320B1C0B31A-E8"),
           FromFile("eur.xml", "5265877776-20260719-E554EE790838-76"), bad});
    Open();
    // In the first case the gross amounts of the three rates, 320,12, 47,25 and 94,23, add up to
    // the 461,60 to pay. The correction has "Do zwrotu" where an invoice has "Do zapłaty", and the
    // one in euro has no amount in words. For the broken file the net 100,00, VAT 23,00 and gross
    // 516,38 are those of the list row, which do not add up and so could not have been computed.
    const Shown cases[] = {
        {"FV/2026/0004",
         "Faktura zakupu FV/2026/0004",
         {"Faktura VAT", "Nr FV/2026/0004", "Data wystawienia: 2026-04-26", "Sprzedawca:",
          "Transport & Logistyka <Ślązak>", "ul. Portowa 1", "40-003 Katowice", "NIP: 5265877842", "Nabywca:",
          "Hurtownia Łąka", "NIP: 7790000008", "Papier ksero A4 – ryza 13 szt. 20,02 260,26 23% 59,86 320,12",
          "Książka „Księgowość” 1 szt. 45,00 45,00 5% 2,25 47,25", "w tym 260,26 23% 59,86 320,12",
          "87,25 8% 6,98 94,23", "Forma płatności: Przelew", "Termin płatności: 2026-05-10",
          "Numer rachunku: 61 1090 1014 0000 0712 1981 2874", "Do zapłaty: 461,60 zł",
          "Słownie: czterysta sześćdziesiąt jeden złotych 60/100", "5265877842-20260426-030E88C27C33-E7",
          "Środowisko testowe KSeF — dokument bez mocy prawnej"},
         {"ORYGINAŁ", "KOPIA", "Waluta:"}},
        {"KOR/2026/0005",
         "Faktura zakupu KOR/2026/0005",
         {"FAKTURA KORYGUJĄCA", "Faktura korygowana: FV/2026/0004 z dnia 2026-04-26",
          "Numer KSeF faktury korygowanej: 5265877842-20260426-030E88C27C33-E7",
          "Przyczyna korekty: Zwrot części towaru", "Skutek korekty: w dacie wystawienia korekty",
          "Przed korektą 1 Papier ksero A4 – ryza 15 szt. 20,03 300,45 23% 69,10 369,55",
          "Po korekcie 3 Papier ksero A4 – ryza 14 szt. 20,03 280,42 23% 64,50 344,92",
          "Różnica Razem -23,52", "-4,89 -28,41", "w tym -20,03 23% -4,61 -24,64", "Do zwrotu: 28,41 zł",
          "Słownie: dwadzieścia osiem złotych 41/100"},
         {"ORYGINAŁ", "Do zapłaty"}},
        {"FV/2026/0007",
         "Faktura zakupu FV/2026/0007",
         {"Waluta: EUR, kurs: 4,2500", "Kwota VAT w złotych (23%): 313,56 zł",
          "Kwota VAT w złotych (8%): 29,66 zł", "w tym 320,80 23% 73,78 394,58", "Do zapłaty: 536,06 EUR"},
         {"Słownie:", "536,06 zł"}},
        {"FV/ZLY",
         "Faktura zakupu FV/ZLY",
         {"Uwaga: Plik nie jest poprawną fakturą FA(3): plik nie jest poprawnym XML (wiersz 28: Premature end of "
          "data). Zapisano go w całości (Zapisz XML...); poniżej to, co dało się z niego odczytać. Kwoty według "
          "wykazu KSeF: netto 100,00, VAT 23,00, brutto 516,38 PLN.",
          "Nr FV/ZLY", "Młyn Kłos S.A.", "NIP: 5265877635", "Data wystawienia: 2026-05-20"},
         {}},
    };
    for (const Shown& shown : cases) {
        SCOPED_TRACE(shown.file);
        Select(shown.file);
        CFakturaZakupu* window = ShowSelected();
        ASSERT_NE(window, nullptr);
        EXPECT_STREQ(window->Title(), shown.title.c_str());
        ASSERT_NE(window->Document(), nullptr);
        const std::string drawn = DrawnText(window->Document());
        // Each text is looked for on its own; their order on the page is not checked.
        for (const std::string& text : shown.texts)
            EXPECT_NE(drawn.find(text), std::string::npos) << text << "\nin: " << drawn;
        for (const std::string& text : shown.absent)
            EXPECT_EQ(drawn.find(text), std::string::npos) << text;
        // Closed before the next case, because ShowSelected looks the window up by its view name
        // and could return this one again.
        kt::CloseWindow(window);
        kt::RunUntilIdle();
    }
}

// "Drukuj" prints the document in the full layout: to PDF here, read back, and the window
// (and the main window's status line) says where it went.
TEST_F(PurchaseTabTest, PrintsTheDocumentAndSaysWhereItWent)
{
    Store({FromFile("kor.xml", "5265877635-20260524-6320B1C0B31A-E8")});
    Open();
    // The PDF beside the data file, in the sandbox's folder.
    const std::string folder = fData.Path() + "-pdf";
    ASSERT_EQ(std::system(("mkdir -p '" + folder + "'").c_str()), 0);
    ScriptedPrintService service;
    // The service has to be in place before the print button is clicked, so that the job comes
    // here and the PDF goes to the sandbox's folder.
    service.Install();
    service.CapturePdfIn(folder);
    Select("KOR/2026/0005");
    CFakturaZakupu* window = ShowSelected();
    ASSERT_NE(window, nullptr);
    kt::Click(kt::Find<BButton>(window, "drukuj"));
    kt::RunUntilIdle();
    ASSERT_EQ(service.Jobs().size(), 1u);
    const ScriptedPrintService::Job& job = service.Jobs()[0];
    // The slashes of the number become hyphens in the job's name, since a slash cannot be part of
    // a file name.
    EXPECT_EQ(job.document, "Faktura zakupu KOR-2026-0005");
    ASSERT_FALSE(job.pdf.empty());
    std::string text;
    // Needs the pdftotext program on the machine. Its absence does not make popen fail, as the
    // shell itself starts; the text then stays empty and the expectations below fail.
    FILE* pdf = popen(("pdftotext -layout '" + job.pdf + "' -").c_str(), "r");
    ASSERT_NE(pdf, nullptr);
    char buffer[4096];
    // Appends exactly the number of bytes read, because fread puts no terminating zero in the
    // buffer; a read of zero ends the loop.
    for (size_t read; (read = fread(buffer, 1, sizeof buffer, pdf)) > 0;)
        text.append(buffer, read);
    pclose(pdf);
    for (const char* part : {"FAKTURA KORYGUJĄCA", "Nr KOR/2026/0005", "Hurtownia Żółw Sp. z o.o.",
                             "Przyczyna korekty: Zwrot części towaru", "Do zwrotu: 28,41 zł",
                             "5265877635-20260524-6320B1C0B31A-E8"})
        EXPECT_NE(text.find(part), std::string::npos) << part << " in: " << text;
    const std::string said = "Fakturę zakupu zapisano w pliku " + job.pdf;
    EXPECT_EQ(window->Status(), said);
    EXPECT_EQ(fMain->StatusLine()->Text(), said);
}

// Files another program made, broken or hostile: the document says what it knows and, for
// one that does not read as FA(3), why; it is drawn (and laid out on its pages) whatever
// the bytes.
TEST_F(PurchaseTabTest, AnyFileIsDrawnAndOneThatDoesNotReadSaysWhy)
{
    const std::string vat = Fixture("vat.xml");
    // Gives a changed copy and leaves the original whole, so each case differs from the valid file
    // in one place. Only the first occurrence is replaced, and the searched text must be in the
    // file: otherwise find returns npos and replace throws.
    const auto replaced = [&vat](const std::string& from, const std::string& to) {
        std::string text = vat;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    // Eighteen sum fields, each with sixteen digits before the point and a minus sign, to try both
    // the arithmetic and the width of the columns.
    std::string everyField;
    for (const char* field : {"P_13_1", "P_14_1", "P_13_2", "P_14_2", "P_13_3", "P_14_3", "P_13_4", "P_14_4",
                              "P_13_5", "P_14_5", "P_13_6_1", "P_13_6_2", "P_13_6_3", "P_13_7", "P_13_8", "P_13_9",
                              "P_13_10", "P_13_11"})
        everyField += std::string("<") + field + ">-9999999999999999.99</" + field + ">";
    // Three hundred lines force the document over page ends, and a name of 400 letters without a
    // blank offers no place to wrap. The lines carry P_11A but no P_11, so the net is not given.
    std::string manyLines;
    for (int i = 0; i < 300; i++)
        manyLines += "<FaWiersz><NrWierszaFa>" + std::to_string(i) + "</NrWierszaFa><P_7>" + std::string(400, 'x') +
                     "</P_7><P_8B>99999999999999999999</P_8B><P_11A>9999999999999999.99</P_11A><P_12>23</P_12></FaWiersz>";
    struct File {
        const char* name;
        std::string bytes;
        // Whether the reader is expected to accept the bytes; odd but well-formed content still
        // counts as read.
        bool reads;
    };
    const File files[] = {
        {"empty", "", false},
        {"not XML", "\xC5\x82\x00<Faktura", false},
        {"another root", "<Faktura xmlns=\"urn:x\"/>", false},
        {"an amount that is no number", replaced("<P_15>461.60</P_15>", "<P_15>abc</P_15>"), false},
        {"every sum field at its largest, negative",
         replaced("<P_13_1>260.26</P_13_1>", everyField), true},
        {"many lines, long names, no net", replaced("<FaWiersz>", manyLines + "<FaWiersz>"), true},
        {"a correction that names nothing", replaced("<RodzajFaktury>VAT</RodzajFaktury>", "<RodzajFaktury>KOR</RodzajFaktury>"),
         true},
    };
    for (const File& file : files) {
        SCOPED_TRACE(file.name);
        ReceivedInvoice invoice = Row("X", "Młyn Kłos S.A.", "2026-05-20", "516.38");
        invoice.xml = file.bytes;
        Fa3Document document;
        std::string problem;
        // The reason is stored only for a failed read, so an empty problem means that the file was
        // accepted.
        if (!Fa3Reader::Read(invoice.xml, &document, &problem))
            invoice.problem = problem;
        EXPECT_EQ(invoice.problem.empty(), file.reads) << invoice.problem;
        // The view is built straight from the invoice, with neither the store nor a window in
        // between.
        PrintedDocumentView view(BRect(0, 0, 616, 550), PurchaseDocument::Of(invoice), "Faktura zakupu FV/X",
                                 "Fakturę zakupu");
        EXPECT_GE(view.CountPages(), 1);
        const std::string drawn = DrawnText(&view);
        // Checked both ways: the warning with its reason must be there for a file that does not
        // read, and must not be there for one that does.
        EXPECT_EQ(drawn.find("Uwaga: Plik nie jest poprawną fakturą FA(3): " + invoice.problem) != std::string::npos,
                  !file.reads)
            << drawn.substr(0, 400);
        // What KSeF's list knows stands in for what the file could not say.
        if (!file.reads) {
            EXPECT_NE(drawn.find("brutto 516,38 PLN"), std::string::npos);
        }
        // A failed read may have got as far as the seller. The name from the list is required only
        // where the document has none.
        if (document.seller.name.empty()) {
            EXPECT_NE(drawn.find("Młyn Kłos S.A."), std::string::npos);
        }
    }
}

TEST_F(PurchaseTabTest, SaveXmlWritesTheExactFileWhereTheUserChose)
{
    ReceivedInvoice bad = Row("ZLY", "Młyn", "2026-05-20", "1.00");
    // The length is given because a zero byte follows the tag; built from the pointer alone the
    // string would end after the nine bytes of "<Faktura>". The byte 0xC5 before a blank is not
    // valid UTF-8 either, so any text conversion on the way would show.
    bad.xml = std::string("<Faktura>\0\xC5 niedokończona", 24);
    bad.problem = "plik nie jest poprawnym XML";
    Store({FromFile("eur.xml", "5265877776-20260719-E554EE790838-76"), bad});
    Open();
    std::vector<BFilePanel::Shown> asked;
    std::string answer = fData.Path() + "-faktura.xml";
    // The answer is captured by reference, so assigning to it below changes what the next panel
    // returns.
    BFilePanel::SetResponder([&](const BFilePanel::Shown& shown) {
        asked.push_back(shown);
        return answer;
    });
    Select("FV/2026/0007");
    kt::Click(fMain->PurchaseView()->fXmlButton);
    kt::RunUntilIdle();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].name, "5265877776-20260719-E554EE790838-76.xml") << "the KSeF number proposed";
    // Equal to the fixture's bytes after going into the database and out again.
    EXPECT_EQ(FileBytes(answer), Fixture("eur.xml"));

    // The file that is not FA(3), byte for byte, from the invoice's own window.
    answer = fData.Path() + "-zly.xml";
    Select("FV/ZLY");
    CFakturaZakupu* window = ShowSelected();
    ASSERT_NE(window, nullptr);
    kt::Click(kt::Find<BButton>(window, "xml"));
    kt::RunUntilIdle();
    EXPECT_EQ(FileBytes(answer), bad.xml);

    // Cancelled: nothing written, nothing said.
    answer.clear();
    kt::Click(fMain->PurchaseView()->fXmlButton);
    kt::RunUntilIdle();
    // The count runs from the start of the test, so this also shows that the two successful saves
    // raised no alert.
    EXPECT_EQ(fAlerts.Count(), 0u);
    // A folder that cannot take the file: said, nothing left behind.
    answer = "/nonexistent-folder/faktura.xml";
    kt::Click(fMain->PurchaseView()->fXmlButton);
    kt::RunUntilIdle();
    ASSERT_EQ(fAlerts.Count(), 1u);
    // rfind from position 0 tests for a beginning. The reason after the colon is left open.
    EXPECT_EQ(fAlerts.Last().text.rfind("Nie zapisano pliku /nonexistent-folder/faktura.xml: ", 0), 0u)
        << fAlerts.Last().text;
    // The responder refers to locals of this test and must not outlive them.
    BFilePanel::SetResponder(nullptr);
}

TEST_F(PurchaseTabTest, NoTextIsCutOffInTheWindowsOfReceivedInvoices)
{
    ReceivedInvoice correction = FromFile("kor.xml", "5265877635-20260524-6320B1C0B31A-E8");
    Store({correction});
    Open();
    const BRect frame = fMain->Frame();
    // The windows are created directly, without the user's steps that lead to them. The query
    // needs no condition because a single invoice was stored.
    std::vector<BWindow*> windows = {
        new CPierwszePobranie(frame, fMain, "środowisko produkcyjne (PRD), NIP 7790000008"),
        new CWysylkaKsef(frame, "prod", KsefRunKind{"Pobieranie z KSeF", "pobieranieksefdraw", 'zpfa'}, fMain),
        new CFakturaZakupu(frame, *fMain->PurchaseView()->fDbSQL,
                           std::atoll(fData.Value("SELECT id FROM ksef_received").c_str())),
    };
    for (BWindow* window : windows) {
        SCOPED_TRACE(window->Title());
        window->Show();
        // The window must be shown and laid out before its texts are measured.
        kt::RunUntilIdle();
        // Comparing with an empty list makes a failure print the very texts that were cut.
        EXPECT_EQ(CutTexts(window), std::vector<std::string>());
        kt::CloseWindow(window);
        kt::RunUntilIdle();
    }
}

} // namespace
