// The main window as a user meets it: tabs, menus, status line, row buttons, deletions,
// quitting, and starting without a data file.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "app/CMainWindow.h"
#include "app/CMenuBar.h"
#include "app/CommandCodes.h"
#include "app/ETab.h"
#include "clients/CClientView.h"
#include "invoices/CDocumentView.h"
#include "platform/columnlist/ColumnListView.h"
#include "platform/interface/BButton.h"
#include "platform/interface/BMenu.h"
#include "platform/interface/BMenuItem.h"
#include "platform/interface/BStringView.h"
#include "platform/interface/BTab.h"
#include "platform/print/ScriptedPrintService.h"
#include "products/CProductView.h"
#include "purchases/CPurchaseView.h"
#include "tests/app/ShellTest.h"

namespace {

// Each test of this fixture starts from the same stored rows and an open main window. It works the
// window through its views, command codes or menu, then reads the outcome from the lists, buttons,
// alerts and database. The rows make up 3 invoices, 4 clients and 4 products. A posted message,
// click or menu choice is followed by kt::RunUntilIdle before the check, because the window acts
// on it from its message loop.
class MainWindowTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // The rows go in before the window opens: the tests expect filled lists from the start and
        // ask for no reload.
        InsertFixtureRows();
        fWindow = OpenMainWindow();
    }

    // Posts a command straight to the window, then runs the loop until it has been handled.
    // PostMessage only queues the message, so a check made right after it could still see the old
    // state.
    void Send(uint32 code)
    {
        fWindow->PostMessage(code);
        kt::RunUntilIdle();
    }

    // Enabled state of every row button of the three tabs, in a fixed order.
    std::vector<bool> RowButtons() const
    {
        CDocumentView* d = fWindow->DocumentView();
        CClientView* c = fWindow->ClientView();
        CProductView* p = fWindow->ProductView();
        std::vector<bool> states;
        // Positions 0 to 2 belong to invoices, 3 and 4 to clients, 5 and 6 to products. The
        // expected vectors in the tests are written against this order and length, so adding or
        // moving a button here means changing them too.
        for (BButton* b : {d->fDeleteButton, d->fPrintButton, d->fEditButton, c->fDeleteButton,
                           c->fEditButton, p->fDeleteButton, p->fEditButton})
            states.push_back(b->IsEnabled());
        return states;
    }

    // Chooses the menu bar's item with that label as a user would.
    bool ChooseItem(const char* label)
    {
        auto* bar = dynamic_cast<CMenuBar*>(fWindow->FindView("menubar"));
        // A missing menu bar and an unknown label both give false, which the callers' ASSERT_TRUE
        // turns into a stop. Callers pass the whole label, including the run of spaces in "Koniec
        // SHIFT+W".
        BMenuItem* item = bar ? bar->FindItem(label) : nullptr;
        if (item == nullptr)
            return false;
        // The loop is not run here; callers run it themselves before they look at the result.
        kt::Choose(item);
        return true;
    }

    CMainWindow* fWindow = nullptr;
};

TEST_F(MainWindowTest, WindowHasTitleFrameAndStatusLine)
{
    EXPECT_STREQ(fWindow->Title(), "Kolvex - fakturowanie");
    EXPECT_EQ(fWindow->Frame(), BRect(10, 30, 750, 580));
    // The mask leaves just the two flags under test, so other window flags may change without
    // failing this.
    EXPECT_EQ(fWindow->Flags() & (B_NOT_RESIZABLE | B_NOT_ZOOMABLE),
              uint32(B_NOT_RESIZABLE | B_NOT_ZOOMABLE));

    // The loop keeps the last string view among the window's direct children. Another BStringView
    // added after the status line would be picked instead and fail the comparison with
    // StatusLine().
    BStringView* status = nullptr;
    for (int32 i = 0; i < fWindow->CountChildren(); ++i)
        if (auto* s = dynamic_cast<BStringView*>(fWindow->ChildAt(i)))
            status = s;
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status, fWindow->StatusLine());
    // A new file sends to KSeF's test environment, which the line says after "Gotowy".
    EXPECT_EQ(std::string(status->Text()).rfind("Gotowy", 0), 0u) << status->Text();
    // The window is 740 wide (750 - 10) and 550 high (580 - 30), so the line fills the bottom 15
    // units. The tab view has to end at 535, exactly where the line begins.
    EXPECT_EQ(status->Frame(), BRect(0, 535, 740, 550));
    EXPECT_EQ(fWindow->TabView()->Frame(), BRect(0, 19, 740, 535));
}

