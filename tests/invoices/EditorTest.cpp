// The invoice editor's header, look-ups and line items, driven through its real controls.
#include <gtest/gtest.h>

#include "EditorFixture.h"
#include "invoices/NewDocumentWindow.h"
#include "platform/columnlist/ColumnListView.h"
#include "platform/interface/BButton.h"
#include "platform/interface/BCheckBox.h"
#include "platform/columnlist/CLVListItem.h"
#include "platform/interface/BChooserField.h"
#include "platform/interface/BMenu.h"
#include "platform/interface/BMenuField.h"
#include "platform/interface/BMenuItem.h"
#include "platform/interface/BTextControl.h"
#include "platform/interface/BTextView.h"
#include "platform/interface/BMenu.h"

#include <QMenu>

namespace {

using Texts = std::vector<std::string>;

// Checks the editor's header, look-ups, typing filters, line items and saved rows by working its
// named controls. A test opens the editor, acts through the fixture's helpers, then compares shown
// texts, list columns, the total label or values read back by SQL. Expected amounts follow from
// the seeded catalogue: SR1 is 2.50 at 22 %, US1 is 10.00 with no VAT added, NK is 0.40 at 7 %.
// Line tests turn on ChangePosition(), the index of the line opened for change or -1, which
// decides whether the add button adds or overwrites. After a raw key press, click or posted
// message the loop has to run before the result is checked.
const rgb_color kRed = {255, 0, 0, 255};
// Text in this colour is unmarked; a refusal turns the text of the field it names to kRed.
const rgb_color kBlack = {0, 0, 0, 255};

class EditorTest : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        SeedCatalogue();
    }

    // Returned as a string so that comparisons look at the text and not at pointers.
    std::string Label(const char* button) const { return Button(button)->Label(); }
    // The colour belongs to the inner text view, which is also the view that CurrentFocus()
    // reports for a text field.
    rgb_color FieldColour(const char* name) const { return Field(name)->TextView()->TextColor(); }
    bool Enabled(const char* button) const { return Button(button)->IsEnabled(); }
};

TEST_F(EditorTest, NewInvoiceIsPrefilled)
{
    // One stored number is enough to steer the prefill: after 0007/2005 comes 0008, still in
    // series 2005 although today is in 2024.
    fData.Exec("INSERT INTO documents (id, numer) VALUES (1, '0007/2005')");
    Open();

    EXPECT_EQ(Shown("numer"), "0008");
    EXPECT_EQ(Shown("seria"), "2005");
    EXPECT_EQ(Shown("miejsce"), "Łódź");
    EXPECT_EQ(Shown("DataW"), kToday);
    EXPECT_EQ(Shown("DataS"), kToday);
    EXPECT_EQ(Marked("fzaplata"), "Przelew");
    EXPECT_EQ(kt::Find<BMenuField>(fEditor, "fzaplata")->ButtonLabel(), std::string("Przelew"));
    EXPECT_EQ(Marked("termin"), "14 dni");
    // From 2024-01-25, six days reach the end of January and eight more make 14: 2024-02-08.
    EXPECT_EQ(Shown("dataT"), "2024-02-08") << "today plus the second term, once running";
    EXPECT_EQ(Shown("nabywca"), "");
    EXPECT_EQ(std::string(fEditor->Title()), "Faktura 0008 / 2005");
    EXPECT_TRUE(Enabled("save"));
    EXPECT_FALSE(Enabled("add"));
    EXPECT_FALSE(Enabled("del"));
    // A new invoice starts with no space before "zł", while a recomputed total has one. The
    // strings are compared exactly, so the two forms must not be mixed up.
    EXPECT_EQ(Total(), "Do zapłaty: 0.00zł");
    EXPECT_TRUE(Lines().empty());
}

TEST_F(EditorTest, MenusListTheDatabaseRows)
{
    Open();
    const auto labels = [this](const char* field) {
        Texts texts;
        BMenu* menu = Menu(field);
        // A menu that is not found leaves the list empty, so the comparison below fails instead of
        // the test crashing.
        for (int32 i = 0; menu && i < menu->CountItems(); i++)
            texts.push_back(menu->ItemAt(i)->Label());
        return texts;
    };
    EXPECT_EQ(labels("fzaplata"), (Texts{"Gotówka", "Przelew"}));
    // The terms run by length and not as text, which would put "14 dni" before "7 dni". The
    // default is the second one.
    EXPECT_EQ(labels("termin"), (Texts{"7 dni", "14 dni", "21 dni", "30 dni", "60 dni"}));
    const auto choices = [this](const char* field) {
        Texts texts;
        BChooserField* chooser = Chooser(field);
        for (int32 i = 0; chooser && i < chooser->CountChoices(); i++)
            texts.push_back(std::string(chooser->LabelAt(i)) + "|" + chooser->DetailAt(i));
        return texts;
    };
    // The two choosers in Polish collation, each product's name beside its code.
    EXPECT_EQ(choices("fnabywca"), (Texts{"Alfa|", "Alfa|", "Kowalski i S-ka|"}));
    EXPECT_EQ(choices("fkod"), (Texts{"NK|Nakrętka", "SR1|Śruba M6", "US1|Usługa montażu"}));
}

