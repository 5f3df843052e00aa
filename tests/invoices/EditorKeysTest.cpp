// The invoice editor from the keyboard: Ctrl+S saves, Escape, "Anuluj" and the close box
// ask before throwing typing away, Enter in a line field adds the line; the payment tick;
// a copy of a stored invoice.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "invoices/CDocumentView.h"
#include "invoices/DateTextControl.h"
#include "invoices/DocumentPaymentFields.h"
#include "invoices/NewDocumentWindow.h"
#include "platform/interface/BButton.h"
#include "platform/interface/BCheckBox.h"
#include "platform/interface/BTextControl.h"
#include "tests/invoices/EditorFixture.h"

namespace {

// Sends keys, clicks and close requests to the invoice editor, then judges the result by whether
// the window is still live, which alerts were recorded and what SQL reads back from the data file.
// The catalogue is seeded before a test body runs; the test then opens an editor, changes fields
// and saves or leaves. An answer to a question has to be queued before the action that raises it.
// The helpers act on fEditor, so a test that builds its own window stores it there.
class EditorKeysTest : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        SeedCatalogue();
    }
    // A key with modifiers into the widget that has the keyboard in the editor.
    void Key(BTextControl* field, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The focus comes first so that the key starts from the given field, and the loop runs
        // afterwards so that the caller can check at once. The key may close the editor, so the
        // field must not be touched after this returns.
        kt::Focus(field);
        QTest::keyClick(kt::InputWidget(field), key, modifiers);
        kt::RunUntilIdle();
    }
    // The value comes back as one text, which is why queries join columns with '|' and compare a
    // whole row in one go.
    std::string Stored(const std::string& query) { return fData.Value(query); }
};

