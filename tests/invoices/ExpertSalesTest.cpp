// The sales of a small firm typed as its user types them: the buyer in the client editor
// (its country from the menu, the private person's mark), annex 15 goods in the product
// editor, the firm's cash accounting and its account in the company data, the invoice in
// the invoice editor (rates FA(3) names typed into the line, "Ceny brutto"). What the
// windows stored is checked in the file's rows, and the invoice's FA(3) document against
// the official schema and the values the law asks for.
#include <gtest/gtest.h>

#include <ctime>

#include "EditorFixture.h"
#include "KsefTestSupport.h"
#include "clients/CClientView.h"
#include "clients/NewClientWindow.h"
#include "invoices/NewDocumentWindow.h"
#include "ksef/Fa3Export.h"
#include "platform/interface/BButton.h"
#include "platform/interface/BCheckBox.h"
#include "platform/interface/BMenu.h"
#include "platform/interface/BMenuField.h"
#include "platform/interface/BMenuItem.h"
#include "platform/interface/BTextControl.h"
#include "products/CProductView.h"
#include "products/NewProductWindow.h"
#include "settings/PreferencesFirma.h"
#include "store/dbSQL.h"

namespace {

// The host windows, editors and the company data window all open with this one frame.
const BRect kMainFrame(100, 50, 700, 550);

struct Client {
    const char* name;
    const char* nip;     // typed into "NIP: "; may be empty for a private person
    const char* country; // the menu's label
    bool privatePerson;
};

// A line typed into the line entry, or a product picked by its code (then only the
// quantity is typed).
struct Line {
    // Null means the line is typed from the fields below. A code such as "PROC" makes TypeInvoice
    // use the quantity and ignore name, price and rate, which is why those cases leave them "".
    const char* product;
    const char* name;
    const char* quantity;
    // Typed with a decimal comma ("4,00"). It is a net price unless the sale sets grossPrices,
    // when the same field carries the gross unit price.
    const char* price;
    // Typed as a user writes it. "0" stays plain even for sales abroad, and the expected P_12
    // shows what the export makes of it: "0 EX" for the American firm, "0 WDT" for the German one.
    const char* rate;
};

struct Expect {
    const char* path; // elements from the root ("Podmiot2/Adres/KodKraju")
    const char* text; // "<none>": absent
};

// One case: what is typed (client, line, grossPrices) and what must come out of it (the three
// rows, the total and the chosen FA(3) elements). A new case needs only a new value in the list at
// the end, as the test body has no branches for single cases.
struct Sale {
    const char* test;
    Client client;
    Line line;
    // With gross prices the VAT is taken out of the line's gross amount: 10 × 9.99 = 99.90, of
    // which 23/123 is 18.68, leaving 81.22 net. The expected P_14_1 and P_13_1 are these two
    // amounts.
    bool grossPrices;
    // The rows beside the original tables: "country|private", "country|private|gross",
    // "split|unit gross|gross" ("" for no row: the defaults), and the stored total.
    const char* clientRow;
    // Domestic cases with net prices and a firm as buyer expect no row here. "PL|0|1" in the gross
    // case shows that gross prices alone are enough to need one.
    const char* invoiceRow;
    // "1||" means split payment is set and both gross columns hold empty text. They can't be NULL,
    // because in SQL joining NULL with || makes the whole result NULL.
    const char* lineRow;
    const char* total;
    std::vector<Expect> fa3;
};

// The windows a sale is typed through, beside the invoice editor's fixture: the client
// and product tabs with their editors, and the company data.
class SalesWindows : public EditorFixture {
protected:
    // The views must exist before any product or client is typed, since their editors are given
    // fProducts or fClients. Company data and products are entered here, so a test has only its
    // client and invoice left to type.
    void SetUp() override
    {
        EditorFixture::SetUp();
        // The assignment inside the call keeps the view's pointer for the editors while Host
        // returns the window. OffsetToCopy(0, 0) moves the frame to the origin, as a child view's
        // frame is measured inside its parent and not on the screen.
        fClientHost = Host(fClients = new CClientView(kMainFrame.OffsetToCopy(0, 0)));
        fProductHost = Host(fProducts = new CProductView(kMainFrame.OffsetToCopy(0, 0)));
        TypeCompany();
        // Goods of annex 15, once above and once below 15 000 zł gross.
        TypeProduct("PROC", "Procesor serwerowy", "12300", "23%", true);
        // At 23% one piece of this costs 12000 × 1.23 = 14760.00 gross and one PROC 12300 × 1.23 =
        // 15129.00, so the two fall on either side of 15 000. Changing a price or the rate may
        // move both split payment cases.
        TypeProduct("KABL", "Kabel miedziany", "12000", "23%", true);
    }