TEST_F(EditorTest, StoredInvoiceIsLoadedWithItsOwnDates)
{
    SeedStoredInvoice();
    Open("5");

    EXPECT_EQ(Shown("numer"), "0007");
    EXPECT_EQ(Shown("seria"), "2005");
    EXPECT_EQ(Shown("miejsce"), "Radom");
    EXPECT_EQ(Shown("DataW"), "2006-12-25");
    EXPECT_EQ(Shown("DataS"), "2006-12-20") << "not today";
    EXPECT_EQ(Marked("fzaplata"), "Gotówka");
    EXPECT_EQ(Marked("termin"), "21 dni");
    // The third term counts from the stored issue date: 2006-12-25 plus 21 days is 2007-01-15.
    EXPECT_EQ(Shown("dataT"), "2007-01-15");
    EXPECT_EQ(Shown("nabywca"), "Alfa");
    EXPECT_EQ(Shown("adres"), "Polna 1");
    EXPECT_EQ(std::string(fEditor->Title()), "Faktura 0007 / 2005");
    // 3 x 2.50 is 7.50 net and 22 % adds 1.65, giving 9.15; the "zw" line adds no VAT, so net and
    // gross are both 10.00. A rate loaded from the data file is shown with its percent sign.
    EXPECT_EQ(Lines(), (std::vector<Texts>{
                           {"Śruba M6", "3", "7.50", "22%", "9.15", "25.93", "szt.", "2.50"},
                           {"Usługa montażu", "1", "10.00", "zw", "10.00", "45.21", "usł.", "10.00"},
                       }));
    // Column 1 holds a number for a stored line; a line added in the editor shows the text "id"
    // there.
    EXPECT_EQ(fEditor->LineList()->ItemAt(0)->ColumnText(1), std::string("11"));
    EXPECT_EQ(Total(), "Do zapłaty: 19.15 zł");
}

TEST_F(EditorTest, UnknownIdOpensAnEmptyHeader)
{
    Open("42");
    EXPECT_EQ(Shown("numer"), "");
    EXPECT_EQ(Shown("seria"), "");
    EXPECT_EQ(Shown("miejsce"), "");
    // The dates fall back to today even when no invoice is found, while number, series and place
    // stay empty.
    EXPECT_EQ(Shown("DataW"), kToday);
    EXPECT_TRUE(Lines().empty());
    EXPECT_EQ(Total(), "Do zapłaty: 0.00 zł");
    EXPECT_FALSE(Enabled("save")) << "no number";
}

TEST_F(EditorTest, IssueDateCommitRecomputesTheDueDateSaleDateDoesNot)
{
    Open();
    Retype("DataW", "2006-12-25");
    // 2006-12-25 plus the default 14 days is 2007-01-08.
    EXPECT_EQ(Shown("dataT"), "2007-01-08");
    Retype("DataS", "2008-02-20");
    EXPECT_EQ(Shown("dataT"), "2007-01-08");
    Choose("termin", "60 dni");
    // A change of term counts from the issue date again, not from the later sale date: 2006-12-25
    // plus 60 days is 2007-02-23.
    EXPECT_EQ(Shown("dataT"), "2007-02-23");
}

TEST_F(EditorTest, TypingIsFilteredAndLimited)
{
    struct Case {
        const char* field;
        const char* typed;
        const char* kept;
    };
    // A character the field does not take is dropped and typing goes on until the limit: "12a345"
    // loses the "a" and stops after four digits as 1234. In "1,5.25zł" the comma becomes the one
    // point allowed, so the second point and the letters go and 1.525 is left. Unit and rate are
    // limited in bytes: "usł." already fills five, as "ł" takes two.
    const Case cases[] = {
        {"numer", "12a345", "1234"},
        {"seria", "FV/2024/ABCD", "FV/2024/AB"},
        {"DataW", "2024.01-30x99", "2024.01-30"},
        {"ilosc", "12x3456789", "12345678"},
        // The decimal comma is the point; a field holds one.
        {"ilosc", "2,5", "2.5"},
        {"netto", "0,45", "0.45"},
        {"netto", "1,5.25zł", "1.525"},
        // A percentage, or a rate FA(3) names, in five bytes.
        {"vat", "2%3y", "2%3"},
        {"vat", "np IIx", "np II"},
        {"pkwiu", "25.93-1a", "25.93-1"},
        {"jm", "usł.x", "usł."}, // as long as the dictionary's longest unit, "godz."
        {"nazwa_produktu", "Żółta śruba", "Żółta śruba"},
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        // Some fields are prefilled and some occur twice in the table, so old text has to go
        // before the limit can be tested.
        kt::ClearText(Field(c.field));
        kt::Type(Field(c.field), c.typed);
        EXPECT_EQ(Shown(c.field), c.kept);
    }
}