TEST_F(EditorKeysTest, CtrlSSavesAndEscapeLeavesWithoutAQuestionWhenNothingChanged)
{
    Open();
    Choose("fnabywca", "Kowalski i S-ka");
    AddProduct("SR1", "2");
    // The keyboard is in the place field here, not on the save button, so the shortcut has to work
    // from an ordinary text field.
    Key(Field("miejsce"), Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(kt::IsLive(fEditor));
    EXPECT_EQ(Stored("SELECT numer || '|' || nabywca_nazwa FROM documents"), "0001/2024|Kowalski i S-ka");
    EXPECT_EQ(fAlerts.Count(), 0u);

    // Ctrl+S says what stops the save, as the button does.
    Open();
    // No alert has been recorded up to here, so the count of one below belongs to this refused
    // save.
    Retype("numer", "");
    Key(Field("miejsce"), Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(kt::IsLive(fEditor));
    ASSERT_EQ(fAlerts.Count(), 1u);
    EXPECT_EQ(fAlerts.Last().text, "Pole „Numer faktury” nie może być puste.");
    CloseEditor();

    // Opened and left alone: Escape closes at once.
    fAlerts.Clear();
    Open("1");
    Key(Field("miejsce"), Qt::Key_Escape);
    EXPECT_FALSE(kt::IsLive(fEditor));
    EXPECT_EQ(fAlerts.Count(), 0u);
}

// Each way of leaving asks once something was typed; "Wróć" (the default) keeps the window
// and the typing, "Porzuć" leaves and stores nothing.
TEST_F(EditorKeysTest, LeavingAChangedInvoiceAsksFirst)
{
    // The trace shows the way as a number: 0 is Escape, 1 the cancel button, 2 the close box.
    enum Way { kEscape, kCancel, kCloseBox };
    for (Way way : {kEscape, kCancel, kCloseBox}) {
        SCOPED_TRACE(way);
        fAlerts.Clear();
        Open();
        // Text in a line field counts as a change even though no line was added.
        kt::Type(Field("nazwa_produktu"), "Klej");
        auto leave = [&] {
            if (way == kEscape)
                Key(Field("nazwa_produktu"), Qt::Key_Escape);
            else if (way == kCancel)
                Press("cancel");
            else
                kt::CloseWindow(fEditor);
            kt::RunUntilIdle();
        };
        // An answer is the index into the alert's buttons, {"Porzuć", "Wróć"}: 1 keeps the editor
        // and 0 leaves it.
        fAlerts.QueueAnswer(1); // "Wróć"
        leave();
        ASSERT_EQ(fAlerts.Count(), 1u);
        EXPECT_EQ(fAlerts.Last().text, "Porzucić zmiany?");
        EXPECT_EQ(fAlerts.Last().buttons, (std::vector<std::string>{"Porzuć", "Wróć"}));
        // This has to be an ASSERT, because the second leave() acts on the same window.
        ASSERT_TRUE(kt::IsLive(fEditor));
        EXPECT_EQ(Shown("nazwa_produktu"), "Klej");
        fAlerts.QueueAnswer(0); // "Porzuć"
        leave();
        EXPECT_FALSE(kt::IsLive(fEditor));
        EXPECT_EQ(Stored("SELECT count(*) FROM documents"), "0");
    }
}

TEST_F(EditorKeysTest, EnterInALineFieldAddsTheLine)
{
    Open();
    kt::Type(Field("nazwa_produktu"), "Klej");
    kt::Type(Field("ilosc"), "2");
    kt::Type(Field("netto"), "3,50");
    kt::Type(Field("vat"), "23");
    kt::Type(Field("pkwiu"), "20.52");
    kt::Type(Field("jm"), "opak.");
    kt::Press(Field("jm"), kt::Key::Enter);
    kt::RunUntilIdle();
    ASSERT_EQ(Lines().size(), 1u);
    // 2 x 3.50 is 7.00 net, 23 % of it is 1.61, so 8.61 gross. The unit price comes last, with the
    // typed comma turned into a point.
    EXPECT_EQ(Lines()[0], (std::vector<std::string>{"Klej", "2", "7.00", "23", "8.61", "20.52", "opak.", "3.50"}));
    EXPECT_EQ(Shown("nazwa_produktu"), "") << "the fields are free for the next line";

    // A name already on the invoice: the add button is off, and so is Enter.
    kt::Type(Field("nazwa_produktu"), "Klej");
    // Enter does nothing here and raises no alert; the refusal with a message belongs to the add
    // message itself.
    kt::Press(Field("nazwa_produktu"), kt::Key::Enter);
    kt::RunUntilIdle();
    EXPECT_EQ(Lines().size(), 1u);
    EXPECT_EQ(fAlerts.Count(), 0u);
}

TEST_F(EditorKeysTest, ThePaymentIsTickedWithItsDayAndSavedWithTheInvoice)
{
    SeedStoredInvoice(); // cash, issued 2006-12-25
    Open("5");
    DocumentPaymentFields* payment = fEditor->Payment();
    EXPECT_EQ(payment->Tick()->Value(), B_CONTROL_ON) << "cash is paid on the day of issue";
    EXPECT_EQ(kt::Text(payment->Day()), "2006-12-25");
    kt::Click(payment->Tick());
    kt::RunUntilIdle();
    EXPECT_EQ(payment->Tick()->Value(), B_CONTROL_OFF);
    EXPECT_FALSE(kt::IsEnabled(payment->Day()));
    kt::Click(payment->Tick());
    kt::RunUntilIdle();
    // Cleared first so that the field holds just the typed day. No Enter or Tab follows, yet the
    // save stores 31.12.2006 as 2006-12-31.
    kt::ClearText(payment->Day());
    kt::Type(payment->Day(), "31.12.2006");
    Press("save");
    EXPECT_FALSE(kt::IsLive(fEditor));
    EXPECT_EQ(Stored("SELECT paid || '|' || paid_on FROM invoice_payments WHERE document_id=5"), "1|2006-12-31");

    Open("5");
    EXPECT_EQ(kt::Text(fEditor->Payment()->Day()), "2006-12-31");
    kt::Click(fEditor->Payment()->Tick());
    kt::RunUntilIdle();
    Press("save");
    // In SQL, joining with NULL gives NULL, so ifnull keeps the row readable when the day is
    // missing: "0|" is unpaid without a day.
    EXPECT_EQ(Stored("SELECT paid || '|' || ifnull(paid_on, '') FROM invoice_payments WHERE document_id=5"), "0|");

    // A day that does not exist refuses the save, and says why.
    Open("5");
    kt::Click(fEditor->Payment()->Tick());
    kt::RunUntilIdle();
    kt::ClearText(fEditor->Payment()->Day());
    kt::Type(fEditor->Payment()->Day(), "30.02.2007");
    fAlerts.Clear();
    Press("save");
    EXPECT_TRUE(kt::IsLive(fEditor));
    ASSERT_EQ(fAlerts.Count(), 1u);
    EXPECT_EQ(fAlerts.Last().text, "Pole „Data zapłaty” musi zawierać istniejącą datę w postaci RRRR-MM-DD.");
}

TEST_F(EditorKeysTest, ANewInvoiceLeftAloneFollowsItsFormOfPayment)
{
    Open();
    DocumentPaymentFields* payment = fEditor->Payment();
    EXPECT_EQ(payment->Tick()->Value(), B_CONTROL_OFF) << "a transfer";
    Choose("fzaplata", "Gotówka");
    EXPECT_EQ(payment->Tick()->Value(), B_CONTROL_ON);
    EXPECT_EQ(kt::Text(payment->Day()), kToday);
    Choose("fnabywca", "Kowalski i S-ka");
    AddProduct("NK", "1");
    Press("save");
    // The tick was set by the form of payment and not by a click, so the save writes no payment
    // row.
    EXPECT_EQ(Stored("SELECT count(*) FROM invoice_payments"), "0") << "nothing marked: cash is paid on issue";
}

TEST_F(EditorKeysTest, ACopyTakesBuyerLinesAndPaymentUnderTheNextNumberAndToday)
{
    SeedStoredInvoice();
    // The id goes in as the fourth argument, with null as the third, to get a copy instead of the
    // stored invoice.
    fEditor = new NewDocumentWindow(fHost->Frame(), fView, nullptr, "5");
    fEditor->Show();
    kt::RunUntilIdle();
    // The number follows the stored 0007/2005 and stays in its series, although the copy is dated
    // 2024.
    EXPECT_STREQ(fEditor->Title(), "Faktura 0008 / 2005");
    EXPECT_EQ(Shown("nabywca"), "Alfa");
    EXPECT_EQ(Shown("adres"), "Polna 1");
    EXPECT_EQ(Shown("DataW"), kToday);
    EXPECT_EQ(Shown("DataS"), kToday);
    EXPECT_EQ(Shown("miejsce"), "Łódź") << "the firm's place, not the copied invoice's";
    EXPECT_EQ(Marked("fzaplata"), "Gotówka");
    EXPECT_EQ(Marked("termin"), "21 dni");
    ASSERT_EQ(Lines().size(), 2u);
    EXPECT_EQ(Lines()[0][0], "Śruba M6");
    EXPECT_EQ(Lines()[1][0], "Usługa montażu");

    // Not stored yet: leaving asks.
    fAlerts.QueueAnswer(1);
    // Nothing was typed, but an unsaved copy already counts as a change. The queued answer keeps
    // the window for the save below.
    Key(Field("miejsce"), Qt::Key_Escape);
    EXPECT_TRUE(kt::IsLive(fEditor));
    ASSERT_EQ(fAlerts.Count(), 1u);
    Press("save");
    EXPECT_FALSE(kt::IsLive(fEditor));
    EXPECT_EQ(Stored("SELECT numer || '|' || data_wystawienia || '|' || nabywca_nazwa FROM documents WHERE id<>5"),
              "0008/2005|2024-01-25|Alfa");
    EXPECT_EQ(Stored("SELECT count(*) FROM documents_zamowienie WHERE id_document<>'5'"), "2");
    EXPECT_EQ(Stored("SELECT count(*) FROM documents_zamowienie WHERE id_document='5'"), "2") << "the original stays";
}

} // namespace