TEST_F(MainWindowTest, FourTabsInOrderWithTheirViewsNames)
{
    ETab* tabs = fWindow->TabView();
    // Stops here on a wrong count, since the checks below reach for tabs 0 to 3 by index.
    ASSERT_EQ(tabs->CountTabs(), 4);
    EXPECT_STREQ(tabs->TabAt(0)->Label(), "Dokumenty");
    EXPECT_STREQ(tabs->TabAt(1)->Label(), "Kontrahenci");
    EXPECT_STREQ(tabs->TabAt(2)->Label(), "Produkty / Usługi");
    EXPECT_STREQ(tabs->TabAt(3)->Label(), "Zakupy");
    // Pointers are compared, so a tab with the right label over another tab's view still fails.
    EXPECT_EQ(tabs->ViewForTab(0), fWindow->DocumentView());
    EXPECT_EQ(tabs->ViewForTab(1), fWindow->ClientView());
    EXPECT_EQ(tabs->ViewForTab(2), fWindow->ProductView());
    EXPECT_EQ(tabs->ViewForTab(3), fWindow->PurchaseView());
    EXPECT_EQ(tabs->Selection(), 0);
}

TEST_F(MainWindowTest, SelectingATabFitsItsViewToTheTabView)
{
    ETab* tabs = fWindow->TabView();
    // Tab 2 is not the one selected at the start, so this takes a real change of tab, which must
    // also hide the document view.
    tabs->Select(2);
    kt::RunUntilIdle();
    BRect bounds = tabs->Bounds();
    BRect view = fWindow->ProductView()->Frame();
    // For a tab view 740 wide this comes to 730.
    EXPECT_FLOAT_EQ(view.Width(), bounds.Width() - 10);
    // As tall as the page leaves room for, 5 above the page's bottom edge, and never
    // taller than the tab view's bounds less 24.
    const BRect page = tabs->ContainerView()->Bounds();
    EXPECT_LE(view.Height(), bounds.Height() - 24);
    // The smaller limit wins. A tab view from 19 to 535 is 516 high, which caps the view at 492
    // units below its top; if the page's bottom less 5 comes sooner, the view ends there.
    EXPECT_FLOAT_EQ(view.bottom, std::min(page.bottom - 5, view.top + bounds.Height() - 24));
    EXPECT_TRUE(kt::IsVisible(fWindow->ProductView()));
    EXPECT_FALSE(kt::IsVisible(fWindow->DocumentView()));
}