TEST_F(EditorTest, TypedCommaAmountsMakeTheLineAndAreSavedWithThePoint)
{
    Open();
    Choose("fnabywca", "Alfa");
    Choose("fkod", "NK");
    kt::ClearText(Field("ilosc"));
    kt::Type(Field("ilosc"), "2,5");
    kt::ClearText(Field("netto"));
    // Pasting reaches the field by another route than typing, and its comma has to become a point
    // as well.
    kt::Paste(Field("netto"), "4,20");
    Press("add");
    ASSERT_EQ(Lines().size(), 1u);
    // 2.5 x 4.20 is 10.50; 7 % of that is 0.735, rounded to 0.74, which makes 11.24 gross.
    EXPECT_EQ(Lines()[0],
              (Texts{"Nakrętka", "2.5", "10.50", "7%", "11.24", "25.94", "szt.", "4.20"}))
        << "2,5 x 4,20 is 10,50, not 25 x 420";
    EXPECT_EQ(Total(), "Do zapłaty: 11.24 zł");
    Press("save");
    EXPECT_EQ(fData.Value("SELECT ilosc || ' ' || netto || ' ' || suma_netto FROM "
                          "documents_zamowienie"),
              "2.5 4.20 10.50");
}

TEST_F(EditorTest, DatesTypedThePolishWayTakeTheStoredFormOnCommit)
{
    struct Case {
        const char* field;
        const char* typed;
        kt::Key commit;
        const char* shown;
        const char* due; // of the default 14 days
    };
    // Day-first dates with dots or dashes are turned round and padded, so 5.1.2026 becomes
    // 2026-01-05. A day that does not exist, or eight digits without separators, stays as typed
    // and empties the due date. The last row commits the sale date, so the due date remains today
    // plus 14 days.
    const Case cases[] = {
        {"DataW", "22.12.2026", kt::Key::Enter, "2026-12-22", "2027-01-05"},
        {"DataW", "22-12-2026", kt::Key::Tab, "2026-12-22", "2027-01-05"},
        {"DataW", "5.1.2026", kt::Key::Enter, "2026-01-05", "2026-01-19"},
        {"DataW", "2026-02-30", kt::Key::Enter, "2026-02-30", ""},
        {"DataW", "22122025", kt::Key::Enter, "22122025", ""},
        {"DataS", "01.03.2024", kt::Key::Tab, "2024-03-01", "2024-02-08"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.typed);
        // A new editor for each case keeps one row's date from deciding the due date of the next.
        Open();
        kt::ClearText(Field(c.field));
        kt::Type(Field(c.field), c.typed);
        // The text is rewritten on commit and not while typing, so a half-typed date is not
        // changed under the user's hands.
        EXPECT_EQ(Shown(c.field), c.typed) << "typing is left alone";
        kt::Press(Field(c.field), c.commit);
        kt::RunUntilIdle();
        EXPECT_EQ(Shown(c.field), c.shown);
        EXPECT_EQ(Shown("dataT"), c.due) << "a day that does not exist has no due date";
        CloseEditor();
    }
}

TEST_F(EditorTest, AfterAddChangeOrRemoveTheFocusIsBackAtTheLineEntry)
{
    Open();
    BChooserField* codes = Chooser("fkod");
    ASSERT_NE(codes, nullptr);
    const auto focusOnCodes = [&] { return fEditor->CurrentFocus() == codes; };

    // Enter on the focused "Dodaj pozycję", as a keyboard user adds a line.
    Choose("fkod", "SR1");
    // Adding a line switches this button off, so the focus cannot stay here and has to be moved on
    // purpose.
    kt::Focus(Button("add"));
    kt::Press(Button("add"), kt::Key::Enter);
    kt::RunUntilIdle();
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_TRUE(focusOnCodes()) << "not on \"Anuluj\"";
    // The next Enter opens the code chooser; it does not throw the invoice away.
    kt::Press(codes, kt::Key::Enter);
    kt::RunUntilIdle();
    EXPECT_TRUE(kt::IsLive(fEditor));
    EXPECT_TRUE(codes->IsOpen());
    // The open list would take the keys meant for the editor in the next steps.
    codes->Close();
    kt::RunUntilIdle();

    // "Zmień dane", then "Usuń pozycję".
    SelectLine(0, true);
    // With a line opened for change, the same "add" button applies the change.
    kt::Focus(Button("add"));
    kt::Press(Button("add"), kt::Key::Enter);
    kt::RunUntilIdle();
    EXPECT_EQ(fEditor->ChangePosition(), -1);
    EXPECT_TRUE(focusOnCodes());
    SelectLine(0);
    kt::Focus(Button("del"));
    kt::Press(Button("del"), kt::Key::Enter);
    kt::RunUntilIdle();
    EXPECT_TRUE(Lines().empty());
    EXPECT_TRUE(focusOnCodes());
}

