// Corrections through the main window: "Koryguj dokument", "Wystaw korektę" of an invoice
// KSeF production holds, a correction opened from the list, the corrected invoice kept,
// and a final correction sent to the stand-in and shown in the list.
#include <gtest/gtest.h>

#include "KsefWindowsFixture.h"
#include "app/CMainWindow.h"
#include "app/CommandCodes.h"
#include "invoices/CDocumentView.h"
#include "invoices/CorrectionWindow.h"
#include "invoices/DocumentItem.h"
#include "invoices/NewDocumentWindow.h"
#include "platform/columnlist/CLVListItem.h"
#include "platform/columnlist/ColumnListView.h"
#include "platform/interface/BButton.h"
#include "platform/interface/BStringView.h"
#include "platform/interface/BTextControl.h"

namespace {

// Drives the real windows with clicks, typed text and posted messages, then checks the outcome in
// the list, the alerts and the test database. Correct opens a correction from the chosen row and
// Save fills it in; the tests then look at the row it leaves. The steps are asynchronous, so a
// click or message is followed by RunUntilIdle, or by WaitForSendingToEnd when something is sent,
// before the result is read. Invoices are put in the database before the main window opens.
const char kNumber[] = "7790000008-20260504-0100001AF629-AF";

class CorrectionWindowsTest : public KsefWindowsFixture
{
protected:
    // Found by the view it contains; null when no such window is open, which the tests use to tell
    // whether one appeared.
    CorrectionWindow* OpenCorrection() const
    {
        return dynamic_cast<CorrectionWindow*>(kt::WindowWithView("korektadraw"));
    }

    CorrectionWindow* Correct(int id)
    {
        SelectInvoice(id);
        kt::Click(fMain->DocumentView()->fCorrectButton);
        kt::RunUntilIdle();
        return OpenCorrection();
    }

    // Types the reason, sets the flour (the first line) to `quantity` and saves.
    void Save(CorrectionWindow* window, const char* quantity)
    {
        // The order matters: invoking the selected line brings it into the entry fields, "add"
        // puts the changed line back, and "save" stores the correction. Save checks nothing
        // itself, so callers test that the window has closed.
        BTextControl* reason = kt::Find<BTextControl>(window, "przyczyna");
        kt::Type(reason, "Zwrot mąki");
        window->LineList()->Select(0);
        kt::RunUntilIdle();
        window->LineList()->Invoke();
        kt::RunUntilIdle();
        BTextControl* field = kt::Find<BTextControl>(window, "ilosc");
        // The field already holds the line's quantity, so it is emptied before the new one is
        // typed.
        kt::ClearText(field);
        kt::Type(field, quantity);
        // The line entry takes no line without its PKWiU; the test invoice has none.
        kt::Type(kt::Find<BTextControl>(window, "pkwiu"), "10.61.21");
        kt::Click(kt::Find<BButton>(window, "add"));
        kt::RunUntilIdle();
        kt::Click(kt::Find<BButton>(window, "save"));
        kt::RunUntilIdle();
    }

    std::string Row(int32 index, int32 column) const
    {
        const CLVListItem* item = fMain->DocumentView()->fList->ItemAt(index);
        return item ? item->ColumnText(column) : "<none>";
    }
};

TEST_F(CorrectionWindowsTest, AnyInvoiceIsCorrectedFromTheListOneWindowAtATime)
{
    fData.AddInvoice(1);
    OpenMainWindow();
    EXPECT_FALSE(fMain->DocumentView()->fCorrectButton->IsEnabled()) << "no row chosen";
    CorrectionWindow* window = Correct(1);
    ASSERT_NE(window, nullptr);
    EXPECT_STREQ(kt::Find<BStringView>(window, "korygowana")->Text(),
                 "Faktura korygowana: 1/2026 z dnia 2026-05-04 · poza KSeF");
    // Asked again, the open one stays the only one.
    kt::Click(fMain->DocumentView()->fCorrectButton);
    kt::RunUntilIdle();
    // Counts the windows that hold the correction view, since finding one would not show that a
    // second had opened.
    int open = 0;
    for (BWindow* each : kt::Windows())
        open += each->FindView("korektadraw") != nullptr ? 1 : 0;
    EXPECT_EQ(open, 1);
    Save(window, "8");
    // A window still open means that saving was refused, so the last alert is printed as the
    // likely reason.
    ASSERT_FALSE(kt::IsLive(window)) << (fAlerts.Count() ? fAlerts.Last().text : "");
    // The year comes from the database's own clock in local time, so the expected number, such as
    // 0001/KOR/2026, does not go stale.
    EXPECT_EQ(Row(1, 2), "0001/KOR/" + fData.Value("SELECT strftime('%Y', 'now', 'localtime')"));
    // The list shows the change the correction makes, a negative amount, and not the new total of
    // the invoice.
    EXPECT_EQ(Row(1, 4), "-6.15zł");

    // "Edytuj dokument" on the correction opens it in its own window.
    fMain->DocumentView()->fList->Select(1);
    kt::RunUntilIdle();
    fMain->PostMessage(kMsgEditDocument);
    kt::RunUntilIdle();
    window = OpenCorrection();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->CorrectedId(), 1);
    // The ordinary editor must not open for a correction, neither instead of its window nor beside
    // it.
    EXPECT_EQ(kt::WindowWithView("newdocumentdraw"), nullptr);
    kt::CloseWindow(window);
    kt::RunUntilIdle();

