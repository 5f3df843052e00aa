// Sending from the windows: the list's button and the menu item, the sending window's
// news as it comes, the FA(3) checks before anything leaves, KSeF's refusals, and a quit
// in the middle of a send.
#include <gtest/gtest.h>

#include <chrono>

#include "KsefTestSupport.h"
#include "KsefWindowsFixture.h"
#include "app/CMainWindow.h"
#include "invoices/CDocumentView.h"
#include "invoices/CWysylkaKsef.h"
#include "invoices/NewDocumentWindow.h"
#include "settings/CUstawieniaKsef.h"
#include "invoices/DocumentItem.h"
#include "platform/columnlist/ColumnListView.h"
#include "platform/interface/BButton.h"
#include "platform/interface/BStatusBar.h"
#include "platform/interface/BTextControl.h"

namespace {

class KsefSendingTest : public KsefWindowsFixture {
protected:
    BButton* SendButton() const { return fMain->DocumentView()->fSendButton; }
    // Invoice 1 sent with the list's button to a stand-in started with options; the
    // sending window.
    BWindow* SendFirstInvoice(const StandIn::Options& options)
    {
        StartStandIn(options);
        KeepToken();
        fData.AddInvoice(1);
        OpenMainWindow();
        SelectInvoice(1);
        kt::Click(SendButton());
        kt::RunUntilIdle();
        return kt::WindowWithView("wysylkaksefdraw");
    }
    std::vector<std::string> Column(int32 column) const
    {
        ColumnListView* list = fMain->DocumentView()->fList;
        std::vector<std::string> texts;
        for (int32 i = 0; i < list->CountItems(); i++)
            texts.push_back(list->ItemAt(i)->ColumnText(column));
        return texts;
    }
    // The results of the sending window: "number: result" per row.
    static std::vector<std::string> Results(BWindow* window)
    {
        ColumnListView* list = dynamic_cast<CWysylkaKsef*>(window)->Results();
        std::vector<std::string> rows;
        for (int32 i = 0; i < list->CountItems(); i++)
            rows.push_back(std::string(list->ItemAt(i)->ColumnText(2)) + ": " + list->ItemAt(i)->ColumnText(3));
        return rows;
    }
};

TEST_F(KsefSendingTest, TheListButtonSendsTheSelectedInvoice)
{
    StartStandIn();
    KeepToken();
    fData.AddInvoice(1);
    fData.AddInvoice(2);
    OpenMainWindow();
    EXPECT_FALSE(kt::IsEnabled(SendButton())) << "nothing selected";
    SelectInvoice(1);
    ASSERT_TRUE(kt::IsEnabled(SendButton()));
    kt::Click(SendButton());
    kt::RunUntilIdle();
    BWindow* window = WaitForSendingToEnd();
    ASSERT_NE(window, nullptr);
    EXPECT_STREQ(window->Title(), "Wysyłanie do KSeF");
    EXPECT_EQ(window->Type(), B_FLOATING_WINDOW);

    const std::string state = Register(1);
    ASSERT_EQ(state.rfind("accepted|7790000008-", 0), 0u) << state;
    const std::string number = state.substr(state.find('|') + 1);
    const std::vector<std::string> results = Results(window);
    ASSERT_EQ(results.size(), 1u);
    // Dated 2026-05-04 and sent today: KSeF takes it as offline, and the window says why.
    EXPECT_EQ(results[0], "1/2026: przyjęta, numer KSeF " + number +
                              "; KSeF przyjął ją jako fakturę offline: wysłano ją po dniu jej wystawienia (2026-05-04)");
    auto* progress = dynamic_cast<CWysylkaKsef*>(window)->Progress();
    EXPECT_FLOAT_EQ(progress->CurrentValue(), progress->MaxValue());
    EXPECT_STREQ(progress->Label(), "Zakończono: przyjęte przez KSeF 1 z 1.");
    EXPECT_EQ(Register(2), "<none>");
    EXPECT_EQ(fStandIn->Events("invoice").size(), 1u);
    // The list's column has the number as soon as the news came.
    EXPECT_EQ(Column(DocumentItem::kKsefColumn), (std::vector<std::string>{number, ""}));
    // Accepted: the button sleeps for it, and wakes for the other one.
    EXPECT_FALSE(kt::IsEnabled(SendButton()));
    SelectInvoice(2);
    EXPECT_TRUE(kt::IsEnabled(SendButton()));
}

// KSeF unavailable (503 to every session opened): the window offers "Wystaw offline", which
// without the firm's Offline certificate says how to get one and freezes nothing.
TEST_F(KsefSendingTest, AnInvoiceThatCouldNotReachKsefIsOfferedOffline)
{
    StandIn::Options options;
    options.faults = {"503:^POST .*/sessions/online$:50"};
    SendFirstInvoice(options);
    auto* window = dynamic_cast<CWysylkaKsef*>(WaitForSendingToEnd());
    ASSERT_NE(window, nullptr);
    EXPECT_NE(Register(1).rfind("accepted", 0), 0u) << Register(1);
    ASSERT_FALSE(window->OfflineButton()->IsHidden());
    fAlerts.Clear();
    kt::Click(window->OfflineButton());
    kt::RunUntilIdle();
    ASSERT_EQ(fAlerts.Count(), 1u);
    EXPECT_NE(fAlerts.Last().text.find("nie ma certyfikatu KSeF typu Offline"), std::string::npos)
        << fAlerts.Last().text;
    EXPECT_NE(fAlerts.Last().text.find("„Ustawienia KSeF...”"), std::string::npos);
    EXPECT_EQ(fData.Value("SELECT count(*) FROM ksef_offline"), "0");
}

// "Wyślij niewysłane do KSeF": what is not accepted yet, refused ones again included;
// an invoice that cannot be valid FA(3) (here: a "zw" line, no basis of the exemption in
// the settings) is refused in the window and never reaches KSeF, and a refusal by KSeF
// shows its code and text.
TEST_F(KsefSendingTest, SendingWhatIsNotAcceptedSaysEachEndAsItComes)
{
    StandIn::Options options;
    options.faults = {"reject:^3/2026$:1"};
    StartStandIn(options);
    KeepToken();
    for (int id = 1; id <= 4; id++)
        fData.AddInvoice(id);
    ASSERT_TRUE(fData.Sql("UPDATE documents_zamowienie SET vat='zw' WHERE id_document=4"));
    ASSERT_TRUE(fData.Sql("INSERT INTO ksef_invoices (document_id, environment, status, ksef_number, upo) "
                          "VALUES (1, 'test', 'accepted', '7790000008-20260504-0100001AF629-AF', '<Potwierdzenie/>')"));
    OpenMainWindow();
    Choose("Wyślij niewysłane do KSeF");
    BWindow* window = WaitForSendingToEnd();
    ASSERT_NE(window, nullptr);

    const std::vector<std::string> results = Results(window);
    ASSERT_EQ(results.size(), 3u);
    // Where a shop-keeper gives the basis, not the command line's option.
    EXPECT_EQ(results[0], "4/2026: nie wysłano: pozycja ze stawką zw wymaga podstawy zwolnienia z VAT: wpisz ją "
                          "w polu „Podstawa zwolnienia z VAT” w oknie „Ustawienia KSeF...”");
    EXPECT_EQ(results[1].rfind("2/2026: przyjęta, numer KSeF 7790000008-", 0), 0u) << results[1];
    EXPECT_EQ(results[2].rfind("3/2026: odrzucona przez KSeF: (kod 450: ", 0), 0u) << results[2];
    EXPECT_EQ(Register(3).rfind("rejected|", 0), 0u);
    EXPECT_EQ(Register(4), "<none>");
    EXPECT_EQ(fStandIn->Events("invoice").size(), 2u) << "the accepted one and the invalid one stay home";
    EXPECT_STREQ(dynamic_cast<CWysylkaKsef*>(window)->Progress()->Label(),
                 "Zakończono: przyjęte przez KSeF 1 z 3.");
    EXPECT_TRUE(dynamic_cast<CWysylkaKsef*>(window)->OfflineButton()->IsHidden())
        << "a refusal is no reason to issue offline";

    // The refusal's text, in full, in the editor of the refused invoice.
    SelectInvoice(3);
    fMain->PostMessage(kMsgEditDocument);
    kt::RunUntilIdle();
    auto* editor = dynamic_cast<NewDocumentWindow*>(kt::WindowWithView("newdocumentdraw"));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->KsefNote().rfind("KSeF odrzucił tę fakturę: kod 450: ", 0), 0u) << editor->KsefNote();
    EXPECT_FALSE(editor->IsReadOnly());
}