TEST_F(EditorTest, TermMenuOpensAtTheMarkedTermForTheKeyboard)
{
    Open();
    ASSERT_EQ(Marked("termin"), "14 dni");
    BMenuField* terms = kt::Find<BMenuField>(fEditor, "termin");
    kt::Focus(terms);
    kt::Press(terms, kt::Key::Enter);
    kt::RunUntilIdle();
    // While the menu is open the keys go to its popup, so the arrow and Enter are sent there and
    // not to the field.
    QMenu* popup = terms->Menu()->MenuPeer();
    ASSERT_TRUE(popup->isVisible());
    kt::Press(popup, kt::Key::Down);
    kt::Press(popup, kt::Key::Enter);
    kt::RunUntilIdle();
    EXPECT_EQ(Marked("termin"), "21 dni") << "the one after 14 dni, not 7 dni";
    // 2024-01-25 plus 21 days; the due date has to follow a choice made by keyboard as well.
    EXPECT_EQ(Shown("dataT"), "2024-02-15");
}

TEST_F(EditorTest, WithoutProductsTheFocusGoesBackToTheName)
{
    // Done before opening so that the editor starts with no product codes to offer. The code
    // chooser is then no use as the place to return to.
    fData.Exec("DELETE FROM products");
    Open();
    AddTyped("Podkładka", "10", "0,05", "23", "25.94", "szt.");
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_EQ(fEditor->CurrentFocus(), Field("nazwa_produktu")->TextView());
}

TEST_F(EditorTest, PlacedFromTheMainFrame)
{
    Open();
    EXPECT_EQ(fEditor->Frame().LeftTop(), BPoint(53, 25)) << "main frame (100, 50)-(700, 550)";
    EXPECT_EQ(fEditor->Frame().Width(), 595);
    // 30 higher than the description's 470: the line entry has a third row.
    EXPECT_EQ(fEditor->Frame().Height(), 500);
    EXPECT_EQ(fEditor->Type(), B_FLOATING_WINDOW);
    // The mask leaves out other flags the window may carry, so just these two are required.
    EXPECT_EQ(fEditor->Flags() & (B_NOT_RESIZABLE | B_NOT_ZOOMABLE),
              uint32(B_NOT_RESIZABLE | B_NOT_ZOOMABLE));
    EXPECT_NE(fEditor->FindView("newdocumentdraw"), nullptr);
}

TEST_F(EditorTest, NumberAndSeriesCommitsSetTitleAndSaveButton)
{
    Open();
    // Retype leaves the field with Tab, and that commit is what updates the title and the save
    // button.
    Retype("numer", "");
    EXPECT_FALSE(Enabled("save"));
    // The number's place stays empty between its two spaces, so the title has a double space here.
    EXPECT_EQ(std::string(fEditor->Title()), "Faktura  / 2024") << "the first series is the year";
    Retype("numer", "0042");
    Retype("seria", "FV");
    EXPECT_TRUE(Enabled("save"));
    EXPECT_EQ(std::string(fEditor->Title()), "Faktura 0042 / FV");
}

TEST_F(EditorTest, BuyerComesFromTheFirstMatchingClient)
{
    Open();
    BChooserField* clients = Chooser("fnabywca");
    ASSERT_NE(clients, nullptr);
    // Chosen by index because the two clients share a label. The look-up goes by name, so the
    // address is still that of the first Alfa.
    clients->Choose(1); // the second "Alfa"
    kt::RunUntilIdle();
    EXPECT_EQ(Shown("nabywca"), "Alfa");
    EXPECT_EQ(Shown("adres"), "Polna 1") << "the first row named Alfa";
    Choose("fnabywca", "Kowalski i S-ka");
    EXPECT_EQ(Shown("nabywca"), "Kowalski i S-ka");
    EXPECT_EQ(Shown("adres"), "Długa 5");
    // Buyer name and address are filled from the chooser and cannot be typed into.
    EXPECT_FALSE(Field("nabywca")->IsEnabled());
    EXPECT_FALSE(Field("adres")->IsEnabled());
}