    // Its page is a correction's: the print choice opens for it.
    fAlerts.Clear();
    fMain->DocumentView()->fList->Select(1);
    kt::RunUntilIdle();
    kt::Click(fMain->DocumentView()->fPrintButton);
    kt::RunUntilIdle();
    EXPECT_EQ(fAlerts.Count(), 0u);
    BWindow* choice = kt::FindWindow("Drukuj...");
    ASSERT_NE(choice, nullptr);
    kt::CloseWindow(choice);
    kt::RunUntilIdle();
    // One whose figures FA(3) cannot compute is not printed as an invoice: refused, saying why.
    ASSERT_TRUE(fData.Sql("UPDATE documents_zamowienie SET vat='12' WHERE id_document=(SELECT max(id) FROM documents)"));
    kt::Click(fMain->DocumentView()->fPrintButton);
    kt::RunUntilIdle();
    ASSERT_EQ(fAlerts.Count(), 1u);
    // rfind with position 0 matches only at the start, so 0 means that the alert begins with this
    // text.
    EXPECT_EQ(fAlerts.Last().text.rfind("Nie można wydrukować tej faktury korygującej: ", 0), 0u) << fAlerts.Last().text;
    EXPECT_NE(fAlerts.Last().text.find("\"12\""), std::string::npos) << fAlerts.Last().text;
    EXPECT_EQ(kt::FindWindow("Drukuj..."), nullptr);

    // The corrected invoice is refused before the delete question, naming the correction.
    fAlerts.Clear();
    SelectInvoice(1);
    kt::Click(fMain->DocumentView()->fDeleteButton);
    kt::RunUntilIdle();
    ASSERT_EQ(fAlerts.Count(), 1u);
    // A single button marks a notice; a question would offer a choice.
    EXPECT_EQ(fAlerts.Last().buttons.size(), 1u);
    EXPECT_NE(fAlerts.Last().text.find("Do tej faktury wystawiono korektę 0001/KOR/"),
              std::string::npos)
        << fAlerts.Last().text;
    // Both the invoice and its correction must still be there.
    EXPECT_EQ(fData.Value("SELECT count(*) FROM documents"), "2");
}

TEST_F(CorrectionWindowsTest, AFinalInvoiceIsCorrectedFromItsReadOnlyEditor)
{
    fData.AddInvoice(1);
    ASSERT_TRUE(fData.Sql(
        std::string("INSERT INTO ksef_invoices (document_id, environment, status, ksef_number) "
                    "VALUES (1, 'prod', 'accepted', '") +
        kNumber + "')"));
    SetEnvironment("prod");
    OpenMainWindow();
    SelectInvoice(1);
    fMain->PostMessage(kMsgEditDocument);
    kt::RunUntilIdle();
    auto* editor = dynamic_cast<NewDocumentWindow*>(kt::WindowWithView("newdocumentdraw"));
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->IsReadOnly());
    kt::Click(kt::Find<BButton>(editor, "correct"));
    kt::RunUntilIdle();
    // The read-only editor gives way to the correction window, so the two are not open together.
    EXPECT_FALSE(kt::IsLive(editor));
    CorrectionWindow* window = OpenCorrection();
    ASSERT_NE(window, nullptr);
    EXPECT_STREQ(
        kt::Find<BStringView>(window, "korygowana")->Text(),
        (std::string("Faktura korygowana: 1/2026 z dnia 2026-05-04 · numer KSeF ") + kNumber)
            .c_str());
    EXPECT_FALSE(window->IsReadOnly()) << "the correction itself is not final yet";
}

TEST_F(CorrectionWindowsTest, ACorrectionOfAnAcceptedInvoiceIsSentAndItsNumberListed)
{
    StartStandIn();
    KeepToken();
    fData.AddInvoice(1);
    OpenMainWindow();
    SelectInvoice(1);
    fMain->PostMessage(kMsgSendDocument);
    ASSERT_NE(WaitForSendingToEnd(), nullptr);
    // Register gives the status and the KSeF number joined by a bar. "accepted|" is 9 characters
    // long, so substr(0, 9) tests the status and substr(9) is the number.
    ASSERT_EQ(Register(1).substr(0, 9), "accepted|");
    CorrectionWindow* window = Correct(1);
    ASSERT_NE(window, nullptr);
    Save(window, "8");
    ASSERT_FALSE(kt::IsLive(window));
    // The correction has the highest id, being the newest document. It is taken here to look up
    // its own record after sending.
    const int id = std::stoi(fData.Value("SELECT max(id) FROM documents"));
    // The invoice is already accepted, so the correction is what remains to be sent.
    fMain->PostMessage(kMsgKsefSendUnsent);
    ASSERT_NE(WaitForSendingToEnd(), nullptr);
    const std::string record = Register(id);
    ASSERT_EQ(record.substr(0, 9), "accepted|") << record;
    EXPECT_EQ(Row(1, DocumentItem::kKsefColumn), record.substr(9)) << "the list shows its KSeF number";
    // The XML kept for the correction must name the number that the first sending gave the
    // invoice, which ties the two documents together.
    EXPECT_NE(fData.Value("SELECT xml FROM ksef_invoices WHERE document_id=" + std::to_string(id))
                  .find("<NrKSeFFaKorygowanej>" + Register(1).substr(9) + "</NrKSeFFaKorygowanej>"),
              std::string::npos);
}

} // namespace
