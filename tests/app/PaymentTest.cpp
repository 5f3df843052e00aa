// The invoice list's menu as a user works it: payments (the "Zapłata" column, several
// invoices chosen with the keyboard, the payment window) and "Kopiuj dokument".
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTreeView>

#include "app/CMainWindow.h"
#include "invoices/CDocumentView.h"
#include "invoices/CZaplata.h"
#include "invoices/DateTextControl.h"
#include "invoices/DocumentItem.h"
#include "invoices/NewDocumentWindow.h"
#include "platform/interface/BButton.h"
#include "platform/columnlist/ColumnListView.h"
#include "store/DateRules.h"
#include "tests/app/ShellTest.h"

namespace {

using Texts = std::vector<std::string>;

// Fixes today at 2027-01-12 and stores four invoices around it: one not yet due, one 16 days late,
// one cash and one a day late. The tests drive the list by keyboard through its Qt widget and
// check the payment column, the payment table and the windows that open.
class PaymentTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // Set before the window opens, since the column's texts are counted from this day.
        SetTodayForTests("2027-01-12");
        // Terms: 1 is 7 days, 2 is 14. Cash is form 0.
        fData.Exec("INSERT INTO documents (id, numer, suma_brutto, data_wystawienia, forma_platnosci, termin) VALUES"
                   " (1, '0001/2027', '10.00', '2027-01-02', '1', '2'),"  // due 01-16
                   " (2, '0002/2027', '20.00', '2026-12-20', '1', '1'),"  // due 12-27
                   " (3, '0003/2027', '30.00', '2027-01-05', '0', '0'),"  // cash
                   " (4, '0004/2027', '40.00', '2027-01-04', '1', '1')"); // due 01-11
        fWindow = OpenMainWindow();
        fList = fWindow->DocumentView()->fList;
    }
    void TearDown() override
    {
        SetTodayForTests("");
        ShellTest::TearDown();
    }

    Texts Payments() const { return Column(fList, DocumentItem::kPaymentColumn); }
    // The list's peer is the Qt widget behind it. The cast is unchecked, so it holds only while
    // that widget is a QTreeView.
    QTreeView* Tree() const { return static_cast<QTreeView*>(fList->Peer()); }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(Tree(), key, modifiers);
        kt::RunUntilIdle();
    }
    // Opens the list's menu with Shift+F10 and takes the item `downs` steps down.
    void ChooseFromListMenu(int downs)
    {
        Tree()->setFocus();
        Key(Qt::Key_F10, Qt::ShiftModifier);
        // The keys below go to the open popup, not to the tree. ASSERT_NE returns from this method
        // alone, so the calling test carries on after a failure.
        QWidget* menu = QApplication::activePopupWidget();
        ASSERT_NE(menu, nullptr) << "the menu did not open";
        for (int i = 0; i < downs; i++)
            QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
        kt::RunUntilIdle();
    }

    CMainWindow* fWindow = nullptr;
    ColumnListView* fList = nullptr;
};

TEST_F(PaymentTest, TheColumnSaysPaidDueOrHowLongOverdue)
{
    // From 2026-12-27 to 2027-01-12 is 16 days, and from 01-11 one day. The cash invoice counts as
    // paid on its day of issue without a stored payment.
    EXPECT_EQ(Payments(), (Texts{"do 2027-01-16", "po terminie (16 dni)", "zapłacona 2027-01-05",
                                 "po terminie (1 dzień)"}));
    // Sorted by when the money was due: the longest overdue first, the paid last.
    fList->SetSortKey(DocumentItem::kPaymentColumn, true);
    // Sorting by the shown text would put "do 2027-01-16" first, so the order has to come from the
    // dates behind it.
    fList->SortItems();
    EXPECT_EQ(Column(fList, 1), (Texts{"2", "4", "1", "3"}));
}