TEST_F(EditorTest, ProductCodeFillsTheProductFields)
{
    struct Case {
        const char* code;
        Texts fields; // name, quantity, unit price, VAT, PKWiU, unit
    };
    const Case cases[] = {
        {"SR1", {"Śruba M6", "1", "2.50", "22%", "25.93", "szt."}},
        {"US1", {"Usługa montażu", "1", "10.00", "zw", "45.21", "usł."}},
    };
    Open();
    // The fields are not cleared between cases, so the second code has to replace all six texts of
    // the first.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Choose("fkod", c.code);
        EXPECT_EQ((Texts{Shown("nazwa_produktu"), Shown("ilosc"), Shown("netto"), Shown("vat"),
                         Shown("pkwiu"), Shown("jm")}),
                  c.fields);
        EXPECT_TRUE(Enabled("add"));
    }
}

TEST_F(EditorTest, LineAmountsAndTotal)
{
    struct Case {
        const char* code;
        const char* quantity;
        Texts line;
        const char* total;
    };
    // The lines pile up on one invoice, so each total includes the earlier ones: 9.15, then 9.15 +
    // 20.00 = 29.15. An empty quantity counts as 0: the line is added and the total does not move.
    const Case cases[] = {
        {"SR1", "3", {"Śruba M6", "3", "7.50", "22%", "9.15", "25.93", "szt.", "2.50"},
         "Do zapłaty: 9.15 zł"},
        {"US1", "2", {"Usługa montażu", "2", "20.00", "zw", "20.00", "45.21", "usł.", "10.00"},
         "Do zapłaty: 29.15 zł"},
        {"NK", "", {"Nakrętka", "0", "0.00", "7%", "0.00", "25.94", "szt.", "0.40"},
         "Do zapłaty: 29.15 zł"},
    };
    Open();
    size_t count = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        AddProduct(c.code, c.quantity);
        // The count goes up inside the assertion, so the index below is count - 1.
        ASSERT_EQ(Lines().size(), ++count);
        EXPECT_EQ(Lines().back(), c.line);
        EXPECT_EQ(fEditor->LineList()->ItemAt(count - 1)->ColumnText(1), std::string("id"));
        EXPECT_EQ(Total(), c.total);
        EXPECT_EQ(Shown("nazwa_produktu"), "") << "the product fields are emptied";
        EXPECT_EQ(Shown("vat"), "");
        EXPECT_FALSE(Enabled("add"));
    }

    // 10 x 0.05 is 0.50 and 22 % adds 0.11, so the line is 0.61 and the total 29.15 + 0.61 =
    // 29.76.
    AddTyped("Podkładka", "10", "0.05", "22", "25.94", "szt.");
    EXPECT_EQ(Lines().back(), (Texts{"Podkładka", "10", "0.50", "22", "0.61", "25.94", "szt.", "0.05"}))
        << "a typed rate is shown as typed";
    EXPECT_EQ(Total(), "Do zapłaty: 29.76 zł");
}

TEST_F(EditorTest, LineWithoutRatePkwiuOrUnitIsRefusedNamingTheField)
{
    struct Case {
        const char* emptied;
        const char* said;
    };
    const Case cases[] = {
        {"vat", "Pole „vat” nie może być puste."},
        {"pkwiu", "Pole „PKWiU” nie może być puste."},
        {"jm", "Pole „jm” nie może być puste."},
        {"nazwa_produktu", "Pole „Nazwa” nie może być puste."},
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.emptied);
        fAlerts.Clear();
        // Choosing the code again refills all the product fields, so exactly one is empty in each
        // round.
        Choose("fkod", "SR1");
        kt::ClearText(Field(c.emptied));
        Press("add");
        EXPECT_TRUE(Lines().empty());
        ASSERT_EQ(fAlerts.Count(), 1u);
        EXPECT_EQ(fAlerts.Last().title, "Kolvex");
        EXPECT_EQ(fAlerts.Last().text, c.said);
        EXPECT_EQ(fAlerts.Last().buttons, (Texts{"OK"}));
        EXPECT_EQ(FieldColour(c.emptied), kRed);
        EXPECT_EQ(fEditor->CurrentFocus(), Field(c.emptied)->TextView());
        EXPECT_EQ(Shown("ilosc"), "1") << "the fields keep their text";
        EXPECT_TRUE(Enabled("add"));
    }
    // The space before "zł" is the sign of it: a new invoice that was never recomputed shows
    // "0.00zł".
    EXPECT_EQ(Total(), "Do zapłaty: 0.00 zł") << "recomputed even when refused";

    // Added once filled in: no alert, and the marking is gone.
    fAlerts.Clear();
    Choose("fkod", "SR1");
    Press("add");
    EXPECT_EQ(Lines().size(), 1u);
    EXPECT_EQ(fAlerts.Count(), 0u);
    EXPECT_EQ(FieldColour("nazwa_produktu"), kBlack);
}

