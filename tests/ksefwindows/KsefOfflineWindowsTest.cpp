// Invoicing offline from the windows: "Wystaw offline..." with its modes and deadlines,
// the list's KSeF column and the status line's warnings, the frozen invoice read-only, and
// a technical correction from its refusal to its acceptance.
#include <gtest/gtest.h>

#include "KsefWindowsFixture.h"
#include "TestCertificates.h"
#include "app/CMainWindow.h"
#include "invoices/CDocumentView.h"
#include "invoices/CWystawOffline.h"
#include "invoices/DocumentItem.h"
#include "invoices/NewDocumentWindow.h"
#include "ksef/KsefOfflineIssue.h"
#include "ksef/cert/KsefCertificateStore.h"
#include "platform/columnlist/ColumnListView.h"
#include "platform/interface/BMenu.h"
#include "platform/interface/BMenuField.h"
#include "platform/interface/BMenuItem.h"
#include "platform/interface/BStringView.h"
#include "platform/interface/BTextControl.h"
#include "settings/CUstawieniaKsef.h"
#include "store/DateRules.h"
#include "store/dbSQL.h"

namespace {

// Issues invoices offline through the windows and follows them in the ksef_offline table, the
// list's KSeF column, the status line and the editor. A test first stores an Offline certificate
// with HoldOffline, because freezing an invoice needs one, then adds the invoice and opens the
// main window. Two tests freeze through the window that OpenIssue returns; the last freezes
// straight through the store, so that the invoice is already waiting when the program starts. The
// simulated date is shared by the whole process and is cleared after each test.
class KsefOfflineWindowsTest : public KsefWindowsFixture {
protected:
    void TearDown() override
    {
        // Done here and not at the end of a test, so that a failed ASSERT cannot leave a date from
        // 2026 in force for the next one.
        SetTodayForTests("");
        KsefWindowsFixture::TearDown();
    }
    // The firm's Offline certificate held, its password kept for the run.
    void HoldOffline()
    {
        TestCertificates::Recipe recipe;
        // The kind written into the certificate has to agree with the kOffline asked for in the
        // import below.
        recipe.type = "Offline";
        const TestCertificates::Made made = fCertificates.Make("offline", recipe);
        KsefCredentialFiles files;
        files.certificatePath = made.crt;
        files.keyPath = made.key;
        // A connection of its own, closed when the helper returns and so before the tests open the
        // main window.
        dbSQL db(fData.Path(), dbSQL::kReadWrite);
        KsefHeldCertificate held;
        std::string error;
        // A failed ASSERT leaves only this helper; the calling test goes on and fails at a later
        // step.
        ASSERT_TRUE(KsefCertificateStore(db).Import(files, TestCertificates::kPassword, KsefCertificateType::kOffline,
                                                    &held, &error))
            << error;
    }
    // The menu item works on the selected invoice, hence the selection first. Gives null if the
    // window did not open, which callers check.
    CWystawOffline* OpenIssue(int id)
    {
        SelectInvoice(id);
        Choose("Wystaw offline...");
        return dynamic_cast<CWystawOffline*>(kt::WindowWithView("wystawofflinedraw"));
    }
    std::string KsefCell(int id) const
    {
        ColumnListView* list = fMain->DocumentView()->fList;
        for (int32 i = 0; i < list->CountItems(); i++)
            if (std::to_string(id) == list->ItemAt(i)->ColumnText(1))
                return list->ItemAt(i)->ColumnText(DocumentItem::kKsefColumn);
        return "<none>";
    }
    std::string StatusLine() const { return fMain->StatusLine()->Text(); }