// While KSeF asks to wait, the sending window says so, and how long.
TEST_F(KsefSendingTest, TheWindowSaysWhatTheSendingWaitsFor)
{
    StandIn::Options options;
    options.faults = {"retry-after:POST /sessions/online$:1"};
    options.retryAfter = 2;
    auto* window = dynamic_cast<CWysylkaKsef*>(SendFirstInvoice(options));
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(WaitUntil([&] { return std::string(window->Detail()) == "Czekanie: KSeF prosi o odczekanie 2 s."; }))
        << window->Detail();
    ASSERT_NE(WaitForSendingToEnd(), nullptr);
    EXPECT_EQ(Register(1).rfind("accepted|", 0), 0u) << Register(1);
}

// An acceptance whose UPO was refused (its hash did not match) is not finished: the next
// "Wyślij niewysłane do KSeF" fetches the UPO, without sending the invoice again.
TEST_F(KsefSendingTest, AnAcceptanceWithoutItsUpoGetsItFromTheNextSending)
{
    StandIn::Options options;
    options.faults = {"bad-upo:meta-hash"};
    ASSERT_NE(SendFirstInvoice(options), nullptr);
    BWindow* window = WaitForSendingToEnd();
    ASSERT_NE(window, nullptr);
    EXPECT_NE(std::string(dynamic_cast<CWysylkaKsef*>(window)->Detail()).find("pobierze je następne wysłanie"),
              std::string::npos)
        << dynamic_cast<CWysylkaKsef*>(window)->Detail();
    ASSERT_EQ(fData.Value("SELECT status || '|' || COALESCE(upo, '') FROM ksef_invoices WHERE document_id=1"),
              "accepted|");
    Choose("Wyślij niewysłane do KSeF");
    ASSERT_NE(WaitForSendingToEnd(), nullptr);
    EXPECT_EQ(fData.Value("SELECT upo <> '' FROM ksef_invoices WHERE document_id=1"), "1");
    EXPECT_EQ(fStandIn->Events("invoice").size(), 1u) << "sent again";
}

