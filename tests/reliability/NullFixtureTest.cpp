// A data file with NULL in every column of every table (every column but the row keys):
// every list, editor, settings window and the invoice page open and draw, and show an
// empty text wherever the value is NULL.
#include <gtest/gtest.h>

#include <QPixmap>

#include <QWidget>
#include <algorithm>

#include "ProgramFixture.h"
#include "SqliteFile.h"
#include "app/CMainWindow.h"
#include "app/CommandCodes.h"
#include "app/ETab.h"
#include "clients/CClientView.h"
#include "invoices/CDocumentView.h"
#include "invoices/NewDocumentWindow.h"
#include "platform/columnlist/CLVListItem.h"
#include "platform/columnlist/ColumnListView.h"
#include "platform/interface/BTextControl.h"
#include "printing/PrintReviewWindow.h"
#include "printing/PrintWindow.h"
#include "products/CProductView.h"
#include "settings/CDictionaryWindow.h"
#include "store/DataFileMaker.h"

namespace
{

class NullFixtureTest : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        std::string error;
        ASSERT_TRUE(DataFileMaker::Create(Path(), &error)) << error;
        SqliteFile db(Path());
        db.Exec("UPDATE config SET firma=NULL, ulica_nr=NULL, kod=NULL, miasto=NULL, nip=NULL,"
                " imie=NULL, nazwisko=NULL, bank=NULL, nr_konta=NULL, nr_konta2=NULL,"
                " m_wystawienia=NULL, tel=NULL;"
                "INSERT INTO StawkiVat (id) VALUES (6);"
                "INSERT INTO JednostkiMiary (id) VALUES (7);"
                "INSERT INTO dni (id) VALUES (6);"
                "INSERT INTO clients (id) VALUES (1);"
                "INSERT INTO products (id) VALUES (1);"
                "INSERT INTO documents (id) VALUES (1);"
                "INSERT INTO documents_zamowienie (id) VALUES (1);"
                "INSERT INTO documents_zamowienie (id, id_document) VALUES (2, '1');");
        Start();
    }

    // Paints the whole window as the screen would.
    static void Paint(BWindow* window)
    {
        ASSERT_NE(window, nullptr);
        const QPixmap picture = window->Peer()->grab();
        EXPECT_FALSE(picture.isNull());
    }

    static std::vector<std::string> Row(const ColumnListView* list, int32 index)
    {
        std::vector<std::string> texts;
        const CLVListItem* row = list->ItemAt(index);
        for (int32 c = 0; row != nullptr && c < list->CountColumns(); c++)
            texts.push_back(row->ColumnText(c) ? row->ColumnText(c) : "<null>");
        return texts;
    }

    // Every text field of the window, in tree order, as "name=text".
    static std::vector<std::string> Fields(BWindow* window)
    {
        std::vector<std::string> fields;
        for (int32 i = 0; window != nullptr && i < window->CountChildren(); i++)
            Collect(window->ChildAt(i), &fields);
        return fields;
    }

    static void Collect(BView* view, std::vector<std::string>* fields)
    {
        if (auto* field = dynamic_cast<BTextControl*>(view))
            fields->push_back(std::string(field->Name()) + "=" + field->Text());
        for (int32 i = 0; i < view->CountChildren(); i++)
            Collect(view->ChildAt(i), fields);
    }

    // Selects the first row of the list and sends the main window the command.
    void OpenFirst(ColumnListView* list, uint32 command)
    {
        list->Select(0);
        kt::RunUntilIdle();
        fMain->PostMessage(command);
        kt::RunUntilIdle();
    }
};

using Texts = std::vector<std::string>;

TEST_F(NullFixtureTest, ListsDrawAndShowEmptyCellsWhereNull)
{
    EXPECT_EQ(fAlerts.Count(), 0u);
    for (int32 tab = 0; tab < 3; tab++) {
        fMain->TabView()->Select(tab);
        kt::RunUntilIdle();
        Paint(fMain);
    }
    // Number, value, issue date, due date, buyer, payment: all empty, no date made up.
    EXPECT_EQ(Row(fMain->DocumentView()->fList, 0), (Texts{"", "1", "", "", "", "", "", "", ""}));
    EXPECT_EQ(Row(fMain->ClientView()->fList, 0), (Texts{"", "1", "", "", "", ""}));
    // Price and rate are formats of their values: an absent price reads as 0.
    EXPECT_EQ(Row(fMain->ProductView()->fList, 0), (Texts{"", "1", "", "", "0.00 ", "%  ", ""}));
}