    // Puts a view into a shown window and runs the message loop until it is idle, so that the view
    // is attached and has handled its first messages before an editor refers to it.
    BWindow* Host(BView* view)
    {
        auto* host = new BWindow(kMainFrame, "host", B_TITLED_WINDOW, 0);
        host->AddChild(view);
        host->Show();
        kt::RunUntilIdle();
        return host;
    }

    // A window that accepts its data closes itself, so one still live means the save was refused,
    // and the last alert is printed as the reason. ASSERT_FALSE leaves only this helper: the
    // calling test goes on after the failure has been recorded.
    void Save(BWindow* window)
    {
        kt::Click(kt::Find<BButton>(window, "save"));
        kt::RunUntilIdle();
        ASSERT_FALSE(kt::IsLive(window)) << (fAlerts.Count() ? fAlerts.Last().text : "");
    }

    // Fills in all the company fields on each call, so a later call replaces the earlier data,
    // including the account when the argument is left out. The number is typed with its spaces, as
    // on a bank statement.
    void TypeCompany(bool cashAccounting = false, const char* account = "PL61 1090 1014 0000 0712 1981 2874")
    {
        auto* window = new PreferencesFirma();
        window->Show(kMainFrame);
        kt::RunUntilIdle();
        const std::pair<PreferencesFirma::Value, const char*> typed[] = {
            {PreferencesFirma::kFirma, "Hurtownia Łąka"}, {PreferencesFirma::kUlicaNr, "ul. Polna 3"},
            {PreferencesFirma::kKod, "60-001"},           {PreferencesFirma::kMiasto, "Poznań"},
            {PreferencesFirma::kNip, "779-000-00-08"},    {PreferencesFirma::kBank, "Bank Polski"},
            {PreferencesFirma::kNrKonta, account},
        };
        // The window may already show stored values on a second call, so each field is emptied
        // before typing.
        for (const auto& [value, text] : typed) {
            kt::ClearText(window->Field(value));
            kt::Type(window->Field(value), text);
        }
        // The window opens with the mark as stored.
        EXPECT_EQ(kt::IsChecked(window->CashAccountingBox()),
                  fData.Value("SELECT cash_accounting FROM company_vat WHERE id=1") == "1");
        // A click toggles the box, so it is made only when the state differs from the one wanted.
        // That lets the same helper set the mark, clear it or leave it as it is.
        if (kt::IsChecked(window->CashAccountingBox()) != cashAccounting)
            kt::Click(window->CashAccountingBox());
        Save(window);
    }

    // Types a product through its editor and saves it. The code is what a sale later uses to pick
    // the product; the unit and the PKWiU are the same for every product made here.
    void TypeProduct(const char* code, const char* name, const char* net, const char* rate, bool annex15)
    {
        auto* editor = new NewProductWindow(kMainFrame, fProducts, nullptr);
        editor->Show();
        kt::RunUntilIdle();
        const std::pair<NewProductWindow::Field, const char*> typed[] = {
            {NewProductWindow::kKod, code}, {NewProductWindow::kNazwa, name}, {NewProductWindow::kJm, "szt."},
            {NewProductWindow::kNetto, net}, {NewProductWindow::kVat, rate}, {NewProductWindow::kPkwiu, "26.20"},
        };
        for (const auto& [field, text] : typed) {
            kt::ClearText(editor->TextField(field));
            kt::Type(editor->TextField(field), text);
        }
        // The click toggles, so this counts on a new product's box starting unchecked.
        if (annex15)
            kt::Click(editor->SplitPaymentBox());
        Save(editor);
    }

    // Every client gets the same street, town and postal code whatever its country. The country
    // codes expected in the row and the document therefore have to come from the menu or the tax
    // number, not from the address text.
    void TypeClient(const Client& client)
    {
        auto* editor = new NewClientWindow(kMainFrame, fClients, nullptr);
        editor->Show();
        kt::RunUntilIdle();
        const std::pair<NewClientWindow::Column, const char*> typed[] = {
            {NewClientWindow::kFirma, client.name},        {NewClientWindow::kSymbol, "K"},
            {NewClientWindow::kNip, client.nip},           {NewClientWindow::kUlicaNr, "Hauptstraße 5"},
            {NewClientWindow::kMiasto, "Miasto"},          {NewClientWindow::kKod, "10115"},
        };
        for (const auto& [column, text] : typed)
            kt::Type(editor->Field(column), text);
        // The item is looked up by its full Polish label. If it is missing, the helper stops here
        // with the label printed and the client isn't saved.
        BMenuItem* country = editor->CountryField()->Menu()->FindItem(client.country);
        ASSERT_NE(country, nullptr) << client.country;
        kt::Choose(country);
        if (client.privatePerson)
            kt::Click(editor->PrivateBox());
        // Lets the chosen country and the clicked mark be handled before the save reads them.
        kt::RunUntilIdle();
        Save(editor);
    }