// The basis typed in "Ustawienia KSeF..." goes out with an invoice that has a "zw" line:
// P_19 and P_19A (its blanks collapsed, as the builder writes every text) in what KSeF
// received, and the document valid against the schema.
TEST_F(KsefSendingTest, AZwInvoiceGoesWithTheBasisFromTheSettings)
{
    StartStandIn();
    KeepToken();
    fData.AddInvoice(1);
    ASSERT_TRUE(fData.Sql("UPDATE documents_zamowienie SET vat='zw' WHERE id_document=1 AND nazwa='Drożdże'"));
    OpenMainWindow();
    Choose("Ustawienia KSeF...");
    BWindow* settings = kt::WindowWithView("ustawieniaksefdraw");
    ASSERT_NE(settings, nullptr);
    kt::Type(kt::Find<BTextControl>(settings, "zwolnienie"), "art. 43 ust. 1  pkt 37 ustawy o VAT ");
    kt::Click(kt::Find<BButton>(settings, "save"));
    kt::RunUntilIdle();
    ASSERT_FALSE(kt::IsLive(settings));

    SelectInvoice(1);
    kt::Click(SendButton());
    ASSERT_NE(WaitForSendingToEnd(), nullptr);
    ASSERT_EQ(Register(1).rfind("accepted|", 0), 0u) << Register(1);
    const std::string xml = fData.Value("SELECT xml FROM ksef_invoices WHERE document_id=1");
    EXPECT_NE(WithoutIndent(xml).find("<Zwolnienie><P_19>1</P_19><P_19A>art. 43 ust. 1 pkt 37 ustawy o VAT</P_19A>"
                                      "</Zwolnienie>"),
              std::string::npos)
        << xml;
    EXPECT_EQ(ValidateFa3(xml), "");
    const std::vector<std::string> received = fStandIn->Events("invoice");
    ASSERT_EQ(received.size(), 1u);
    EXPECT_NE(received[0].find(fData.Value("SELECT xml_sha256 FROM ksef_invoices WHERE document_id=1")),
              std::string::npos)
        << "KSeF got these bytes";
}

