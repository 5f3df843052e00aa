// A foreign buyer from the keyboard to KSeF: its VAT number typed in the client editor,
// an invoice written for it in the invoice editor, and that invoice's FA(3) document
// valid against the official schema with the buyer and its 0 % line as FA(3) wants them.
#include <gtest/gtest.h>

#include <ctime>

#include "EditorFixture.h"
#include "KsefTestSupport.h"
#include "clients/CClientView.h"
#include "clients/NewClientWindow.h"
#include "invoices/NewDocumentWindow.h"
#include "ksef/Fa3Export.h"
#include "platform/interface/BButton.h"
#include "platform/interface/BTextControl.h"
#include "store/dbSQL.h"

namespace {

const BRect kMainFrame(100, 50, 700, 550);

// On top of EditorFixture this needs a seller in config and a live CClientView, because
// NewClientWindow is built with the client list as its second argument. The base SetUp runs first,
// since fData has to be open before the UPDATE.
class ForeignBuyerTest : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        // An UPDATE without a matching row changes nothing and reports no error, so the row with
        // id=1 has to exist already.
        fData.Exec("UPDATE config SET firma='Hurtownia Łąka', ulica_nr='ul. Polna 3', kod='60-001', "
                   "miasto='Poznań', nip='779-000-00-08', m_wystawienia='Poznań' WHERE id=1");
        fClientHost = new BWindow(kMainFrame, "host", B_TITLED_WINDOW, 0);
        fClients = new CClientView(fClientHost->Bounds());
        fClientHost->AddChild(fClients);
        fClientHost->Show();
        kt::RunUntilIdle();
    }

    // Types a client into a new client editor and saves it.
    void TypeClient(const std::string& name, const std::string& nip, const std::string& town)
    {
        auto* editor = new NewClientWindow(kMainFrame, fClients, nullptr);
        editor->Show();
        kt::RunUntilIdle();
        const std::pair<NewClientWindow::Column, std::string> typed[] = {
            {NewClientWindow::kFirma, name},        {NewClientWindow::kSymbol, "OBCY"},
            {NewClientWindow::kNip, nip},           {NewClientWindow::kUlicaNr, "Hauptstraße 5"},
            {NewClientWindow::kMiasto, town},       {NewClientWindow::kKod, "10115"},
        };
        for (const auto& [column, text] : typed)
            kt::Type(editor->Field(column), text);
        kt::Click(kt::Find<BButton>(editor, "save"));
        kt::RunUntilIdle();
        // An editor still alive means that the save was refused, so the text of the last alert is
        // printed as the reason.
        ASSERT_FALSE(kt::IsLive(editor)) << fAlerts.Last().text;
    }

    BWindow* fClientHost = nullptr;
    CClientView* fClients = nullptr;
};

TEST_F(ForeignBuyerTest, AForeignNumberTypedInTheClientEditorGoesToKsefAsSuch)
{
    // One typed number decides all the other columns: the stored form, how the buyer is
    // identified, its country, and what the typed rate "0" becomes.
    struct Case {
        const char* name;
        const char* typed;
        const char* stored;
        const char* town;
        const char* identification; // Podmiot2/DaneIdentyfikacyjne, without its name
        const char* country;        // Podmiot2/Adres/KodKraju
        const char* zeroRate;       // P_12 of the 0 % line
        const char* zeroSum;        // where its net goes
    };
    // The German number is split into the prefix DE and 123456789, and its 0 % line is an intra-EU
    // supply. The Swiss one stays whole in NrID beside the country CH, taken from the prefix CHE,
    // and its line is an export.
    const Case cases[] = {
        {"Bäckerei Müller GmbH", "de 123456789", "DE 123456789", "Berlin",
         "<KodUE>DE</KodUE><NrVatUE>123456789</NrVatUE>", "DE", "0 WDT", "P_13_6_2"},
        {"Käserei Huber AG", "che-123.456.789 mwst", "CHE-123.456.789 MWST", "Zürich",
         "<KodKraju>CH</KodKraju><NrID>CHE-123.456.789 MWST</NrID>", "CH", "0 EX", "P_13_6_3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        TypeClient(c.name, c.typed, c.town);
        // Storing raises the letters to capitals and keeps spaces, dots and dashes: "de 123456789"
        // becomes "DE 123456789".
        EXPECT_EQ(fData.Value(std::string("SELECT nip FROM clients WHERE firma='") + c.name + "'"), c.stored);

        Open();
        Choose("fnabywca", c.name);
        // The price is typed with a decimal comma: 10 x 2,50 gives the net of 25.00 expected in
        // the zeroSum element.
        AddTyped("Mąka żytnia", "10", "2,50", "0", "10.61.21", "kg");
        ASSERT_EQ(Lines().size(), 1u);
        Press("save");
        ASSERT_FALSE(kt::IsLive(fEditor)) << fAlerts.Last().text;
        const std::string id =
            fData.Value(std::string("SELECT id FROM documents WHERE nabywca_nazwa='") + c.name + "'");

        dbSQL db(fData.Path(), dbSQL::kReadOnly);
        std::string xml, reason;
        ASSERT_TRUE(Fa3Export(db, Fa3Builder::Options::At(std::time(nullptr))).Build(std::stoll(id), &xml, &reason))
            << reason;
        EXPECT_EQ(ValidateFa3(xml), "");
        // With the indentation gone, neighbouring elements can be matched as one string, which
        // also proves their order: identification first, then Nazwa.
        const std::string flat = WithoutIndent(xml);
        EXPECT_NE(flat.find(std::string("<Podmiot2><DaneIdentyfikacyjne>") + c.identification + "<Nazwa>"),
                  std::string::npos)
            << xml;
        EXPECT_NE(flat.find(std::string("<Adres><KodKraju>") + c.country + "</KodKraju><AdresL1>Hauptstraße 5"),
                  std::string::npos)
            << xml;
        EXPECT_EQ(ElementText(xml, "P_12"), c.zeroRate);
        EXPECT_EQ(ElementText(xml, c.zeroSum), "25.00");
    }
}

} // namespace