TEST_F(MainWindowTest, MenusHoldTheirItemsWithoutShortcuts)
{
    auto* bar = dynamic_cast<CMenuBar*>(fWindow->FindView("menubar"));
    ASSERT_NE(bar, nullptr);
    // Each item is paired with its command code. A four-character constant such as 'msef' is a
    // single integer, so it compares directly with what Command() returns.
    struct Expected {
        const char* menu;
        std::vector<std::pair<std::string, uint32>> items;
    };
    const Expected expected[] = {
        {"Menu",
         {{"Dane firmy...", 'msef'},
          {"Stawki VAT", 'msev'},
          {"Jednostki miary", 'msmi'},
          {"Kopie zapasowe...", 'msbk'},
          {"Ustawienia KSeF...", 'mske'},
          {"Wyślij niewysłane do KSeF", 'msks'},
          {"Koniec      SHIFT+W", 'quit'}}},
        {"Zestawienia",
         {{"Lista faktur", 'zlfa'},
          {"Lista niezapłaconych faktur", 'zlnz'},
          {"Podsumowanie - bieżący miesiąc", 'zpbm'},
          {"Podsumowanie - ostatnie 30 dni", 'zp30'}}},
        {"Pomoc", {{"O programie...", 'shab'}}},
    };
    // Both this count and the item count below are asserted before the loops index into the
    // expected table, so a surplus menu or item cannot lead to reading past its end.
    ASSERT_EQ(bar->CountItems(), 3);
    for (int32 m = 0; m < 3; ++m) {
        BMenu* menu = bar->ItemAt(m)->Submenu();
        ASSERT_NE(menu, nullptr);
        EXPECT_STREQ(menu->Name(), expected[m].menu);
        ASSERT_EQ(size_t(menu->CountItems()), expected[m].items.size());
        for (int32 i = 0; i < menu->CountItems(); ++i) {
            BMenuItem* item = menu->ItemAt(i);
            EXPECT_EQ(item->Label(), expected[m].items[size_t(i)].first);
            // The message carries the command, so its presence is settled before the code is
            // compared. The label is printed to show which item failed.
            ASSERT_NE(item->Message(), nullptr) << item->Label();
            EXPECT_EQ(item->Command(), expected[m].items[size_t(i)].second) << item->Label();
            // "SHIFT+W" in the last item of "Menu" is plain label text and the item itself has no
            // shortcut. The key press has its own test, ShiftWEndsTheApplication.
            EXPECT_EQ(item->Shortcut(), 0) << item->Label();
            EXPECT_TRUE(item->IsEnabled()) << item->Label();
        }
    }
}

TEST_F(MainWindowTest, RowButtonsStartDisabledAndNewButtonsEnabled)
{
    // With no row chosen in any list, all seven row buttons are off, while the buttons that add a
    // record need no row and stay on.
    EXPECT_EQ(RowButtons(), std::vector<bool>(7, false));
    EXPECT_TRUE(fWindow->DocumentView()->fNewButton->IsEnabled());
    EXPECT_TRUE(fWindow->ClientView()->fAddButton->IsEnabled());
    EXPECT_TRUE(fWindow->ProductView()->fAddButton->IsEnabled());
}