TEST_F(NullFixtureTest, EditorsAndSettingsWindowsOpenEmptyWhereNull)
{
    OpenFirst(fMain->DocumentView()->fList, kMsgEditDocument);
    OpenFirst(fMain->ClientView()->fList, kMsgEditClient);
    OpenFirst(fMain->ProductView()->fList, kMsgEditProduct);
    for (uint32 command : {kMsgCompanyData, kMsgVatRates, kMsgUnits}) {
        fMain->PostMessage(command);
        kt::RunUntilIdle();
    }
    EXPECT_EQ(fAlerts.Count(), 0u);
    ASSERT_EQ(kt::Windows().size(), 7u);
    for (BWindow* window : kt::Windows())
        Paint(window);

    const std::pair<const char*, Texts> windows[] = {
        {"newdocumentdraw",
         {"numer=", "seria=", "miejsce=", "DataW=", "DataS=", "dataT=", "nabywca=", "adres=",
          "nazwa_produktu=", "ilosc=", "netto=", "vat=", "pkwiu=", "jm=", "datazaplaty="}},
        {"newclientdraw",
         {"nazwa=", "=", "nip=", "ulica=", "miasto=", "kod=", "imie=", "nazwisko=", "telefon=",
          "telkom=", "email=", "www="}},
        // The gross price is computed from the (absent) net price; the margin always
        // carries its "%".
        {"newproductdraw",
         {"kod=", "nazwa=", "typ=", "typ=", "jm=", "netto=", "vat=", "brutto=0.00", "marza=%",
          "magazyn="}},
        {"preffirmadraw",
         {"nazwa=", "ulica=", "miasto=", "kod=", "nip=", "imie=", "nazwisko=", "tel=",
          "wystawienie=", "bank=", "n_konta=", "n_konta="}},
        {"stawkivatdraw", {"nazwa=", "stawka="}},
        {"jednostkidraw", {"nazwa=", "jednostka="}},
    };
    for (const auto& [view, fields] : windows)
        EXPECT_EQ(Fields(kt::WindowWithView(view)), fields) << view;

    // The line of the invoice: its texts empty, its gross computed, the rate's "%".
    auto* invoice = dynamic_cast<NewDocumentWindow*>(kt::WindowWithView("newdocumentdraw"));
    ASSERT_NE(invoice, nullptr);
    ASSERT_EQ(invoice->LineList()->CountItems(), 1);
    EXPECT_EQ(Row(invoice->LineList(), 0), (Texts{"", "2", "", "", "", "%", "0.00", "", "", "", ""}));
    const std::pair<const char*, Texts> dictionaries[] = {{"stawkivatdraw", {"", "6", "", ""}},
                                                          {"jednostkidraw", {"", "7", "", ""}}};
    for (const auto& [view, row] : dictionaries) {
        auto* window = dynamic_cast<CDictionaryWindow*>(kt::WindowWithView(view));
        ASSERT_NE(window, nullptr) << view;
        EXPECT_EQ(Row(window->List(), window->List()->CountItems() - 1), row) << view;
    }
}

TEST_F(NullFixtureTest, PrintChoiceAndInvoicePageDrawEmptyTextsWhereNull)
{
    OpenFirst(fMain->DocumentView()->fList, kMsgPrintDocument);
    BWindow* choice = kt::WindowWithView("pguidraw");
    ASSERT_NE(choice, nullptr);
    Paint(choice);

    auto* preview = new PrintReviewWindow(fMain->Frame(), 1, false, true);
    preview->Show();
    kt::RunUntilIdle();
    Paint(preview);
    const DrawRecorder page = kt::Record(kt::FindView(preview, "printview"));
    EXPECT_EQ(fAlerts.Count(), 0u);
    for (const std::string& text : page.Texts())
        EXPECT_EQ(text.find("(null)"), std::string::npos) << text;
    for (const char* text : {"FAKTURA VAT", "Sprzedawca:", "Nabywca:", "Do zapłaty:    0.00 zł",
                             "Słownie: ***zero , 00/100"})
        EXPECT_NE(page.FindString(text), nullptr) << text;
    // Seller, buyer and line name: drawn as empty texts, not left out of the layout.
    const Texts texts = page.Texts();
    EXPECT_GE(std::count(texts.begin(), texts.end(), std::string()), 8);
}

} // namespace
