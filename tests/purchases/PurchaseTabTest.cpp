// The "Zakupy" tab: the received invoices of the environment the firm works in, newest
// first, sorted as the other lists; the view of one invoice (a VAT invoice, a correction,
// one in euro, a file that is not FA(3)); "Zapisz XML..." writing the exact file.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/CMainWindow.h"
#include "app/ETab.h"
#include "ksef/Fa3Reader.h"
#include "platform/columnlist/CLVColumn.h"
#include "platform/columnlist/ColumnListView.h"
#include "platform/interface/BButton.h"
#include "platform/storage/BFilePanel.h"
#include "invoices/CWysylkaKsef.h"
#include "purchases/CFakturaZakupu.h"
#include "purchases/CPierwszePobranie.h"
#include "purchases/CPurchaseView.h"
#include "store/ReceivedRegister.h"
#include "store/dbSQL.h"
#include "tests/support/DataSandbox.h"
#include "tests/support/CutTexts.h"
#include "tests/support/TestSupport.h"

namespace {

std::string Fixture(const std::string& name)
{
    std::ifstream in(std::string(KOLVEX_SOURCE_DIR) + "/tests/ksef/received/" + name, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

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
    invoice.acceptedAt = std::string(issued) + "T10:00:00.000+00:00";
    invoice.net = "100.00";
    invoice.vat = "23.00";
    invoice.gross = gross;
    invoice.currency = currency;
    invoice.xml = "<x/>";
    invoice.xmlSha256 = "hash";
    invoice.fetchedAt = "2026-06-01T00:00:00Z";
    return invoice;
}

// A received invoice made of a fixture file, as the fetch stores it.
ReceivedInvoice FromFile(const std::string& name, const std::string& ksefNumber)
{
    ReceivedInvoice invoice = Row("X", "", "2026-05-04", "0.00");
    invoice.ksefNumber = ksefNumber;
    invoice.xml = Fixture(name);
    Fa3Document document;
    if (Fa3Reader::Read(invoice.xml, &document, &invoice.problem)) {
        invoice.invoiceNumber = document.number;
        invoice.sellerName = document.seller.name;
    }
    return invoice;
}

class PurchaseTabTest : public kt::GuiTest {
protected:
    void Store(const std::vector<ReceivedInvoice>& invoices)
    {
        dbSQL db(fData.Path(), dbSQL::kReadWrite);
        std::vector<bool> added;
        std::string error;
        ASSERT_TRUE(ReceivedRegister(db).Store(invoices, &added, &error)) << error;
    }
    CPurchaseView* Open()
    {
        fMain = new CMainWindow();
        fMain->Show();
        kt::RunUntilIdle();
        fMain->TabView()->Select(3);
        kt::RunUntilIdle();
        return fMain->PurchaseView();
    }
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
    void Select(const std::string& number)
    {
        ColumnListView* list = fMain->PurchaseView()->fList;
        for (int32 i = 0; i < list->CountItems(); i++)
            if (number == list->ItemAt(i)->ColumnText(2)) {
                list->Select(i);
                kt::RunUntilIdle();
                return;
            }
        ADD_FAILURE() << "no row " << number;
    }
    CFakturaZakupu* ShowSelected()
    {
        kt::Click(fMain->PurchaseView()->fShowButton);
        kt::RunUntilIdle();
        return dynamic_cast<CFakturaZakupu*>(kt::WindowWithView("fakturazakupudraw"));
    }

    DataSandbox fData;
    kt::AlertResponder fAlerts;
    CMainWindow* fMain = nullptr;
};

TEST_F(PurchaseTabTest, TheReceivedInvoicesNewestFirstInTheirColumns)
{
    ReceivedInvoice marked = Row("C", "Zakład Ćwik", "2026-04-10", "9.99");
    marked.problem = "plik nie jest poprawnym XML";
    ReceivedInvoice later = Row("E", "Apteka", "2026-05-04", "50.00");
    later.acceptedAt = "2026-05-04T12:00:00.000+00:00";
    ReceivedInvoice production = Row("D", "Prod", "2026-06-01", "1.00");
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
    EXPECT_EQ(RowTexts(list, 1), (std::vector<std::string>{"FV/B", "Lubelska Spółka", "5265877635", "2026-05-04",
                                                          "100.00 EUR", "23.00 EUR", "123.00 EUR", "VAT",
                                                          "5265877635-20260504-B-00"}));
    EXPECT_EQ(RowTexts(list, 2)[7], "BŁĄD") << "a file that is not FA(3) is marked";
    EXPECT_TRUE(list->ItemAt(0)->ColumnRightJustified(8));

    // Amounts by number, texts in Polish order (L before Ł).
    list->SetSortKey(8);
    list->SortItems();
    EXPECT_EQ(Column(list, 2), (std::vector<std::string>{"FV/C", "FV/E", "FV/B", "FV/A"}));
    list->SetSortKey(3);
    list->SortItems();
    EXPECT_EQ(Column(list, 3),
              (std::vector<std::string>{"Apteka", "Lubelska Spółka", "Łódzka Hurtownia", "Zakład Ćwik"}));
}

TEST_F(PurchaseTabTest, TheRowButtonsFollowTheSelection)
{
    Store({Row("A", "Apteka", "2026-03-01", "1.00")});
    CPurchaseView* view = Open();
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

struct Shown {
    const char* file;
    std::string title;
    std::vector<std::string> facts; // "label: text", each among the window's rows
};

TEST_F(PurchaseTabTest, TheViewSaysWhatTheFileSays)
{
    const std::string broken = Fixture("vat.xml").substr(0, 900);
    ReceivedInvoice bad = Row("ZLY", "Młyn Kłos S.A.", "2026-05-20", "516.38");
    bad.xml = broken;
    bad.problem = "plik nie jest poprawnym XML (wiersz 28: Premature end of data)";
    Store({FromFile("vat.xml", "5265877842-20260426-030E88C27C33-E7"),
           FromFile("kor.xml", "5265877635-20260524-6320B1C0B31A-E8"),
           FromFile("eur.xml", "5265877776-20260719-E554EE790838-76"), bad});
    Open();
    const Shown cases[] = {
        {"FV/2026/0004",
         "Faktura zakupu FV/2026/0004",
         {"Rodzaj: Faktura VAT", "Numer KSeF: 5265877842-20260426-030E88C27C33-E7",
          "Data wystawienia: 2026-04-26", "Sprzedawca: Transport & Logistyka <Ślązak>",
          "Sprzedawca: numer: NIP 5265877842", "Sprzedawca: adres: ul. Portowa 1, 40-003 Katowice",
          "Nabywca: Hurtownia Łąka", "Nabywca: numer: NIP 7790000008", "Waluta: PLN",
          "Pozycja 1: Papier ksero A4 – ryza: 13 szt. × 20.02 netto; netto 260.26, VAT 23% 59.86, brutto 320.12",
          "Pozycja 3: Książka „Księgowość”: 1 szt. × 45.00 netto; netto 45.00, VAT 5% 2.25, brutto 47.25",
          "Stawka 23%: netto 260.26, VAT 59.86, brutto 320.12", "Stawka 8%: netto 87.25, VAT 6.98, brutto 94.23",
          "Należność ogółem: 461.60 PLN", "Forma płatności: przelew", "Termin płatności: 2026-05-10",
          "Rachunek: 61109010140000071219812874, Bank Śląski", "Adnotacje: brak"}},
        {"KOR/2026/0005",
         "Faktura zakupu KOR/2026/0005",
         {"Rodzaj: Faktura korygująca", "Korygowana faktura: FV/2026/0004 z dnia 2026-04-26",
          "Numer KSeF korygowanej: 5265877842-20260426-030E88C27C33-E7", "Przyczyna korekty: Zwrot części towaru",
          "Skutek korekty: w dacie faktury korygującej",
          "Pozycja 1 (przed korektą): Papier ksero A4 – ryza: 15 szt. × 20.03 netto; netto 300.45, VAT 23% 69.10, "
          "brutto 369.55",
          "Pozycja 3 (po korekcie): Papier ksero A4 – ryza: 14 szt. × 20.03 netto; netto 280.42, VAT 23% 64.50, "
          "brutto 344.92",
          "Stawka 23%: netto -20.03, VAT -4.61, brutto -24.64", "Należność ogółem: -28.41 PLN"}},
        {"FV/2026/0007",
         "Faktura zakupu FV/2026/0007",
         {"Waluta: EUR, kurs 4.2500",
          "Pozycja 1: Papier ksero A4 – ryza: 16 szt. × 20.05 netto; netto 320.80, VAT 23% 73.78, brutto 394.58; "
          "kurs 4.2500",
          "Stawka 23%: netto 320.80, VAT 73.78, brutto 394.58, VAT w złotych 313.56", "Należność ogółem: 536.06 EUR"}},
        {"FV/ZLY",
         "Faktura zakupu FV/ZLY",
         {"Uwaga: Plik nie jest poprawną fakturą FA(3): plik nie jest poprawnym XML (wiersz 28: Premature end of "
          "data). Zapisano go w całości (Zapisz XML...); poniżej dane z wykazu KSeF.",
          "Numer: FV/ZLY", "Sprzedawca: Młyn Kłos S.A.", "Kwoty według KSeF: netto 100.00, VAT 23.00, brutto 516.38 PLN"}},
    };
    for (const Shown& shown : cases) {
        SCOPED_TRACE(shown.file);
        Select(shown.file);
        CFakturaZakupu* window = ShowSelected();
        ASSERT_NE(window, nullptr);
        EXPECT_STREQ(window->Title(), shown.title.c_str());
        std::vector<std::string> rows;
        for (int32 i = 0; i < window->Facts()->CountItems(); i++)
            rows.push_back(std::string(window->Facts()->ItemAt(i)->ColumnText(1)) + ": " +
                           window->Facts()->ItemAt(i)->ColumnText(2));
        for (const std::string& fact : shown.facts)
            EXPECT_NE(std::find(rows.begin(), rows.end(), fact), rows.end()) << fact;
        // A row chosen shows its whole text below the list.
        window->Facts()->Select(0);
        kt::RunUntilIdle();
        EXPECT_EQ(window->Detail(), rows[0]);
        kt::CloseWindow(window);
        kt::RunUntilIdle();
    }
}

TEST_F(PurchaseTabTest, SaveXmlWritesTheExactFileWhereTheUserChose)
{
    ReceivedInvoice bad = Row("ZLY", "Młyn", "2026-05-20", "1.00");
    bad.xml = std::string("<Faktura>\0\xC5 niedokończona", 24);
    bad.problem = "plik nie jest poprawnym XML";
    Store({FromFile("eur.xml", "5265877776-20260719-E554EE790838-76"), bad});
    Open();
    std::vector<BFilePanel::Shown> asked;
    std::string answer = fData.Path() + "-faktura.xml";
    BFilePanel::SetResponder([&](const BFilePanel::Shown& shown) {
        asked.push_back(shown);
        return answer;
    });
    Select("FV/2026/0007");
    kt::Click(fMain->PurchaseView()->fXmlButton);
    kt::RunUntilIdle();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].name, "5265877776-20260719-E554EE790838-76.xml") << "the KSeF number proposed";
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
    EXPECT_EQ(fAlerts.Count(), 0u);
    // A folder that cannot take the file: said, nothing left behind.
    answer = "/nonexistent-folder/faktura.xml";
    kt::Click(fMain->PurchaseView()->fXmlButton);
    kt::RunUntilIdle();
    ASSERT_EQ(fAlerts.Count(), 1u);
    EXPECT_EQ(fAlerts.Last().text.rfind("Nie zapisano pliku /nonexistent-folder/faktura.xml: ", 0), 0u)
        << fAlerts.Last().text;
    BFilePanel::SetResponder(nullptr);
}

TEST_F(PurchaseTabTest, NoTextIsCutOffInTheWindowsOfReceivedInvoices)
{
    ReceivedInvoice correction = FromFile("kor.xml", "5265877635-20260524-6320B1C0B31A-E8");
    Store({correction});
    Open();
    const BRect frame = fMain->Frame();
    std::vector<BWindow*> windows = {
        new CPierwszePobranie(frame, fMain, "środowisko produkcyjne (PRD), NIP 7790000008"),
        new CWysylkaKsef(frame, "prod", KsefRunKind{"Pobieranie z KSeF", "pobieranieksefdraw", 'zpfa'}, fMain),
        new CFakturaZakupu(frame, *fMain->PurchaseView()->fDbSQL,
                           std::atoll(fData.Value("SELECT id FROM ksef_received").c_str())),
    };
    for (BWindow* window : windows) {
        SCOPED_TRACE(window->Title());
        window->Show();
        kt::RunUntilIdle();
        EXPECT_EQ(CutTexts(window), std::vector<std::string>());
        kt::CloseWindow(window);
        kt::RunUntilIdle();
    }
}

} // namespace