TEST_F(MainWindowTest, SelectionEnablesExactlyTheRowButtonsOfItsTab)
{
    struct Case {
        const char* name;
        ColumnListView* list;
        std::vector<bool> enabled;
    };
    // The vectors follow the order of RowButtons: three places for invoices, two for clients, two
    // for products. The false values matter as much as the true ones, as they show that a
    // selection leaves the other tabs alone.
    const Case cases[] = {
        {"invoices", fWindow->DocumentView()->fList,
         {true, true, true, false, false, false, false}},
        {"clients", fWindow->ClientView()->fList, {false, false, false, true, true, false, false}},
        {"products", fWindow->ProductView()->fList,
         {false, false, false, false, false, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // This is a row index, so the second row is chosen, whatever its id.
        c.list->Select(1);
        kt::RunUntilIdle();
        EXPECT_EQ(RowButtons(), c.enabled);
        // The selection is dropped before the next list gets its turn. Otherwise this list's
        // buttons would still be on and the next case's vector would not match.
        c.list->DeselectAll();
        kt::RunUntilIdle();
        EXPECT_EQ(RowButtons(), std::vector<bool>(7, false));
    }
}

TEST_F(MainWindowTest, DeletingAnInvoiceRemovesItAndOnlyItsLines)
{
    ColumnListView* list = fWindow->DocumentView()->fList;
    SelectId(list, "1");
    ASSERT_TRUE(fWindow->DocumentView()->fDeleteButton->IsEnabled());
    // No answer is queued for the question, and the fixture's alert responder then picks "Usuń",
    // so the deletion goes ahead.
    kt::Click(fWindow->DocumentView()->fDeleteButton);
    kt::RunUntilIdle();

    EXPECT_EQ(fData.Value("SELECT count(*) FROM documents WHERE id=1"), "0");
    EXPECT_EQ(fData.Value("SELECT count(*) FROM documents_zamowienie WHERE id_document=1"), "0");
    EXPECT_EQ(fData.Value("SELECT group_concat(id) FROM (SELECT id FROM documents ORDER BY id)"), "2,3");
    // Invoice 1 has two lines in the fixture. Two more belong elsewhere and must outlive it, so a
    // delete without its id_document condition would show up here as 0.
    EXPECT_EQ(fData.Value("SELECT count(*) FROM documents_zamowienie"), "2");
    // Column 1 of the list holds the record's id, so this shows which rows are left after the
    // reload.
    EXPECT_EQ(Column(list, 1), (std::vector<std::string>{"2", "3"}));
    EXPECT_EQ(list->CurrentSelection(), -1);
    EXPECT_EQ(RowButtons(), std::vector<bool>(7, false));
    // Only the question was asked (answered "Usuń").
    ASSERT_EQ(fAlerts.Count(), 1u);
    EXPECT_EQ(fAlerts.Last().buttons, (std::vector<std::string>{"Usuń", "Anuluj"}));
}

TEST_F(MainWindowTest, FailedInvoiceDeletionKeepsInvoiceAndLinesAndSaysWhy)
{
    // The trigger makes SQLite refuse any delete from the line table, with a message the test can
    // look for. The invoice must then stay as well: an invoice without its lines, or lines without
    // their invoice, would be a half-done deletion.
    fData.Exec("CREATE TRIGGER keep_lines BEFORE DELETE ON documents_zamowienie "
               "BEGIN SELECT RAISE(ABORT, 'lines are locked'); END;");
    ColumnListView* list = fWindow->DocumentView()->fList;
    SelectId(list, "1");
    kt::Click(fWindow->DocumentView()->fDeleteButton);
    kt::RunUntilIdle();

    EXPECT_EQ(fData.Value("SELECT count(*) FROM documents WHERE id=1"), "1");
    EXPECT_EQ(fData.Value("SELECT count(*) FROM documents_zamowienie WHERE id_document=1"), "2");
    // This differs from a successful deletion, where the question is the sole alert. The second
    // one has to pass on the database's own text.
    ASSERT_EQ(fAlerts.Count(), 2u) << "the question, then the failure";
    EXPECT_EQ(fAlerts.Last().title, "Kolvex");
    EXPECT_NE(fAlerts.Last().text.find("lines are locked"), std::string::npos)
        << fAlerts.Last().text;
    EXPECT_EQ(fAlerts.Last().buttons, std::vector<std::string>{"OK"});
    EXPECT_EQ(Column(list, 1), (std::vector<std::string>{"1", "2", "3"}));
    // The buttons are off even though the invoice is still listed. That differs from answering
    // "Anuluj", which leaves selection and buttons as they were.
    EXPECT_EQ(RowButtons(), std::vector<bool>(7, false));
}

TEST_F(MainWindowTest, DeletingAClientOrProductReloadsWithoutSelection)
{
    struct Case {
        const char* name;
        ColumnListView* list;
        BButton* button;
        const char* table;
        std::vector<std::string> idsLeft;
    };
    // The list and button pointers are taken once, before anything is deleted, so a reload has to
    // refill the same views rather than replace them.
    const Case cases[] = {
        {"client", fWindow->ClientView()->fList, fWindow->ClientView()->fDeleteButton, "clients",
         {"1", "2", "4"}},
        {"product", fWindow->ProductView()->fList, fWindow->ProductView()->fDeleteButton,
         "products", {"1", "2", "4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SelectId(c.list, "3");
        kt::Click(c.button);
        kt::RunUntilIdle();
        EXPECT_EQ(fData.Value(std::string("SELECT count(*) FROM ") + c.table + " WHERE id=3"),
                  "0");
        // Each table starts with ids 1 to 4, so after deleting 3 the gap stays and the other ids
        // keep their values.
        EXPECT_EQ(Column(c.list, 1), c.idsLeft);
        EXPECT_EQ(c.list->CurrentSelection(), -1);
        EXPECT_EQ(RowButtons(), std::vector<bool>(7, false));
    }
    // Stored invoices keep their own copy of the buyer.
    EXPECT_EQ(fData.Value("SELECT count(*) FROM documents"), "3");
}

TEST_F(MainWindowTest, EachDeletionAsksNamingTheRecordAndAnulujKeepsIt)
{
    struct Case {
        const char* name;
        ColumnListView* list;
        BButton* button;
        const char* table;
        const char* question;
    };
    // All three cases delete id 3, but the question names the record as a user knows it: an
    // invoice by its number, a client or product by its name.
    const Case cases[] = {
        {"invoice", fWindow->DocumentView()->fList, fWindow->DocumentView()->fDeleteButton,
         "documents", "Usunąć fakturę nr 0002/2006?"},
        {"client", fWindow->ClientView()->fList, fWindow->ClientView()->fDeleteButton, "clients",
         "Usunąć kontrahenta „Beta”?"},
        {"product", fWindow->ProductView()->fList, fWindow->ProductView()->fDeleteButton,
         "products", "Usunąć produkt / usługę „Usługa”?"},
    };
    // Counted before any deletion, to be compared at the end with what is left.
    const std::string invoiceLines = fData.Value("SELECT count(*) FROM documents_zamowienie");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string count = std::string("SELECT count(*) FROM ") + c.table + " WHERE id=3";
        SelectId(c.list, "3");
        // Rows and buttons are recorded after the selection and before the click, so the check
        // after "Anuluj" includes the enabled buttons of the chosen row.
        const std::vector<std::string> shown = Column(c.list, 1);
        const std::vector<bool> buttons = RowButtons();
        // Forgets the alerts of the previous case, so the counts of 1 and then 2 below hold for
        // every round of the loop.
        fAlerts.Clear();
        fAlerts.QueueAnswer(1); // "Anuluj"
        kt::Click(c.button);
        kt::RunUntilIdle();
        ASSERT_EQ(fAlerts.Count(), 1u);
        const BAlert::Shown& alert = fAlerts.Last();
        EXPECT_EQ(alert.title, "Kolvex");
        // Only the first line of the text is compared; the alert may say more below it. For a text
        // without a line break, find gives npos and substr returns the whole of it.
        EXPECT_EQ(alert.text.substr(0, alert.text.find('\n')), c.question);
        EXPECT_EQ(alert.buttons, (std::vector<std::string>{"Usuń", "Anuluj"}));
        EXPECT_EQ(alert.type, B_WARNING_ALERT);
        // Nothing changed: the record, the list, its selection and buttons.
        EXPECT_EQ(fData.Value(count), "1");
        EXPECT_EQ(Column(c.list, 1), shown);
        EXPECT_EQ(c.list->ItemAt(c.list->CurrentSelection())->ColumnText(1), std::string("3"));
        EXPECT_EQ(RowButtons(), buttons);

        // The row is not selected again. The second click works on the selection that "Anuluj"
        // left in place, which proves it is still usable.
        fAlerts.QueueAnswer(0); // "Usuń"
        kt::Click(c.button);
        kt::RunUntilIdle();
        EXPECT_EQ(fAlerts.Count(), 2u);
        EXPECT_EQ(fData.Value(count), "0");
        EXPECT_EQ(c.list->CountItems(), int32(shown.size()) - 1);
    }
    // The invoice went with its one line; nothing else was touched.
    EXPECT_EQ(fData.Value("SELECT count(*) FROM documents_zamowienie"),
              std::to_string(std::stoi(invoiceLines) - 1));
}

TEST_F(MainWindowTest, RowCommandsWithoutSelectionDoNothing)
{
    // The row buttons are off without a selection, so the codes are posted directly to reach the
    // handlers behind them.
    const uint32 codes[] = {kMsgDeleteDocument, kMsgDeleteClient, kMsgDeleteProduct,
                            kMsgEditDocument,   kMsgEditClient,   kMsgEditProduct,
                            kMsgPrintDocument};
    for (uint32 code : codes)
        Send(code);
    // The three counts are strings joined end to end, not added: 3 invoices, 4 clients and 4
    // products read "344".
    EXPECT_EQ(fData.Value("SELECT count(*) FROM documents") +
                  fData.Value("SELECT count(*) FROM clients") +
                  fData.Value("SELECT count(*) FROM products"),
              "344");
    // One window means that neither an editor nor a print choice was opened for a missing row.
    EXPECT_EQ(kt::Windows().size(), 1u);
    EXPECT_EQ(fWindow->DocumentView()->fList->CountItems(), 3);
    EXPECT_EQ(fAlerts.Count(), 0u) << "nothing selected, nothing to ask about";
}

// Each "Zestawienia" item opens its report window, once: chosen again, the open one
// comes forward. The lists stay as they were.
TEST_F(MainWindowTest, ReportItemsOpenTheirWindowOnceEach)
{
    // Holds the windows in the order they were opened. The reports stay open from round to round,
    // so after the fourth item the list has five windows.
    std::vector<BWindow*> opened{fWindow};
    for (const char* label : {"Lista faktur", "Lista niezapłaconych faktur",
                              "Podsumowanie - bieżący miesiąc", "Podsumowanie - ostatnie 30 dni"}) {
        SCOPED_TRACE(label);
        ASSERT_TRUE(ChooseItem(label));
        kt::RunUntilIdle();
        // The menu label is also what the report window is found by, so renaming one without the
        // other fails here.
        BWindow* report = kt::FindWindow(label);
        ASSERT_NE(report, nullptr);
        opened.push_back(report);
        ASSERT_TRUE(ChooseItem(label));
        kt::RunUntilIdle();
        // Comparing the whole list after the second choice catches both a duplicate report and an
        // earlier window that has gone.
        EXPECT_EQ(kt::Windows(), opened);
        EXPECT_EQ(fWindow->DocumentView()->fList->CountItems(), 3);
        EXPECT_EQ(RowButtons(), std::vector<bool>(7, false));
    }
    EXPECT_EQ(fAlerts.Count(), 0u);
}

TEST_F(MainWindowTest, QuitItemEndsTheApplication)
{
    // A second window is opened first, so that quitting has to close more than the main one.
    Send(kMsgShowAbout);
    ASSERT_EQ(kt::Windows().size(), 2u);
    ASSERT_TRUE(ChooseItem("Koniec      SHIFT+W"));
    kt::RunUntilIdle();
    EXPECT_TRUE(kt::Windows().empty());
}

// "Koniec      SHIFT+W" does what its label says, from the list as from anywhere that
// takes no typing.
TEST_F(MainWindowTest, ShiftWEndsTheApplication)
{
    // The key goes to the widget that has the focus, and Qt returns null when there is none, so
    // the list is focused first.
    kt::Focus(fWindow->DocumentView()->fList);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_W, Qt::ShiftModifier);
    kt::RunUntilIdle();
    EXPECT_TRUE(kt::Windows().empty());
}

TEST_F(MainWindowTest, CloseBoxEndsTheApplicationWithOtherWindowsOpen)
{
    Send(kMsgShowAbout);
    Send(kMsgAddClient);
    // Makes sure another window is really open; otherwise closing the main one would prove nothing
    // about the rest.
    ASSERT_GE(kt::Windows().size(), 2u);
    kt::CloseWindow(fWindow);
    kt::RunUntilIdle();
    EXPECT_TRUE(kt::Windows().empty());
}

TEST_F(MainWindowTest, EditorOfAKindOpensOnceAndKeepsItsRecord)
{
    struct Case {
        const char* name;
        uint32 add, edit;
        ColumnListView* list;
        const char* viewName;
    };
    // An editor is recognised by the name of a view inside it, which does not depend on the
    // window's title or on whether it adds or edits.
    const Case cases[] = {
        {"client", kMsgAddClient, kMsgEditClient, fWindow->ClientView()->fList, "newclientdraw"},
        {"product", kMsgAddProduct, kMsgEditProduct, fWindow->ProductView()->fList,
         "newproductdraw"},
        {"invoice", kMsgAddDocument, kMsgEditDocument, fWindow->DocumentView()->fList,
         "newdocumentdraw"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SelectId(c.list, "1");
        Send(c.edit);
        BWindow* editor = kt::WindowWithView(c.viewName);
        ASSERT_NE(editor, nullptr);
        // With record 1 open, both editing record 2 and adding a new one are asked for. Neither
        // may open a second editor or replace the first: the count stays at the main window plus
        // one, and the pointer is the same.
        SelectId(c.list, "2");
        Send(c.edit);
        Send(c.add);
        EXPECT_EQ(kt::Windows().size(), 2u);
        EXPECT_EQ(kt::WindowWithView(c.viewName), editor);

        // Once closed, the same command opens a new one.
        kt::CloseWindow(editor);
        kt::RunUntilIdle();
        ASSERT_EQ(kt::WindowWithView(c.viewName), nullptr);
        Send(c.add);
        BWindow* second = kt::WindowWithView(c.viewName);
        ASSERT_NE(second, nullptr);
        // Closed so that the next kind starts with just the main window; the count of 2 above
        // depends on it.
        kt::CloseWindow(second);
        kt::RunUntilIdle();
    }
}

TEST_F(MainWindowTest, SettingsWindowOfAKindOpensOnceAndAgainAfterClosing)
{
    struct Case {
        const char* label;
        const char* viewName;
    };
    const Case cases[] = {
        {"Dane firmy...", "preffirmadraw"},
        {"Stawki VAT", "stawkivatdraw"},
        {"Jednostki miary", "jednostkidraw"},
        {"Kopie zapasowe...", "kopiezapasowedraw"},
    };
    // Two choices in a row must leave two windows, the main one and one settings window. After
    // closing it, the same item must open another, so a remembered window may not block the next
    // choice.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_TRUE(ChooseItem(c.label));
        kt::RunUntilIdle();
        BWindow* first = kt::WindowWithView(c.viewName);
        ASSERT_NE(first, nullptr);
        EXPECT_FALSE(first->IsHidden());
        ASSERT_TRUE(ChooseItem(c.label));
        kt::RunUntilIdle();
        EXPECT_EQ(kt::Windows().size(), 2u);

        kt::CloseWindow(first);
        kt::RunUntilIdle();
        ASSERT_TRUE(ChooseItem(c.label));
        kt::RunUntilIdle();
        BWindow* second = kt::WindowWithView(c.viewName);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(kt::Windows().size(), 2u);
        // Leaves the main window alone again before the next item, as the counts of 2 require.
        kt::CloseWindow(second);
        kt::RunUntilIdle();
    }
}

TEST_F(MainWindowTest, EveryPrintCommandOpensAnotherPrintChoice)
{
    SelectId(fWindow->DocumentView()->fList, "2");
    kt::Click(fWindow->DocumentView()->fPrintButton);
    // Both clicks come before the loop runs. Unlike the editors, a print choice is not limited to
    // one window, so both must open.
    kt::Click(fWindow->DocumentView()->fPrintButton);
    kt::RunUntilIdle();
    int printWindows = 0;
    // The comparison adds 1 for each window that holds a "pguidraw" view, so the main window is
    // not counted.
    for (BWindow* w : kt::Windows())
        printWindows += kt::FindView(w, "pguidraw") != nullptr;
    EXPECT_EQ(printWindows, 2);
}

TEST_F(MainWindowTest, TheStatusLineSaysWhereThePrintedInvoiceWent)
{
    ScriptedPrintService service;
    service.Install();
    const std::string path = fData.Path();
    // Cuts the file name off the data file's path, so the captured PDF lands in the same directory
    // as the test's data.
    service.CapturePdfIn(path.substr(0, path.rfind('/')));
    SelectId(fWindow->DocumentView()->fList, "2");
    kt::Click(fWindow->DocumentView()->fPrintButton);
    kt::RunUntilIdle();
    BWindow* choice = kt::WindowWithView("pguidraw");
    ASSERT_NE(choice, nullptr);
    // The copy is chosen before printing starts; the status text expected below is the one for a
    // copy.
    kt::Click(kt::FindView(choice, "kopia"));
    kt::RunUntilIdle();
    kt::Click(kt::FindView(choice, "drukuj"));
    kt::RunUntilIdle();
    ASSERT_EQ(service.Jobs().size(), 1u);
    // Without a file name the expected text would end after "w pliku " and could match a status
    // line that names no file.
    ASSERT_FALSE(service.Jobs()[0].pdf.empty());
    EXPECT_EQ(std::string(fWindow->StatusLine()->Text()), "Kopię faktury zapisano w pliku " + service.Jobs()[0].pdf);
}

TEST_F(MainWindowTest, DoubleClickOnAClientRowOpensItsEditor)
{
    ColumnListView* list = fWindow->ClientView()->fList;
    SelectId(list, "2");
    // Invoke stands in for the double click and acts on the selected row, so the row is chosen
    // first.
    list->Invoke();
    kt::RunUntilIdle();
    EXPECT_NE(kt::WindowWithView("newclientdraw"), nullptr);
}

// Uses no fixture, because ShellTest's window opens on a filled data file. Here the sandbox points
// at a missing file and the alert responder is in place before the window is made, so the alerts
// of the start are answered and counted.
TEST(MainWindowStartTest, MissingDataFileShowsThreeAlertsAndAnEmptyWorkingWindow)
{
    DataSandbox data;
    data.PointAtMissingFile();
    kt::AlertResponder alerts;
    auto* window = new CMainWindow();
    window->Show();
    kt::RunUntilIdle();

    // Exactly three alerts are expected although four lists are checked below, so opening the
    // purchase list adds none of its own.
    ASSERT_EQ(alerts.Count(), 3u);
    for (const BAlert::Shown& shown : alerts.Shown()) {
        EXPECT_EQ(shown.title, "Kolvex");
        EXPECT_EQ(shown.text, "Couldn't open data file.");
        EXPECT_EQ(shown.buttons, std::vector<std::string>{"OK"});
    }
    EXPECT_EQ(window->DocumentView()->fList->CountItems(), 0);
    EXPECT_EQ(window->ClientView()->fList->CountItems(), 0);
    EXPECT_EQ(window->ProductView()->fList->CountItems(), 0);
    EXPECT_EQ(window->PurchaseView()->fList->CountItems(), 0);
    EXPECT_EQ(window->TabView()->CountTabs(), 4);

    window->PostMessage(kMsgShowAbout);
    kt::RunUntilIdle();
    EXPECT_NE(kt::FindWindow("O programie"), nullptr);
    // Still three: a command that needs no data works and does not bring the alert up again.
    EXPECT_EQ(alerts.Count(), 3u);
    kt::CloseAllWindows();
}

} // namespace
