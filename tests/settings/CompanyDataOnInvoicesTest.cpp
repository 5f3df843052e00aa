// The company data saved in its window is what the invoices use: the seller block, the
// bank and account of the printed page, and the place of issue of a new invoice.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/DataSandbox.h"
#include "invoices/CDocumentView.h"
#include "invoices/NewDocumentWindow.h"
#include "platform/interface/BButton.h"
#include "platform/interface/BTextControl.h"
#include "printing/PrintReviewView.h"
#include "settings/PreferencesFirma.h"
#include "store/DateRules.h"
#include "tests/support/TestSupport.h"

namespace {

using P = PreferencesFirma;

const BRect kMainFrame(10, 30, 750, 580);

// Company data is typed and saved through the real window, then looked for in two places that read
// it on their own: the recorded drawing of an invoice page and a freshly opened invoice editor.
class CompanyDataOnInvoicesTest : public kt::GuiTest {
protected:
    // gtest calls this even when an ASSERT ends the body early, so the fixed date is replaced in
    // that case too.
    void TearDown() override
    {
        kt::GuiTest::TearDown();
        SetTodayForTests("");
    }

    // Returns void because gtest's ASSERT macros need it; a failed ASSERT leaves only this helper,
    // not the test that called it.
    void SaveCompanyData()
    {
        auto* window = new P();
        window->Show(kMainFrame);
        kt::RunUntilIdle();
        // The save checks the tax number: 775-000-12 weighted by 6,5,7,2,3,4,5,6,7 sums to 150,
        // and 150 mod 11 is 7, the last digit. Each account has 10 digits, the fewest accepted.
        const std::pair<P::Value, const char*> typed[] = {
            {P::kFirma, "Pracownia Łęcka O'Neill"}, {P::kUlicaNr, "ul. Źródlana 12"},
            {P::kKod, "99-100"},                    {P::kMiasto, "Łęczyca"},
            {P::kNip, "775-000-12-37"},             {P::kBank, "Bank Spółdzielczy"},
            {P::kNrKonta, "12 3456 7890"},          {P::kNrKonta2, "98 7654 3210"},
            {P::kMWystawienia, "Żychlin"},
        };
        for (const auto& [value, text] : typed)
            kt::Type(window->Field(value), text);
        kt::Click(kt::Find<BButton>(window, "save"));
        kt::RunUntilIdle();
        // A refused save leaves the window open, so closing is the sign of success. The pointer
        // may dangle by now and is only passed to IsLive.
        ASSERT_FALSE(kt::IsLive(window)) << "saved and closed";
    }

    DataSandbox fData;
    kt::AlertResponder fAlerts;
};

TEST_F(CompanyDataOnInvoicesTest, SavedCompanyDataIsPrintedAndProposedAsPlaceOfIssue)
{
    SaveCompanyData();

    // A stored bank-transfer invoice with a 14-day term, drawn as the printed page.
    fData.Exec("INSERT INTO documents (id, numer, suma_brutto, data_wystawienia, "
               "data_sprzedazy, miejsce_wystawienia, forma_platnosci, nabywca_nazwa, termin) "
               "VALUES (1, '0001/2024', '123.00', '2024-01-25', '2024-01-25', 'Żychlin', '1', "
               "'Nabywca', '2')");
    // The line belongs to document 1 through id_document, and 100.00 net plus 23% gives the 123.00
    // gross stored there.
    fData.Exec("INSERT INTO documents_zamowienie (id_document, nazwa, ilosc, jm, suma_netto, "
               "vat, netto) VALUES ('1', 'Usługa', '1', 'usł.', '100.00', '23', '100.00')");
    PrintReviewView page(BRect(0, 0, 616, 580), 1, true);
    const DrawRecorder drawn = kt::Record(&page);
    // Postcode and town share one line, and the seller lines are 15 apart. The due date is
    // 2024-01-25 plus 14 days: 25 + 14 - 31 = 8 February.
    const struct {
        const char* text;
        BPoint at;
    } expected[] = {
        {"Pracownia Łęcka O'Neill", BPoint(30, 85)},
        {"ul. Źródlana 12", BPoint(30, 100)},
        {"99-100 Łęczyca", BPoint(30, 115)},
        {"775-000-12-37", BPoint(60, 130)},
        {"Termin płatności: 2024-02-08,  Bank: Bank Spółdzielczy", BPoint(25, 155)},
        {"Numer konta: 12 3456 7890", BPoint(25, 170)},
    };
    for (const auto& e : expected) {
        // A null result means the text was not drawn as one whole string, so it must stop the test
        // before the position is read.
        const DrawCall* call = drawn.FindString(e.text);
        ASSERT_NE(call, nullptr) << e.text;
        EXPECT_EQ(call->a, e.at) << e.text;
    }

    // The next new invoice proposes the saved place of issue.
    SetTodayForTests("2024-01-26");
    auto* host = new BWindow(kMainFrame, "Kolvex - fakturowanie", B_TITLED_WINDOW, 0);
    auto* invoices = new CDocumentView(host->Bounds());
    host->AddChild(invoices);
    host->Show();
    auto* editor = new NewDocumentWindow(host->Frame(), invoices, nullptr);
    editor->Show();
    kt::RunUntilIdle();
    auto* place = kt::Find<BTextControl>(editor, "miejsce");
    ASSERT_NE(place, nullptr);
    // The saved town is Łęczyca, so an editor that took the town instead of the place of issue
    // would fail here.
    EXPECT_EQ(kt::Text(place), "Żychlin");
    EXPECT_EQ(fAlerts.Count(), 0u);
}

} // namespace