    TestCertificates fCertificates;
};

TEST_F(KsefOfflineWindowsTest, AnEmergencyNeedsItsEndAndCountsSevenBusinessDaysFromIt)
{
    HoldOffline();
    fData.AddInvoice(1);
    OpenMainWindow();
    CWystawOffline* window = OpenIssue(1);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Mode(), 0) << "offline24 first";
    EXPECT_FALSE(kt::IsEnabled(window->EndField())) << "offline24 runs from the issue date";
    // The menu's positions match the mode numbers: 0 is offline24, 2 is the emergency mode stored
    // as "awaryjny".
    kt::Choose(window->ModeField()->Menu()->ItemAt(2));
    kt::RunUntilIdle();
    EXPECT_EQ(window->Mode(), 2);
    EXPECT_TRUE(kt::IsEnabled(window->EndField()));
    // Emptied on purpose: this mode counts from the end of the emergency, so issuing without that
    // date must be refused and store nothing.
    window->EndField()->SetText("");
    window->PostMessage(kMsgOfflineIssue);
    kt::RunUntilIdle();
    EXPECT_NE(std::string(window->Problem()).find("podaj datę końca"), std::string::npos) << window->Problem();
    EXPECT_EQ(fData.Value("SELECT count(*) FROM ksef_offline"), "0");
    window->EndField()->SetText("2026-05-06");
    window->PostMessage(kMsgOfflineIssue);
    kt::RunUntilIdle();
    EXPECT_EQ(kt::WindowWithView("wystawofflinedraw"), nullptr);
    // 2026-05-06 is a Wednesday and counting starts on the day after: the 7th and 8th, then, past
    // the weekend, the 11th to the 15th make seven business days.
    EXPECT_EQ(fData.Value("SELECT mode || '|' || ends_on || '|' || deadline FROM ksef_offline"),
              "awaryjny|2026-05-06|2026-05-15");
    EXPECT_EQ(KsefCell(1), "offline — wyślij do 2026-05-15");

    // Frozen: the editor opens it read-only and says why.
    fMain->PostMessage(kMsgEditDocument);
    kt::RunUntilIdle();
    auto* editor = dynamic_cast<NewDocumentWindow*>(kt::WindowWithView("newdocumentdraw"));
    ASSERT_NE(editor, nullptr);
    // The invoice has not been sent yet; being frozen is enough to lock the editor.
    EXPECT_TRUE(editor->IsReadOnly());
    EXPECT_NE(editor->KsefNote().find("wystawiona offline (awaryjny"), std::string::npos) << editor->KsefNote();
}

// The status line counts what waits and warns on the deadline day, and after it in red.
TEST_F(KsefOfflineWindowsTest, TheStatusLineWarnsOnTheDeadlineAndAfterIt)
{
    HoldOffline();
    fData.AddInvoice(1);
    OpenMainWindow();
    CWystawOffline* window = OpenIssue(1);
    ASSERT_NE(window, nullptr);
    // The mode is left at offline24, so no end date is needed.
    window->PostMessage(kMsgOfflineIssue);
    kt::RunUntilIdle();
    ASSERT_EQ(fData.Value("SELECT deadline FROM ksef_offline"), "2026-05-05");
    // The day before the deadline, the day itself and the day after. The wording changes on the
    // day itself, but the colour only once the day has passed.
    const struct {
        const char* today;
        const char* said;
        bool red;
    } cases[] = {
        {"2026-05-04", "Faktury offline do wysłania: 1, najbliższy termin 2026-05-05", false},
        {"2026-05-05", "Faktury offline do wysłania: 1 — dziś (2026-05-05) mija termin wysłania", false},
        {"2026-05-06", "Faktury offline do wysłania: 1 — termin minął 2026-05-05: wyślij je do KSeF jak najszybciej",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.today);
        SetTodayForTests(c.today);
        // Setting the date redraws nothing by itself; this message makes the window work out its
        // status line again, so it must follow the new date.
        fMain->PostMessage(kMsgKsefSettingsChanged);
        kt::RunUntilIdle();
        EXPECT_NE(StatusLine().find(c.said), std::string::npos) << StatusLine();
        EXPECT_EQ(fMain->StatusLine()->HighColor().red, c.red ? 200 : 0);
    }
}