// The "KSeF" column: what the register says in the environment invoices go to now, sorted
// as the other text columns are; another environment's records show once it is chosen.
TEST_F(KsefSendingTest, TheKsefColumnShowsTheRegisterOfTheChosenEnvironment)
{
    const char* const number = "7790000008-20260504-0100001AF629-AF";
    for (int id = 1; id <= 5; id++)
        fData.AddInvoice(id);
    ASSERT_TRUE(fData.Sql(std::string("INSERT INTO ksef_invoices (document_id, environment, status, ksef_number) VALUES "
                                      "(1, 'test', 'unsent', NULL), (2, 'test', 'sent', NULL), "
                                      "(3, 'test', 'accepted', '") + number + "'), (4, 'test', 'rejected', NULL), "
                                      "(5, 'prod', 'accepted', '" + number + "')"));
    OpenMainWindow();
    EXPECT_EQ(Column(DocumentItem::kKsefColumn), (std::vector<std::string>{"do wysłania", "wysłana", number, "odrzucona", ""}));
    ColumnListView* list = fMain->DocumentView()->fList;
    list->SetSortKey(DocumentItem::kKsefColumn, true);
    list->SortItems();
    EXPECT_EQ(Column(1), (std::vector<std::string>{"5", "3", "1", "4", "2"}));
    SelectInvoice(3);
    EXPECT_FALSE(kt::IsEnabled(SendButton())) << "accepted";
    SelectInvoice(4);
    EXPECT_TRUE(kt::IsEnabled(SendButton())) << "refused: it may go again";

    SetEnvironment("prod");
    fMain->PostMessage(kMsgKsefSettingsChanged);
    kt::RunUntilIdle();
    EXPECT_EQ(Column(1), (std::vector<std::string>{"5", "3", "1", "4", "2"})) << "the rows stay where they are";
    EXPECT_EQ(Column(DocumentItem::kKsefColumn), (std::vector<std::string>{number, "", "", "", ""}));
    SelectInvoice(3);
    EXPECT_TRUE(kt::IsEnabled(SendButton())) << "not accepted in production";
}