TEST_F(EditorTest, ProductNameAlreadyOnTheInvoiceIsRefused)
{
    Open();
    AddProduct("SR1", "2");
    Choose("fkod", "SR1");
    EXPECT_FALSE(Enabled("add")) << "its name is a line already";
    // The button is off, so the message is posted straight to the window to reach the check behind
    // it. That path refuses with an alert and a red name and keeps the typed texts.
    fEditor->PostMessage(kMsgAddLine);
    kt::RunUntilIdle();
    EXPECT_EQ(Lines().size(), 1u);
    EXPECT_EQ(Shown("nazwa_produktu"), "Śruba M6");
    ASSERT_EQ(fAlerts.Count(), 1u);
    EXPECT_EQ(fAlerts.Last().text, "Pozycja „Śruba M6” jest już na fakturze.");
    EXPECT_EQ(FieldColour("nazwa_produktu"), kRed);

    Retype("nazwa_produktu", "Śruba M8");
    EXPECT_TRUE(Enabled("add"));
    // Names are compared exactly, so another case makes another name and the button comes on.
    Retype("nazwa_produktu", "śruba m6");
    EXPECT_TRUE(Enabled("add")) << "case matters";
    Retype("nazwa_produktu", "Śruba M6");
    EXPECT_FALSE(Enabled("add"));
}

TEST_F(EditorTest, ChangingALineWhileOthersExist)
{
    Open();
    AddProduct("SR1", "1");
    AddProduct("US1", "1");
    AddProduct("NK", "1");

    // A double click opens the line: its texts go into the product fields and the add button
    // changes its label.
    SelectLine(1, true);
    EXPECT_EQ(fEditor->ChangePosition(), 1);
    EXPECT_EQ(Label("add"), "Zmień dane");
    EXPECT_TRUE(Enabled("add"));
    EXPECT_TRUE(Enabled("del"));
    EXPECT_EQ((Texts{Shown("nazwa_produktu"), Shown("ilosc"), Shown("netto"), Shown("vat"),
                     Shown("pkwiu"), Shown("jm")}),
              (Texts{"Usługa montażu", "1", "10.00", "zw", "45.21", "usł."}));

    // A single click elsewhere keeps the opened line; a name of another line is accepted.
    SelectLine(2);
    EXPECT_EQ(fEditor->ChangePosition(), 1);
    // The test for a name already on the invoice holds back new lines, not a change, so two lines
    // may end up called "Nakrętka".
    Retype("nazwa_produktu", "Nakrętka");
    EXPECT_TRUE(Enabled("add"));
    Retype("ilosc", "4");
    Press("add");

    EXPECT_EQ(Lines()[0][0], "Śruba M6");
    // The quantity and name are new while the rest comes from the opened line: 4 x 10.00 at "zw"
    // is 40.00 net and gross.
    EXPECT_EQ(Lines()[1], (Texts{"Nakrętka", "4", "40.00", "zw", "40.00", "45.21", "usł.", "10.00"}));
    EXPECT_EQ(Lines()[2][0], "Nakrętka");
    EXPECT_EQ(fEditor->ChangePosition(), -1);
    EXPECT_EQ(Label("add"), "Dodaj pozycję");
    EXPECT_FALSE(Enabled("add"));
    // 3.05 for SR1, 40.00 for the changed line and 0.43 for NK, whose 0.028 of VAT rounds to 0.03.
    EXPECT_EQ(Total(), "Do zapłaty: 43.48 zł");
}

TEST_F(EditorTest, TheOpenedLineStaysOpenWhenLinesBeforeItAreRemoved)
{
    Open();
    AddProduct("SR1", "1");
    AddProduct("US1", "1");
    AddProduct("NK", "1");
    SelectLine(2, true);
    ASSERT_EQ(fEditor->ChangePosition(), 2);

    SelectLine(0);
    Press("del");
    EXPECT_EQ(Lines().size(), 2u);
    // The index drops from 2 to 1 with the removed line before it. Left at 2, it would point past
    // the two lines that remain.
    EXPECT_EQ(fEditor->ChangePosition(), 1) << "follows the opened line";
    EXPECT_EQ(Label("add"), "Zmień dane");
    EXPECT_EQ(Shown("nazwa_produktu"), "Nakrętka");
    // The selected line is gone, so nothing is selected and there is nothing to remove.
    EXPECT_FALSE(Enabled("del"));
    EXPECT_EQ(Total(), "Do zapłaty: 10.43 zł");

    Retype("ilosc", "10");
    Press("add");
    EXPECT_EQ(Lines()[0][0], "Usługa montażu");
    EXPECT_EQ(Lines()[0][1], "1") << "the other line is untouched";
    // The change lands on the line that was opened, now at index 1: 10 x 0.40 is 4.00 and 7 % adds
    // 0.28.
    EXPECT_EQ(Lines()[1], (Texts{"Nakrętka", "10", "4.00", "7%", "4.28", "25.94", "szt.", "0.40"}));
}