    // The invoice for the client, with the line, saved; its id.
    int64 TypeInvoice(const Sale& sale)
    {
        // EXPECT is used throughout this method because it returns a value, and the ASSERT macros
        // work only in functions returning void. If no row was stored, std::stoll throws on the
        // empty text and the test fails there.
        Open();
        Choose("fnabywca", sale.client.name);
        // Switched before the line is entered, so that the price typed next is taken as gross.
        if (sale.grossPrices)
            kt::Click(kt::FindView(fEditor, "brutto"));
        kt::RunUntilIdle();
        // A product brings its own price, rate and split payment mark from what TypeProduct saved,
        // while a typed line carries only what the sale lists plus a fixed PKWiU and unit.
        if (sale.line.product)
            AddProduct(sale.line.product, sale.line.quantity);
        else
            AddTyped(sale.line.name, sale.line.quantity, sale.line.price, sale.line.rate, "62.01", "usł.");
        EXPECT_EQ(Lines().size(), 1u) << (fAlerts.Count() ? fAlerts.Last().text : "");
        Press("save");
        EXPECT_FALSE(kt::IsLive(fEditor)) << (fAlerts.Count() ? fAlerts.Last().text : "");
        return std::stoll(fData.Value(std::string("SELECT id FROM documents WHERE nabywca_nazwa='") +
                                      sale.client.name + "'"));
    }

    // Exports through a separate read-only connection, so the document is built from what was
    // committed to the file and not from anything a window still holds. When the build fails, the
    // reason is printed with the failure and the test continues with the text it has.
    std::string Fa3(int64 id)
    {
        dbSQL db(fData.Path(), dbSQL::kReadOnly);
        std::string xml, reason;
        EXPECT_TRUE(Fa3Export(db, Fa3Builder::Options::At(std::time(nullptr))).Build(id, &xml, &reason)) << reason;
        return xml;
    }