// KSeF out of reach: the sending window says so in Polish, with the library's words on
// the detail line only; the list and the editor show the failure after that window is gone.
TEST_F(KsefSendingTest, AFailedSendIsSaidInPolishAndStaysInTheListAndTheEditor)
{
    StartStandIn();
    fStandIn.reset(); // nothing answers at its address now
    KeepToken();
    fData.AddInvoice(1);
    OpenMainWindow();
    SelectInvoice(1);
    kt::Click(SendButton());
    BWindow* window = WaitForSendingToEnd();
    ASSERT_NE(window, nullptr);
    const char* const sentence =
        "Brak połączenia z internetem lub serwer KSeF nie odpowiada — sprawdź połączenie i spróbuj ponownie.";
    EXPECT_EQ(Results(window), std::vector<std::string>{"1/2026: nie wysłano: brak połączenia z KSeF"});
    auto* sending = dynamic_cast<CWysylkaKsef*>(window);
    EXPECT_EQ(std::string(sending->Progress()->Label()), std::string("Zakończono: ") + sentence);
    const std::string detail = sending->Detail();
    EXPECT_NE(detail.find(std::string(sentence) + "\nSzczegóły: "), std::string::npos) << detail;
    EXPECT_EQ(detail.find("uwierzytelnianie"), std::string::npos) << detail;
    kt::CloseWindow(window);
    kt::RunUntilIdle();

    EXPECT_EQ(Column(DocumentItem::kKsefColumn), std::vector<std::string>{"błąd wysyłki"});
    EXPECT_TRUE(kt::IsEnabled(SendButton())) << "it may go again";
    fMain->PostMessage(kMsgEditDocument);
    kt::RunUntilIdle();
    auto* editor = dynamic_cast<NewDocumentWindow*>(kt::WindowWithView("newdocumentdraw"));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->KsefNote(), std::string("Błąd wysyłki do KSeF: ") + sentence);
}

TEST_F(KsefSendingTest, WithoutATokenNothingIsSentAndTheWindowSaysWhereToGiveIt)
{
    StartStandIn();
    UseToken();
    fData.AddInvoice(1);
    OpenMainWindow();
    SelectInvoice(1);
    kt::Click(SendButton());
    BWindow* window = WaitForSendingToEnd();
    ASSERT_NE(window, nullptr);
    EXPECT_NE(std::string(dynamic_cast<CWysylkaKsef*>(window)->Detail()).find("Ustawienia KSeF..."),
              std::string::npos);
    EXPECT_TRUE(fStandIn->Events("request").empty());
}

// KSeF is optional for private persons: "Wyślij niewysłane" leaves their invoices home and
// the list says so; sent on its own, such an invoice goes as any other, and so do its
// corrections.
TEST_F(KsefSendingTest, APrivatePersonsInvoiceGoesOnlyWhenSentOnItsOwn)
{
    StartStandIn();
    KeepToken();
    fData.AddInvoice(1);
    fData.AddInvoice(2);
    ASSERT_TRUE(fData.Sql("INSERT INTO document_sale (document_id, buyer_private) VALUES (2, 1)"));
    OpenMainWindow();
    EXPECT_EQ(Column(DocumentItem::kKsefColumn), (std::vector<std::string>{"", "poza KSeF"}));
    Choose("Wyślij niewysłane do KSeF");
    ASSERT_NE(WaitForSendingToEnd(), nullptr);
    EXPECT_EQ(Register(1).rfind("accepted|", 0), 0u);
    EXPECT_EQ(Register(2), "<none>");
    EXPECT_EQ(Column(DocumentItem::kKsefColumn)[1], "poza KSeF");

    SelectInvoice(2);
    EXPECT_TRUE(kt::IsEnabled(SendButton()));
    kt::Click(SendButton());
    ASSERT_NE(WaitForSendingToEnd(), nullptr);
    EXPECT_EQ(Register(2).rfind("accepted|", 0), 0u);
    EXPECT_EQ(Column(DocumentItem::kKsefColumn)[1].rfind("7790000008-", 0), 0u) << Column(DocumentItem::kKsefColumn)[1];
    EXPECT_NE(fData.Value("SELECT xml FROM ksef_invoices WHERE document_id=2").find("<BrakID>1</BrakID>"),
              std::string::npos);

    // Its correction goes where the invoice went; that of an invoice kept home stays home.
    fData.AddInvoice(4);
    fData.AddCorrection(3, 2);
    fData.AddCorrection(5, 4);
    ASSERT_TRUE(fData.Sql("INSERT INTO document_sale (document_id, buyer_private) VALUES (3, 1), (4, 1), (5, 1)"));
    fMain->DocumentView()->Reload();
    kt::RunUntilIdle();
    EXPECT_EQ(Column(DocumentItem::kKsefColumn)[2], "");
    EXPECT_EQ(Column(DocumentItem::kKsefColumn)[3], "poza KSeF");
    EXPECT_EQ(Column(DocumentItem::kKsefColumn)[4], "poza KSeF");
    Choose("Wyślij niewysłane do KSeF");
    ASSERT_NE(WaitForSendingToEnd(), nullptr);
    EXPECT_EQ(Register(3).rfind("accepted|", 0), 0u) << Register(3);
    EXPECT_EQ(Register(4), "<none>");
    EXPECT_EQ(Register(5), "<none>");
}