TEST_F(EditorTest, RemovingTheOpenedLineLeavesChanging)
{
    Open();
    AddProduct("SR1", "1");
    AddProduct("US1", "1");
    SelectLine(0, true);
    Press("del");

    EXPECT_EQ(Lines().size(), 1u);
    EXPECT_EQ(fEditor->ChangePosition(), -1);
    EXPECT_EQ(Label("add"), "Dodaj pozycję");
    EXPECT_FALSE(Enabled("add"));
    EXPECT_EQ(Shown("nazwa_produktu"), "");

    // The switched-off button is bypassed again. A position still at 0 would let this message
    // overwrite "Usługa montażu", which moved up into that place.
    fEditor->PostMessage(kMsgAddLine);
    kt::RunUntilIdle();
    EXPECT_EQ(Lines().size(), 1u) << "nothing left to overwrite";
    EXPECT_EQ(Lines()[0][0], "Usługa montażu");
    EXPECT_EQ(Total(), "Do zapłaty: 10.00 zł");
}

TEST_F(EditorTest, DeselectingEndsChanging)
{
    Open();
    AddProduct("SR1", "1");
    SelectLine(0, true);
    // Clearing the selection ends the change, as removing the line does, and empties the fields
    // that came from it.
    SelectLine(-1);
    EXPECT_EQ(fEditor->ChangePosition(), -1);
    EXPECT_EQ(Label("add"), "Dodaj pozycję");
    EXPECT_FALSE(Enabled("add"));
    EXPECT_FALSE(Enabled("del"));
    EXPECT_EQ(Shown("nazwa_produktu"), "") << "the opened line's texts are dropped";

    // Without an opened line a deselection keeps what was typed.
    Choose("fkod", "US1");
    // This line is selected but not opened, so the fields hold a product chosen for a new line and
    // the deselection must not drop them.
    SelectLine(0);
    EXPECT_TRUE(Enabled("del"));
    SelectLine(-1);
    EXPECT_EQ(Shown("nazwa_produktu"), "Usługa montażu");
    EXPECT_FALSE(Enabled("add"));
}

TEST_F(EditorTest, RemovingTheLastLineShowsZeroWithASpace)
{
    Open();
    AddProduct("SR1", "3");
    SelectLine(0);
    Press("del");
    EXPECT_TRUE(Lines().empty());
    EXPECT_EQ(Total(), "Do zapłaty: 0.00 zł");
}

// "Ceny brutto" is chosen for the whole invoice before its first line: its lines are then
// typed and priced gross, and the invoice keeps it.
TEST_F(EditorTest, GrossPricesAreChosenBeforeTheFirstLineAndKeptWithTheInvoice)
{
    Open();
    auto* gross = kt::Find<BCheckBox>(fEditor, "brutto");
    ASSERT_NE(gross, nullptr);
    EXPECT_TRUE(kt::IsEnabled(gross));
    EXPECT_FALSE(kt::IsChecked(gross));
    EXPECT_STREQ(Field("netto")->Label(), "cena netto: ");
    // The tick changes the meaning of the price field, which keeps its name "netto" and takes
    // another label.
    kt::Click(gross);
    kt::RunUntilIdle();
    EXPECT_STREQ(Field("netto")->Label(), "cena brutto: ");
    AddTyped("Długopis", "10", "9,99", "23", "32.99", "szt.");
    // 10 × 9.99 = 99.90 gross, of which 99.90 × 23 / 123 = 18.68 is VAT.
    EXPECT_EQ(Lines().back(), (Texts{"Długopis", "10", "81.22", "23", "99.90", "32.99", "szt.", "9.99"}));
    EXPECT_EQ(Total(), "Do zapłaty: 99.90 zł");
    EXPECT_FALSE(kt::IsEnabled(gross)) << "no line may be priced the other way";
    Choose("fkod", "SR1");
    // A product's price is stored net, so in a gross invoice it is converted as it is filled in:
    // 2.50 + 0.55.
    EXPECT_EQ(Shown("netto"), "3.05") << "the product's gross price: 2.50 + 22 %";

    Choose("fnabywca", "Kowalski i S-ka");
    Press("save");
    // The last alert's text is added to a failure to show why the save was refused. The count is
    // checked first because there may be no alert to read.
    ASSERT_FALSE(kt::IsLive(fEditor)) << (fAlerts.Count() ? fAlerts.Last().text : "");
    const std::string id = fData.Value("SELECT max(id) FROM documents");
    EXPECT_EQ(fData.Value("SELECT suma_brutto FROM documents WHERE id=" + id), "99.90");
    // The net unit price is 9.99 / 1.23, rounded to 8.12. Ten times that is 81.20, so the net sum
    // is not built from it: it is the gross 99.90 less 18.68 VAT.
    EXPECT_EQ(fData.Value("SELECT netto || '|' || suma_netto FROM documents_zamowienie WHERE id_document='" + id + "'"),
              "8.12|81.22");
    // The typed gross price is stored beside the net one. Working it back from 8.12 could not be
    // relied on to give the line's 99.90.
    EXPECT_EQ(fData.Value("SELECT unit_gross || '|' || gross FROM line_sale"), "9.99|99.90");
    EXPECT_EQ(fData.Value("SELECT gross_prices FROM document_sale WHERE document_id=" + id), "1");

    Open(id.c_str());
    // The first editor is closed, so the old pointer is dead and the box has to be looked up in
    // the new window.
    gross = kt::Find<BCheckBox>(fEditor, "brutto");
    EXPECT_TRUE(kt::IsChecked(gross));
    EXPECT_FALSE(kt::IsEnabled(gross));
    EXPECT_EQ(Lines().back(), (Texts{"Długopis", "10", "81.22", "23%", "99.90", "32.99", "szt.", "9.99"}));
    EXPECT_EQ(Total(), "Do zapłaty: 99.90 zł");
    SelectLine(0);
    Press("del");
    // With the last line gone no price depends on the choice, so the box can be changed again.
    EXPECT_TRUE(kt::IsEnabled(gross));
}