// Refused for a technical reason at the start-up sending; "Korekta techniczna" opens it,
// and once mended and saved it is frozen anew and accepted as the correction.
TEST_F(KsefOfflineWindowsTest, ATechnicalCorrectionFromItsRefusalToItsAcceptance)
{
    StandIn::Options options;
    options.caDir = fCertificates.CaDir();
    // The refusal is for invoice 1/2026 and must be used up by the first sending, since the second
    // one has to be accepted.
    options.faults = {"technical:^1/2026$:1"};
    HoldOffline();
    fData.AddInvoice(1);
    {
        // The block closes this connection before the program opens the same database.
        dbSQL db(fData.Path(), dbSQL::kReadWrite);
        KsefCredential offline;
        OfflineRecord frozen;
        std::string error;
        ASSERT_TRUE(KsefCertificateStore(db).Open(KsefCertificateType::kOffline, "", &offline, &error)) << error;
        ASSERT_TRUE(KsefOfflineIssue(db).Freeze(1, OfflineMode::kOffline24, "", offline, std::time(nullptr), &frozen,
                                                &error))
            << error;
    }
    // Kept before anything is sent, because freezing the mended invoice replaces this hash, while
    // the correction must still name the refused document.
    const std::string refused = fData.Value("SELECT xml_sha256 FROM ksef_offline");
    // The server and the token must be ready before the window opens, as opening it already starts
    // the sending.
    StartStandIn(options);
    KeepToken();
    OpenMainWindow(); // sends the waiting offline invoice by itself
    ASSERT_NE(WaitForSendingToEnd(), nullptr);
    ASSERT_EQ(Register(1).rfind("rejected", 0), 0u) << Register(1);

    SelectInvoice(1);
    // Drops whatever the start-up sending reported, so that the counts below cover only the
    // correction's own alerts.
    fAlerts.Clear();
    Choose("Korekta techniczna");
    ASSERT_EQ(fAlerts.Count(), 1u);
    EXPECT_NE(fAlerts.Last().text.find("otwarta do korekty technicznej"), std::string::npos) << fAlerts.Last().text;
    auto* editor = dynamic_cast<NewDocumentWindow*>(kt::WindowWithView("newdocumentdraw"));
    ASSERT_NE(editor, nullptr);
    EXPECT_FALSE(editor->IsReadOnly());
    EXPECT_EQ(KsefCell(1), "offline — do korekty technicznej");
    kt::CloseWindow(editor);
    // Changes the name of one line directly in the database, so the newly frozen document differs
    // from the refused one.
    ASSERT_TRUE(fData.Sql("UPDATE documents_zamowienie SET nazwa='Mąka pszenna' WHERE id_document='1' AND "
                          "nazwa='Mąka żytnia'"));
    // As the editor does after a save: the list shows the row, and the invoice is frozen anew.
    CDocumentView* documents = fMain->DocumentView();
    // The test calls the view directly instead of posting a message, so it must hold the lock of
    // the window's looper while it does.
    ASSERT_TRUE(documents->LockLooper());
    documents->ShowSaved(1);
    documents->UnlockLooper();
    kt::RunUntilIdle();
    ASSERT_EQ(fAlerts.Count(), 2u);
    EXPECT_NE(fAlerts.Last().text.find("Korekta techniczna zapisana"), std::string::npos) << fAlerts.Last().text;
    EXPECT_EQ(fData.Value("SELECT state || '|' || corrects_sha256 FROM ksef_offline"), "frozen|" + refused);
    // The refused document's hash is kept in a table of its own, beside the new one.
    EXPECT_EQ(fData.Value("SELECT xml_sha256 FROM ksef_offline_files"), refused);

    Choose("Wyślij niewysłane do KSeF");
    ASSERT_NE(WaitForSendingToEnd(), nullptr);
    EXPECT_EQ(Register(1).rfind("accepted", 0), 0u) << Register(1);
    const std::vector<std::string> received = fStandIn->Events("invoice");
    ASSERT_EQ(received.size(), 2u);
    // The second document received is the correction, and it names the refused one by the hash
    // saved at the start.
    EXPECT_NE(received[1].find("\"hashOfCorrectedInvoice\": \"" + refused + "\""), std::string::npos) << received[1];
}

} // namespace