// The window can be closed while the sending goes on; opening it again shows all of it.
TEST_F(KsefSendingTest, TheWindowClosesWhileTheSendingGoesOn)
{
    StandIn::Options options;
    options.faults = {"slow:POST .*/invoices$:1"};
    options.slowSeconds = 1;
    BWindow* window = SendFirstInvoice(options);
    ASSERT_NE(window, nullptr);
    kt::CloseWindow(window);
    kt::RunUntilIdle();
    EXPECT_TRUE(fMain->Sending());
    // The list stays usable meanwhile.
    SelectInvoice(1);
    EXPECT_TRUE(kt::IsEnabled(fMain->DocumentView()->fEditButton));
    ASSERT_TRUE(WaitUntil([&] { return !fMain->Sending(); }));
    EXPECT_EQ(Register(1).rfind("accepted|", 0), 0u);
    Choose("Wyślij niewysłane do KSeF");
    window = WaitForSendingToEnd();
    ASSERT_NE(window, nullptr);
    EXPECT_STREQ(dynamic_cast<CWysylkaKsef*>(window)->Progress()->Label(),
                 "Nie ma faktur do wysłania: wszystkie są już przyjęte w KSeF.");
}

// A quit while KSeF keeps its answer back: the sending is cancelled and waited for, the
// program ends, and the register says what is true; the next sending resolves it and
// sends nothing twice.
TEST_F(KsefSendingTest, AQuitInTheMiddleOfASendEndsItAndTheRegisterStaysTrue)
{
    StandIn::Options options;
    options.faults = {"hang-after:POST .*/invoices$:1"};
    SendFirstInvoice(options);
    ASSERT_TRUE(fStandIn->WaitFor("hang", 30));
    const auto start = std::chrono::steady_clock::now();
    Choose("Koniec      SHIFT+W");
    kt::RunUntilIdle();
    EXPECT_TRUE(kt::Windows().empty());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10))
        << "the quit waited for KSeF's answer";
    EXPECT_EQ(Register(1), "sent|");

    OpenMainWindow();
    SelectInvoice(1);
    kt::Click(SendButton());
    ASSERT_NE(WaitForSendingToEnd(), nullptr);
    EXPECT_EQ(Register(1).rfind("accepted|", 0), 0u) << Register(1);
    EXPECT_EQ(fStandIn->Events("invoice").size(), 1u) << "sent twice";
}

// Production is asked for first, naming the host it goes to; the address is the
// program's own: the variable a test points the test environment with moves nothing
// else. (No test answers "Wyślij" here: that would go to KSeF itself.)
TEST_F(KsefSendingTest, ProductionIsAskedForFirstAndNamesItsHost)
{
    StartStandIn();
    SetEnvironment("prod");
    KeepToken("prod");
    fData.AddInvoice(1);
    OpenMainWindow();
    SelectInvoice(1);
    fAlerts.QueueAnswer(1); // "Anuluj"
    kt::Click(SendButton());
    kt::RunUntilIdle();
    ASSERT_EQ(fAlerts.Count(), 1u);
    EXPECT_NE(fAlerts.Last().text.find("w środowisku produkcyjnym (api.ksef.mf.gov.pl)"), std::string::npos)
        << fAlerts.Last().text;
    EXPECT_EQ(kt::WindowWithView("wysylkaksefdraw"), nullptr);
    EXPECT_FALSE(fMain->Sending());
    EXPECT_TRUE(fStandIn->Events("request").empty());
}

} // namespace