// Annex 15 goods mark their line from the product; a typed line takes the mark as ticked,
// and a line opened for change shows it.
TEST_F(EditorTest, AnAnnex15ProductMarksItsLine)
{
    // Inserted before the editor opens, so that the mark is there when the product is chosen.
    fData.Exec("INSERT INTO product_vat (product_id, split_payment) VALUES (1, 1)"); // SR1
    Open();
    auto* mark = kt::Find<BCheckBox>(fEditor, "mpp");
    ASSERT_NE(mark, nullptr);
    EXPECT_STREQ(mark->Label(), "Załącznik nr 15 (MPP)");
    Choose("fkod", "SR1");
    EXPECT_TRUE(kt::IsChecked(mark));
    Press("add");
    Choose("fkod", "NK");
    // The mark follows the product chosen last, so SR1's tick must not carry over to NK.
    EXPECT_FALSE(kt::IsChecked(mark));
    Press("add");
    // Ticked by hand before typing: a typed line has no product to take the mark from.
    kt::Click(mark);
    AddTyped("Dysk SSD", "1", "300", "23", "26.20", "szt.");
    const auto marks = [this] {
        std::string text;
        // The mark sits in column 10, beyond the columns Lines() returns. A dot closes each row,
        // so "1..1." reads as marked, unmarked, marked.
        for (const CLVListItem* row : fEditor->LineList()->Items())
            text += std::string(row->ColumnText(10)) + ".";
        return text;
    };
    EXPECT_EQ(marks(), "1..1.");
    // Opening a line has to clear the box as well as set it, so an unmarked line is opened before
    // a marked one.
    SelectLine(1, true);
    EXPECT_FALSE(kt::IsChecked(mark));
    SelectLine(2, true);
    EXPECT_TRUE(kt::IsChecked(mark));

    Choose("fnabywca", "Kowalski i S-ka");
    Press("save");
    ASSERT_FALSE(kt::IsLive(fEditor)) << (fAlerts.Count() ? fAlerts.Last().text : "");
    // The join leads from the marked sale rows to the line names; "Nakrętka" is missing because
    // its line was not marked.
    EXPECT_EQ(fData.Value("SELECT group_concat(z.nazwa) FROM line_sale s JOIN documents_zamowienie z "
                          "ON z.id = s.line_id WHERE s.split_payment=1"),
              "Śruba M6,Dysk SSD");
}

// A line's rate is a percentage or one FA(3) names, spelled as FA(3) spells it.
TEST_F(EditorTest, ALineTakesTheRatesFa3Names)
{
    fData.Exec("DELETE FROM products");
    Open();
    // The rate is typed in small letters and the line shows the spelling "np II".
    AddTyped("Wdrożenie", "1", "8000", "np ii", "62.01", "usł.");
    EXPECT_EQ(Lines().back()[3], "np II");
    EXPECT_EQ(Lines().back()[4], "8000.00") << "no VAT on it";
    AddTyped("Złom", "2", "100", "oo", "38.32", "t");
    EXPECT_EQ(Lines().back()[3], "oo");
    AddTyped("Kabel", "1", "10", "23x", "27.32", "m");
    // "23x" is neither a percentage nor a named rate, so the third line is refused and the count
    // stays at two.
    ASSERT_EQ(Lines().size(), 2u);
    ASSERT_EQ(fAlerts.Count(), 1u);
    // Just this part of the message is compared, so the rest of its wording can change without
    // breaking the test.
    EXPECT_NE(fAlerts.Last().text.find("Stawka VAT „23x” jest nieznana"), std::string::npos);
    EXPECT_EQ(FieldColour("vat"), kRed);
}

} // namespace