TEST_F(PaymentTest, SeveralInvoicesAreMarkedPaidOnTheDayTypedAndUnmarkedAgain)
{
    Tree()->setFocus();
    Key(Qt::Key_Home); // the first row
    // Shift keeps the first row and adds the second, so invoices 1 and 2 are chosen.
    Key(Qt::Key_Down, Qt::ShiftModifier);
    ASSERT_EQ(fList->CountSelected(), 2);
    EXPECT_FALSE(kt::IsEnabled(fWindow->DocumentView()->fEditButton)) << "one row's buttons wait for one row";

    // "Kopiuj dokument" takes one invoice: the first enabled item is the payment.
    ChooseFromListMenu(1);
    auto* window = dynamic_cast<CZaplata*>(kt::WindowWithView("zaplatadraw"));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(kt::Text(window->DateField()), "2027-01-12") << "today by default";
    kt::ClearText(window->DateField());
    // Typed as day.month.year, but expected below as 2027-01-10 in both the column and the table.
    kt::Type(window->DateField(), "10.01.2027");
    kt::Press(window->DateField(), kt::Key::Enter);
    kt::RunUntilIdle();
    EXPECT_FALSE(kt::IsLive(window));
    EXPECT_EQ(Payments(), (Texts{"zapłacona 2027-01-10", "zapłacona 2027-01-10", "zapłacona 2027-01-05",
                                 "po terminie (1 dzień)"}));
    // The cash invoice shows as paid yet has no row here; just the two marked invoices do.
    EXPECT_EQ(fData.Query("SELECT document_id, paid, paid_on FROM invoice_payments ORDER BY document_id"),
              (std::vector<Texts>{{"1", "1", "2027-01-10"}, {"2", "1", "2027-01-10"}}));

    // The cash invoice, and the second one again, marked unpaid.
    Key(Qt::Key_Down);
    Key(Qt::Key_Up, Qt::ShiftModifier);
    ChooseFromListMenu(2);
    // Unmarked, the cash invoice is due on its day of issue, 01-05, which is 7 days before today.
    // Invoice 1 was not chosen and stays paid.
    EXPECT_EQ(Payments(), (Texts{"zapłacona 2027-01-10", "po terminie (16 dni)", "po terminie (7 dni)",
                                 "po terminie (1 dzień)"}));
}

TEST_F(PaymentTest, ADayThatDoesNotExistIsRefusedAndNothingIsMarked)
{
    fList->Select(0);
    kt::RunUntilIdle();
    ChooseFromListMenu(2); // below "Kopiuj dokument"

    auto* window = dynamic_cast<CZaplata*>(kt::WindowWithView("zaplatadraw"));
    ASSERT_NE(window, nullptr);
    kt::ClearText(window->DateField());
    // February has no 31st day, so the date must be refused rather than carried over into March.
    kt::Type(window->DateField(), "31.02.2027");
    kt::Press(window->DateField(), kt::Key::Enter);
    kt::RunUntilIdle();
    ASSERT_EQ(fAlerts.Count(), 1u);
    EXPECT_NE(fAlerts.Last().text.find("Data zapłaty"), std::string::npos) << fAlerts.Last().text;
    EXPECT_TRUE(kt::IsLive(window)) << "the window keeps what was typed";
    EXPECT_EQ(fData.Value("SELECT count(*) FROM invoice_payments"), "0");
    EXPECT_EQ(Payments()[0], "do 2027-01-16");
    // Escape leaves without marking.
    kt::Press(window->DateField(), kt::Key::Escape);
    kt::RunUntilIdle();
    EXPECT_FALSE(kt::IsLive(window));
    EXPECT_EQ(fData.Value("SELECT count(*) FROM invoice_payments"), "0");
}

TEST_F(PaymentTest, CopyDocumentOpensANewInvoiceFilledFromTheChosenOne)
{
    // Written after the main window opened, so the buyer and the line in the editor have to come
    // from the database when the copy is made.
    fData.Exec("UPDATE documents SET nabywca_nazwa='Hurtownia Łąka' WHERE id=2;"
               "INSERT INTO documents_zamowienie (id_document, nazwa, ilosc, suma_netto, vat, netto) "
               "VALUES ('2', 'Klej', '2', '20.00', '23', '10.00')");
    Tree()->setFocus();
    // Home and then Down choose the second row, invoice 2.
    Key(Qt::Key_Home);
    Key(Qt::Key_Down);
    ChooseFromListMenu(1);
    auto* editor = dynamic_cast<NewDocumentWindow*>(kt::WindowWithView("newdocumentdraw"));
    ASSERT_NE(editor, nullptr);
    // The copy takes the number after the highest one, 0004/2027, and today's date, not the
    // 0002/2027 and 2026-12-20 of its source.
    EXPECT_STREQ(editor->Title(), "Faktura 0005 / 2027");
    EXPECT_EQ(kt::Text(kt::FindView(editor, "nabywca")), "Hurtownia Łąka");
    EXPECT_EQ(kt::Text(kt::FindView(editor, "DataW")), "2027-01-12");
    ASSERT_EQ(editor->LineList()->CountItems(), 1);
    EXPECT_STREQ(editor->LineList()->ItemAt(0)->ColumnText(2), "Klej");
    EXPECT_TRUE(editor->DocumentId().empty()) << "a new invoice";
}

} // namespace