    BWindow* fClientHost = nullptr;
    BWindow* fProductHost = nullptr;
    CClientView* fClients = nullptr;
    CProductView* fProducts = nullptr;
};

// The parameter is added here and not in SalesWindows, so that a plain TEST_F can use the same
// windows without needing a Sale.
class ExpertSalesTest : public SalesWindows, public ::testing::WithParamInterface<Sale> {};

// Each stage is checked before the next depends on it: the client's row, the invoice's row, the
// line's row, the total, then the document. With EXPECT a wrong row doesn't stop the later checks,
// so one run shows how far a mistake carries.
TEST_P(ExpertSalesTest, TypedThroughTheWindowsStoredAndExported)
{
    const Sale& sale = GetParam();
    TypeClient(sale.client);
    const std::string client = std::string("(SELECT id FROM clients WHERE firma='") + sale.client.name + "')";
    EXPECT_EQ(fData.Value("SELECT country || '|' || private_person FROM client_buyer WHERE client_id=" + client),
              sale.clientRow);
    const int64 id = TypeInvoice(sale);
    const std::string invoice = std::to_string(id);
    EXPECT_EQ(fData.Value("SELECT buyer_country || '|' || buyer_private || '|' || gross_prices FROM document_sale "
                          "WHERE document_id=" + invoice),
              sale.invoiceRow);
    // The inner query must find a single line, which holds because every sale has just one. The
    // invoice's id is quoted since id_document is compared as text.
    EXPECT_EQ(fData.Value("SELECT split_payment || '|' || unit_gross || '|' || gross FROM line_sale WHERE line_id="
                          "(SELECT id FROM documents_zamowienie WHERE id_document='" + invoice + "')"),
              sale.lineRow);
    EXPECT_EQ(fData.Value("SELECT suma_brutto FROM documents WHERE id=" + invoice), sale.total);

    const std::string xml = Fa3(id);
    // ValidateFa3 gives back its complaint as text, so comparing with "" prints the schema error
    // when there is one. The schema proves the form only; the values are checked in the loop
    // below.
    EXPECT_EQ(ValidateFa3(xml), "");
    // Only the elements that matter to a case are listed. For example, the Greek firm needs KodUE
    // "EL" but KodKraju "GR", since Greek VAT numbers use another prefix than the country code.
    for (const Expect& e : sale.fa3)
        EXPECT_EQ(ElementAt(xml, e.path), e.text) << e.path;
}

// The first field of each case becomes the test's name, so it must be unique and made of letters,
// digits and underscores. Cases come in contrasting groups: firm and consumer in one country,
// goods and services to Germany, split payment above and below the limit. Both split payment lines
// carry P_12_Zal_15 "1", yet P_18A is "1" at 15129.00 and "2" at 14760.00, because the mark on the
// line follows the goods and the one on the invoice also needs the amount.
INSTANTIATE_TEST_SUITE_P(
    Sales, ExpertSalesTest,
    ::testing::Values(
        Sale{"ConsumerWithoutNip", {"Anna Kowalska", "", "Polska", true}, {nullptr, "Chleb", "2", "4,00", "5"}, false,
             "PL|1", "PL|1|0", "", "8.40",
             {{"Podmiot2/DaneIdentyfikacyjne/BrakID", "1"}, {"Podmiot2/Adres/KodKraju", "PL"}, {"Fa/P_15", "8.40"}}},
        Sale{"AmericanFirm", {"Acme Inc", "12-3456789", "Stany Zjednoczone Ameryki", false},
             {nullptr, "Maszyna", "1", "1000", "0"}, false, "US|0", "US|0|0", "", "1000.00",
             {{"Podmiot2/DaneIdentyfikacyjne/KodKraju", "US"}, {"Podmiot2/DaneIdentyfikacyjne/NrID", "12-3456789"},
              {"Podmiot2/Adres/KodKraju", "US"}, {"Fa/FaWiersz/P_12", "0 EX"}, {"Fa/P_13_6_3", "1000.00"}}},
        Sale{"AmericanConsumer", {"John Smith", "", "Stany Zjednoczone Ameryki", true},
             {nullptr, "Maszyna", "1", "1000", "0"}, false, "US|1", "US|1|0", "", "1000.00",
             {{"Podmiot2/DaneIdentyfikacyjne/BrakID", "1"}, {"Podmiot2/Adres/KodKraju", "US"},
              {"Fa/FaWiersz/P_12", "0 EX"}}},
        Sale{"SwissFirm", {"Kaeserei Huber AG", "che-123.456.789 mwst", "Szwajcaria", false},
             {nullptr, "Zegar", "1", "1000", "0"}, false, "CH|0", "CH|0|0", "", "1000.00",
             {{"Podmiot2/DaneIdentyfikacyjne/KodKraju", "CH"},
              {"Podmiot2/DaneIdentyfikacyjne/NrID", "CHE-123.456.789 MWST"}, {"Podmiot2/Adres/KodKraju", "CH"}}},
        Sale{"SwissConsumer", {"Hans Huber", "", "Szwajcaria", true}, {nullptr, "Zegar", "1", "1000", "0"}, false,
             "CH|1", "CH|1|0", "", "1000.00",
             {{"Podmiot2/DaneIdentyfikacyjne/BrakID", "1"}, {"Podmiot2/Adres/KodKraju", "CH"}}},
        Sale{"GermanConsumer", {"Max Mustermann", "", "Niemcy", true}, {nullptr, "Kurs", "1", "100", "23"}, false,
             "DE|1", "DE|1|0", "", "123.00",
             {{"Podmiot2/DaneIdentyfikacyjne/BrakID", "1"}, {"Podmiot2/Adres/KodKraju", "DE"},
              {"Podmiot1/PrefiksPodatnika", "<none>"}, {"Fa/P_14_1", "23.00"}}},
        Sale{"SupplyToGermany", {"Baeckerei Mueller GmbH", "de 123456789", "Niemcy", false},
             {nullptr, "Mąka żytnia", "10", "2,50", "0"}, false, "DE|0", "DE|0|0", "", "25.00",
             {{"Podmiot1/PrefiksPodatnika", "PL"}, {"Podmiot2/DaneIdentyfikacyjne/KodUE", "DE"},
              {"Podmiot2/DaneIdentyfikacyjne/NrVatUE", "123456789"}, {"Podmiot2/Adres/KodKraju", "DE"},
              {"Fa/FaWiersz/P_12", "0 WDT"}, {"Fa/P_13_6_2", "25.00"}}},
        Sale{"SupplyToGreece", {"Elliniki AE", "EL123456789", "Grecja", false}, {nullptr, "Mąka", "10", "2,50", "0"},
             false, "GR|0", "GR|0|0", "", "25.00",
             {{"Podmiot1/PrefiksPodatnika", "PL"}, {"Podmiot2/DaneIdentyfikacyjne/KodUE", "EL"},
              {"Podmiot2/Adres/KodKraju", "GR"}, {"Fa/FaWiersz/P_12", "0 WDT"}}},
        Sale{"ItServiceToGermanFirm", {"Software GmbH", "DE987654321", "Niemcy", false},
             {nullptr, "Wdrożenie systemu", "1", "8000", "np II"}, false, "DE|0", "DE|0|0", "", "8000.00",
             {{"Podmiot1/PrefiksPodatnika", "PL"}, {"Fa/FaWiersz/P_12", "np II"}, {"Fa/P_13_9", "8000.00"},
              {"Fa/Adnotacje/P_18", "1"}}},
        Sale{"DomesticReverseCharge", {"Zlomex", "521-301-23-43", "Polska", false},
             {nullptr, "Złom stalowy", "2", "1250", "oo"}, false, "", "", "", "2500.00",
             {{"Podmiot2/DaneIdentyfikacyjne/NIP", "5213012343"}, {"Fa/FaWiersz/P_12", "oo"},
              {"Fa/P_13_10", "2500.00"}, {"Fa/Adnotacje/P_18", "1"}, {"Podmiot1/PrefiksPodatnika", "<none>"}}},
        Sale{"SplitPaymentAboveTheLimit", {"Elektro", "526-587-76-35", "Polska", false}, {"PROC", "", "1", "", ""},
             false, "", "", "1||", "15129.00",
             {{"Fa/FaWiersz/P_12_Zal_15", "1"}, {"Fa/Adnotacje/P_18A", "1"}, {"Fa/P_15", "15129.00"}}},
        Sale{"SplitPaymentBelowTheLimit", {"Instal", "526-587-76-35", "Polska", false}, {"KABL", "", "1", "", ""},
             false, "", "", "1||", "14760.00",
             {{"Fa/FaWiersz/P_12_Zal_15", "1"}, {"Fa/Adnotacje/P_18A", "2"}}},
        // 10 × 9.99 zł gross: 99.90 zł, its VAT 18.68.
        Sale{"GrossPrices", {"Papiernik", "123-456-32-18", "Polska", false},
             {nullptr, "Długopis", "10", "9,99", "23"}, true, "", "PL|0|1", "0|9.99|99.90", "99.90",
             {{"Fa/FaWiersz/P_9B", "9.99"}, {"Fa/FaWiersz/P_11A", "99.90"}, {"Fa/FaWiersz/P_9A", "<none>"},
              {"Fa/P_13_1", "81.22"}, {"Fa/P_14_1", "18.68"}, {"Fa/P_15", "99.90"}}}),
    [](const ::testing::TestParamInfo<Sale>& p) { return std::string(p.param.test); });

// The firm's own data: cash accounting on every invoice, and an account abroad written with
// its letters.
TEST_F(SalesWindows, CompanyDataReachEveryInvoice)
{
    // Replaces what SetUp typed, so the mark goes from off to on. The account's country letters
    // are typed in lower case on purpose.
    TypeCompany(true, "de89 3704 0044 0532 0130 00");
    EXPECT_EQ(fData.Value("SELECT cash_accounting FROM company_vat WHERE id=1"), "1");
    // The letters are stored as capitals and the spaces are kept. The document wants the same
    // number without spaces, which is checked on NrRB below.
    EXPECT_EQ(fData.Value("SELECT nr_konta FROM config WHERE id=1"), "DE89 3704 0044 0532 0130 00");
    // Used only to feed TypeClient and TypeInvoice, so its expected rows, total and elements stay
    // empty and are never compared.
    const Sale sale{"", {"Sklep Nowak", "526-587-76-35", "Polska", false}, {nullptr, "Kurs", "1", "100", "23"},
                    false, "", "", "", "", {}};
    TypeClient(sale.client);
    const std::string xml = Fa3(TypeInvoice(sale));
    EXPECT_EQ(ValidateFa3(xml), "");
    EXPECT_EQ(ElementAt(xml, "Fa/Adnotacje/P_16"), "1");
    EXPECT_EQ(ElementAt(xml, "Fa/Platnosc/RachunekBankowy/NrRB"), "DE89370400440532013000");

    // Turns the mark off after the invoice was saved.
    TypeCompany(false);
    EXPECT_EQ(fData.Value("SELECT cash_accounting FROM company_vat WHERE id=1"), "0");
    // The same invoice, exported again without being opened, now says "2" where it said "1". The
    // mark is thus read from the company data at export and not kept with the invoice.
    EXPECT_EQ(ElementAt(Fa3(std::stoll(fData.Value("SELECT max(id) FROM documents"))), "Fa/Adnotacje/P_16"), "2");
}

} // namespace
