// The VAT-rate and unit windows driven through their real list, fields and buttons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/DataSandbox.h"
#include "platform/app/BMessage.h"
#include "platform/columnlist/CLVColumn.h"
#include "platform/columnlist/ColumnListView.h"
#include "platform/interface/BBox.h"
#include "platform/interface/BButton.h"
#include "platform/interface/BFont.h"
#include "platform/interface/BTextControl.h"
#include "platform/interface/BTextView.h"
#include "settings/CJednostki.h"
#include "settings/CStawkiVat.h"
#include "settings/DictionaryItem.h"
#include "settings/JednostkiItem.h"
#include "settings/StawkaVatItem.h"
#include "store/dbSQL.h"
#include "tests/support/TestSupport.h"

namespace {

// The expected window position comes from the right and bottom edges, 750 and 580, so changing
// this frame means working out the BRect in WindowLayout again.
const BRect kMainFrame(10, 30, 750, 580);

using Row = std::vector<std::string>; // id, name, second text
using Rows = std::vector<Row>;

// What a test needs to know of one of the two windows.
struct Dictionary {
    // Also the suffix of the generated test names, so it may hold only letters, digits and
    // underscores, and the two entries must differ.
    const char* title;
    CDictionaryWindow* (*open)();
    // Pasted into SQL unquoted together with valueColumn, so both must be plain identifiers.
    const char* table;
    const char* valueColumn;
    // The name of the second text field, from which the tests also build its label and the "nie
    // może być puste" refusal.
    const char* valueField;
    // Points at the window class's own static traits, so codes and labels are compared with what
    // the class declares. A code changed there changes the expectation with it and fails nothing
    // here.
    const DictionaryTraits* entry;
};

// The cast sets the lambda's return type. Without it the lambda would return CStawkiVat*, and a
// function returning that does not convert to the pointer type of open.
const Dictionary kVat = {"StawkiVat", [] { return static_cast<CDictionaryWindow*>(new CStawkiVat); },
                         "StawkiVat", "stawka", "stawka", &CStawkiVat::kTraits};
const Dictionary kUnits = {"JednostkiMiary",
                           [] { return static_cast<CDictionaryWindow*>(new CJednostki); },
                           "JednostkiMiary", "jednostka", "jednostka", &CJednostki::kTraits};

// gtest builds a new fixture for each test, so the alert count starts at zero every time. fData is
// declared before fAlerts and so is built first and destroyed last; both exist before a test body
// opens a window.
class DictionaryTest : public kt::GuiTest {
protected:
    // The window lists the rows that are in the table when it opens, so a test must write its rows
    // before calling this.
    CDictionaryWindow* Open(const Dictionary& dictionary)
    {
        CDictionaryWindow* window = dictionary.open();
        window->Show(kMainFrame);
        kt::RunUntilIdle();
        return window;
    }

    // Gives the texts as the list shows them, any "%" included, where Stored gives them as the
    // table holds them. The static_cast relies on every item in the list being a DictionaryItem.
    static Rows Listed(const CDictionaryWindow* window)
    {
        Rows rows;
        ColumnListView* list = window->List();
        for (int32 i = 0; i < list->CountItems(); i++) {
            auto* item = static_cast<DictionaryItem*>(list->ItemAt(i));
            rows.push_back({item->Id(), item->Name(), item->Value()});
        }
        return rows;
    }

    // The fixed order lets whole results be compared with ==, and lets a test take back() as the
    // row added last. Ids come back as text, such as "10".
    Rows Stored(const Dictionary& dictionary)
    {
        return fData.Query(std::string("SELECT id, nazwa, ") + dictionary.valueColumn +
                           " FROM " + dictionary.table + " ORDER BY id");
    }

    // Replaces the table's rows by the given (id, name, second text) tuples.
    void Replace(const Dictionary& dictionary, const std::string& tuples)
    {
        // The tuples go into the statement as they are, so the caller does the SQL quoting. Values
        // written this way skip the checks the window makes, which is how 'x' can stand as a VAT
        // rate.
        fData.Exec(std::string("DELETE FROM ") + dictionary.table + "; INSERT INTO " +
                   dictionary.table + " (id, nazwa, " + dictionary.valueColumn + ") VALUES " +
                   tuples);
    }

    // A negative index clears the selection. The wait lets the selection be handled before the
    // test looks at the fields and buttons.
    static void Select(CDictionaryWindow* window, int32 index)
    {
        if (index < 0)
            window->List()->DeselectAll();
        else
            window->List()->Select(index);
        kt::RunUntilIdle();
    }

    // Selecting a row overwrites both fields, so a test that needs a selection must call Select
    // first and Fill after it. The fields are cleared because typing would otherwise add to what a
    // selection or an earlier case left there.
    static void Fill(CDictionaryWindow* window, const std::string& name, const std::string& value)
    {
        kt::ClearText(window->NameField());
        kt::Type(window->NameField(), name);
        kt::ClearText(window->ValueField());
        kt::Type(window->ValueField(), value);
    }

    static void Press(BButton* button)
    {
        kt::Click(button);
        kt::RunUntilIdle();
    }

    static std::string Shown(BTextControl* field) { return kt::Text(field); }

    DataSandbox fData;
    kt::AlertResponder fAlerts;
};

// Behaviour the two windows share -------------------------------------------------

class BothDictionariesTest : public DictionaryTest,
                             public ::testing::WithParamInterface<Dictionary> {};

// Each TEST_P below runs twice, once named StawkiVat and once JednostkiMiary, so what it expects
// has to hold for both windows or come from the parameter.
INSTANTIATE_TEST_SUITE_P(Windows, BothDictionariesTest, ::testing::Values(kVat, kUnits),
                         [](const auto& test) { return std::string(test.param.title); });

TEST_P(BothDictionariesTest, WindowLayout)
{
    const Dictionary& d = GetParam();
    CDictionaryWindow* window = Open(d);
    EXPECT_STREQ(window->Title(), "Ustawienia");
    EXPECT_EQ(window->Type(), B_FLOATING_WINDOW);
    // The mask keeps just these two flags, so the window may have others without failing the test.
    EXPECT_EQ(window->Flags() & (B_NOT_RESIZABLE | B_NOT_ZOOMABLE),
              uint32(B_NOT_RESIZABLE | B_NOT_ZOOMABLE));
    // trunc(750 / 2) - 140, trunc(580 / 2) - 140
    EXPECT_EQ(window->Frame(), BRect(235, 150, 515, 430));
    ASSERT_NE(window->FindView(d.entry->viewName), nullptr);

    // Reaching the box through the name field's parent also shows that the field sits inside it. A
    // parent of another type gives null, and the ASSERT stops before the box is used.
    auto* box = dynamic_cast<BBox*>(window->NameField()->Parent());
    ASSERT_NE(box, nullptr);
    EXPECT_STREQ(box->Label(), d.entry->boxLabel);
    EXPECT_EQ(box->Frame(), BRect(10, 10, 270, 270));
    EXPECT_EQ(box->Border(), B_FANCY_BORDER);
    EXPECT_EQ(window->List()->Parent(), box);

    struct ColumnCase {
        std::string label;
        float width;
        bool shown, resizable, movable;
    };
    // The ID column is in the list but hidden, so the name is at index 2 and the second text at
    // index 3. Code that counts only the visible columns would be off by one.
    const ColumnCase columns[] = {
        {"", 20, true, false, false},
        {"ID", 40, false, true, true},
        {"Nazwa", 150, true, false, true},
        {d.entry->valueColumnLabel, 53, true, false, true},
    };
    ColumnListView* list = window->List();
    // This has to be an ASSERT: the loop reads four entries from both the list and the table
    // above.
    ASSERT_EQ(list->CountColumns(), 4);
    for (int32 i = 0; i < 4; i++) {
        SCOPED_TRACE(i);
        const CLVColumn* column = list->ColumnAt(i);
        EXPECT_EQ(column->GetLabel(), columns[i].label);
        EXPECT_EQ(column->Width(), columns[i].width);
        EXPECT_EQ(column->MinWidth(), 20);
        EXPECT_EQ(column->IsShown(), columns[i].shown);
        EXPECT_EQ(column->IsResizable(), columns[i].resizable);
        EXPECT_EQ(column->IsMovable(), columns[i].movable);
        EXPECT_FALSE(column->IsSortable());
    }
    EXPECT_EQ(list->SelectionMessage()->what, d.entry->selectionCode);
    EXPECT_EQ(list->InvocationMessage(), nullptr);

    // Worked out from the font in use, so the expected divider follows the fonts of the machine
    // that runs the test.
    const float divider = be_plain_font->StringWidth(d.entry->labelWidthText);
    BTextControl* name = window->NameField();
    BTextControl* value = window->ValueField();
    EXPECT_STREQ(name->Name(), "nazwa");
    EXPECT_STREQ(name->Label(), "nazwa: ");
    EXPECT_EQ(name->Frame(), BRect(20, 150, 230, 170));
    EXPECT_FLOAT_EQ(name->Divider(), divider);
    EXPECT_STREQ(value->Name(), d.valueField);
    EXPECT_STREQ(value->Label(), (std::string(d.valueField) + ": ").c_str());
    EXPECT_EQ(value->Frame(), BRect(20, 180, 230, 200));
    EXPECT_FLOAT_EQ(value->Divider(), divider);

    struct ButtonCase {
        BButton* button;
        const char* name;
        const char* label;
        BRect frame;
        uint32 code;
        bool enabled;
    };
    // Nothing is selected in a newly opened window, so only "Dodaj" can be pressed; the other two
    // act on a row and wait for one.
    const ButtonCase buttons[] = {
        {window->AddButton(), "add", "Dodaj", BRect(15, 220, 85, 240), d.entry->addCode, true},
        {window->DeleteButton(), "delete", "Usuń", BRect(95, 220, 165, 240), d.entry->deleteCode,
         false},
        {window->ChangeButton(), "save", "Zmień", BRect(175, 220, 245, 240), d.entry->changeCode,
         false},
    };
    for (const ButtonCase& b : buttons) {
        SCOPED_TRACE(b.label);
        EXPECT_STREQ(b.button->Name(), b.name);
        EXPECT_STREQ(b.button->Label(), b.label);
        EXPECT_EQ(b.button->Frame(), b.frame);
        EXPECT_EQ(b.button->Command(), b.code);
        EXPECT_EQ(kt::IsEnabled(b.button), b.enabled);
        EXPECT_EQ(b.button->Parent(), box);
    }
}

TEST_P(BothDictionariesTest, SelectionFillsTheFieldsAndEnablesTheRowButtons)
{
    const Dictionary& d = GetParam();
    CDictionaryWindow* window = Open(d);
    // Index 1 is used next, so the table must start with at least two rows. This test adds none of
    // its own.
    ASSERT_GE(window->List()->CountItems(), 2);
    Select(window, 1);
    const Row second = Listed(window)[1];
    EXPECT_EQ(Shown(window->NameField()), second[1]);
    EXPECT_EQ(Shown(window->ValueField()), second[2]);
    EXPECT_TRUE(kt::IsEnabled(window->DeleteButton()));
    EXPECT_TRUE(kt::IsEnabled(window->ChangeButton()));

    // Clearing the selection turns the row buttons off but leaves the texts, unlike a delete,
    // which empties the fields as well.
    Select(window, -1);
    EXPECT_FALSE(kt::IsEnabled(window->DeleteButton()));
    EXPECT_FALSE(kt::IsEnabled(window->ChangeButton()));
    EXPECT_EQ(Shown(window->NameField()), second[1]) << "the fields stay as they are";
}

TEST_P(BothDictionariesTest, AddingNeedsBothTextsAndSaysWhichIsMissing)
{
    const Dictionary& d = GetParam();
    const Rows before = Stored(d);
    CDictionaryWindow* window = Open(d);
    const std::string valueSaid = std::string("Pole „") + d.valueField + "” nie może być puste.";
    struct Case {
        const char* name;
        const char* value;
        BTextControl* refused;
        std::string said;
    };
    // With both texts missing only the name is reported: it is checked first and the value is not
    // complained about in a second alert.
    const Case cases[] = {
        {"", "5", window->NameField(), "Pole „nazwa” nie może być puste."},
        {"pięć", "", window->ValueField(), valueSaid},
        {"", "", window->NameField(), "Pole „nazwa” nie może być puste."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        // Alerts add up over a test, so without this the count of one below would hold for the
        // first case only.
        fAlerts.Clear();
        Fill(window, c.name, c.value);
        Press(window->AddButton());
        EXPECT_EQ(Stored(d), before);
        EXPECT_EQ(Shown(window->NameField()), c.name);
        ASSERT_EQ(fAlerts.Count(), 1u);
        EXPECT_EQ(fAlerts.Last().title, "Kolvex");
        EXPECT_EQ(fAlerts.Last().text, c.said);
        EXPECT_EQ(c.refused->TextView()->TextColor(), make_color(255, 0, 0));
        EXPECT_EQ(window->CurrentFocus(), c.refused->TextView());
    }
    EXPECT_EQ(Listed(window).size(), before.size());
}

TEST_P(BothDictionariesTest, ChangeWritesOnlyTheSelectedRow)
{
    const Dictionary& d = GetParam();
    // The ids are in this order only as numbers. Sorted as text they would run 10, 100, 3, and
    // index 1 would be row 100 instead of row 10.
    Replace(d, "(3, 'a', 'x'), (10, 'b', 'y'), (100, 'c', 'z')");
    CDictionaryWindow* window = Open(d);
    Select(window, 1);
    // "5" is accepted both as a VAT rate and as a unit, so one test serves both windows.
    Fill(window, "bb", "5");
    Press(window->ChangeButton());

    EXPECT_EQ(Stored(d), (Rows{{"3", "a", "x"}, {"10", "bb", "5"}, {"100", "c", "z"}}));
    EXPECT_EQ(Listed(window), (Rows{{"3", "a", "x"}, {"10", "bb", "5"}, {"100", "c", "z"}}));
    // After a change the fields are emptied and "Zmień" goes off while "Usuń" stays on, so the two
    // row buttons do not always share one state.
    EXPECT_EQ(Shown(window->NameField()), "");
    EXPECT_EQ(Shown(window->ValueField()), "");
    EXPECT_FALSE(kt::IsEnabled(window->ChangeButton()));
    EXPECT_TRUE(kt::IsEnabled(window->DeleteButton())) << "Usuń stays as it was";
}

TEST_P(BothDictionariesTest, DeleteRemovesTheSelectedRowOnly)
{
    const Dictionary& d = GetParam();
    Replace(d, "(3, 'a', 'x'), (10, 'b', 'y'), (100, 'c', 'z')");
    CDictionaryWindow* window = Open(d);
    Select(window, 1);
    Press(window->DeleteButton());
    EXPECT_EQ(Stored(d), (Rows{{"3", "a", "x"}, {"100", "c", "z"}}));
    EXPECT_EQ(Listed(window), (Rows{{"3", "a", "x"}, {"100", "c", "z"}}));
    EXPECT_EQ(fAlerts.Count(), 0u) << "no confirmation";
}

TEST_P(BothDictionariesTest, DeletingTheLastRowLeavesAnEmptyWindow)
{
    const Dictionary& d = GetParam();
    Replace(d, "(7, 'jedyna', 'j')");
    CDictionaryWindow* window = Open(d);
    Select(window, 0);
    // Shows that the selection did fill the field, so that the empty text checked below can only
    // come from the delete.
    ASSERT_EQ(Shown(window->NameField()), "jedyna");
    Press(window->DeleteButton());

    EXPECT_TRUE(Stored(d).empty());
    EXPECT_TRUE(window->List()->IsEmpty());
    EXPECT_EQ(Shown(window->NameField()), "");
    EXPECT_EQ(Shown(window->ValueField()), "");
    EXPECT_FALSE(kt::IsEnabled(window->DeleteButton()));
    EXPECT_FALSE(kt::IsEnabled(window->ChangeButton()));
    EXPECT_TRUE(kt::IsEnabled(window->AddButton()));
}

TEST_P(BothDictionariesTest, ChangeAndDeleteWithoutASelectionDoNothing)
{
    const Dictionary& d = GetParam();
    const Rows before = Stored(d);
    CDictionaryWindow* window = Open(d);
    // Both texts are filled in and valid, which leaves the missing selection as the only reason
    // for nothing to happen.
    Fill(window, "x", "1");
    // Both buttons are disabled without a selection and a click would not get through, so the
    // messages are posted straight to the window to reach its handling of them.
    window->PostMessage(d.entry->changeCode);
    window->PostMessage(d.entry->deleteCode);
    kt::RunUntilIdle();
    EXPECT_EQ(Stored(d), before);
    EXPECT_EQ(Listed(window).size(), before.size());
    EXPECT_EQ(fAlerts.Count(), 0u);
}

// A failed statement is rolled back and said; the list keeps showing what is stored.
struct FailureCase {
    const char* name;
    const char* event; // the trigger's event
    // Whether row 0 is selected first. It is also the state expected of "Zmień" after the failure,
    // since a failed write keeps the selection.
    bool select;
    // A pointer to the accessor and not to a button, because each round opens a new window with
    // buttons of its own.
    BButton* (CDictionaryWindow::*button)() const;
};

TEST_P(BothDictionariesTest, AFailedWriteChangesNeitherTableNorList)
{
    const Dictionary& d = GetParam();
    const FailureCase cases[] = {
        {"add", "INSERT", false, &CDictionaryWindow::AddButton},
        {"change", "UPDATE", true, &CDictionaryWindow::ChangeButton},
        {"delete", "DELETE", true, &CDictionaryWindow::DeleteButton},
    };
    fData.Exec("CREATE TABLE audit (n TEXT)");
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The trigger writes an audit row before it aborts, so an empty audit table afterwards
        // shows that what the statement had already done was undone too. The case name in the
        // message ties the alert to its trigger.
        fData.Exec(std::string("CREATE TRIGGER refuse BEFORE ") + c.event + " ON " + d.table +
                   " BEGIN INSERT INTO audit VALUES ('x'); SELECT RAISE(ABORT, 'odmowa " +
                   c.name + "'); END");
        const Rows before = Stored(d);
        CDictionaryWindow* window = Open(d);
        const Rows listed = Listed(window);
        if (c.select)
            Select(window, 0);
        // Both texts pass the window's own checks, "1" being a valid rate, so the refusal can only
        // come from the trigger. Typing follows the selection, which would have overwritten it.
        Fill(window, "nowa", "1");
        fAlerts.Clear();
        Press((window->*c.button)());

        ASSERT_EQ(fAlerts.Count(), 1u);
        EXPECT_EQ(fAlerts.Last().title, "Kolvex");
        EXPECT_EQ(fAlerts.Last().text, std::string("odmowa ") + c.name);
        EXPECT_EQ(fAlerts.Last().buttons, std::vector<std::string>{"OK"});
        EXPECT_EQ(Stored(d), before);
        EXPECT_EQ(fData.Value("SELECT count(*) FROM audit"), "0") << "rolled back";
        EXPECT_EQ(Listed(window), listed);
        EXPECT_EQ(Shown(window->NameField()), "nowa") << "what was typed stays";
        EXPECT_EQ(kt::IsEnabled(window->ChangeButton()), c.select);
        // The next round creates a trigger of the same name, which fails while this one exists.
        // Closing the windows then lets that round start with none open.
        fData.Exec("DROP TRIGGER refuse");
        kt::CloseAllWindows();
    }
}

TEST_P(BothDictionariesTest, WithoutADataFileTheWindowOpensEmptyAndWritesSayWhy)
{
    const Dictionary& d = GetParam();
    // Must come before Open, which reads the table and raises the first alert. The alerts are not
    // cleared in between, so the failed add brings the count to two.
    dbSQL::SetDataFileForTests(fData.Path() + ".missing");
    CDictionaryWindow* window = Open(d);
    ASSERT_EQ(fAlerts.Count(), 1u);
    EXPECT_EQ(fAlerts.Last().text, "Couldn't open data file.");
    EXPECT_TRUE(window->List()->IsEmpty());
    Fill(window, "nowa", "1");
    Press(window->AddButton());
    ASSERT_EQ(fAlerts.Count(), 2u);
    EXPECT_EQ(fAlerts.Last().title, "Kolvex");
    EXPECT_TRUE(window->List()->IsEmpty());
    EXPECT_TRUE(kt::IsLive(window));
}

// The VAT-rate window ------------------------------------------------------------

TEST_F(DictionaryTest, VatRatesNamedByANumberAreListedWithPercent)
{
    // Ids 1 to 5 are in the table from the start. In these rows the first character of the name
    // decides for both texts: "3 obniżona" starts with a digit, so name and rate gain "%", while
    // "obniżona" and "-1" do not, although their rates are numbers.
    fData.Exec("INSERT INTO StawkiVat (id, nazwa, stawka) VALUES (6, '22', '22'), "
               "(7, '3 obniżona', '3'), (8, 'obniżona', '7'), (9, '-1', '1')");
    CDictionaryWindow* window = Open(kVat);
    EXPECT_EQ(Listed(window), (Rows{{"1", "23%", "23%"},
                                    {"2", "8%", "8%"},
                                    {"3", "5%", "5%"},
                                    {"4", "0%", "0%"},
                                    {"5", "zw", "zw"},
                                    {"6", "22%", "22%"},
                                    {"7", "3 obniżona%", "3%"},
                                    {"8", "obniżona", "7"},
                                    {"9", "-1", "1"}}));
    auto* rate = static_cast<DictionaryItem*>(window->List()->ItemAt(0));
    EXPECT_TRUE(rate->ColumnRightJustified(DictionaryItem::kValueColumn));
    EXPECT_FALSE(rate->ColumnRightJustified(DictionaryItem::kNameColumn));
    // The cast above is static and proves nothing about the item; this one checks its real type.
    EXPECT_NE(dynamic_cast<StawkaVatItem*>(rate), nullptr);
}

TEST_F(DictionaryTest, ChangingTheSelectedRateWritesItWithoutPercent)
{
    fData.Exec("INSERT INTO StawkiVat (id, nazwa, stawka) VALUES (6, '22', '22')");
    CDictionaryWindow* window = Open(kVat);
    // Index 5 is the row with id 6, after the five rates already there.
    Select(window, 5);
    EXPECT_EQ(Shown(window->NameField()), "22%");
    EXPECT_EQ(Shown(window->ValueField()), "22%");
    // Pressed with the fields just as the selection filled them. The "%" added for display is
    // taken off before writing, so repeated changes do not pile it up in the table.
    Press(window->ChangeButton());

    EXPECT_EQ(fData.Query("SELECT nazwa, stawka FROM StawkiVat WHERE id=6"),
              (Rows{{"22", "22"}}));
    EXPECT_EQ(Listed(window)[5], (Row{"6", "22%", "22%"})) << "shown as it was typed";
}

TEST_F(DictionaryTest, AnAddedRateShowsAsTypedUntilTheWindowIsOpenedAgain)
{
    CDictionaryWindow* window = Open(kVat);
    Fill(window, "8", "8");
    Press(window->AddButton());
    Fill(window, "7%", "7%");
    Press(window->AddButton());

    // Ids above 5 pick out the two rows added here.
    const Rows stored = fData.Query("SELECT id, nazwa, stawka FROM StawkiVat WHERE id>5");
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0][1] + "/" + stored[0][2], "8/8");
    EXPECT_EQ(stored[1][1] + "/" + stored[1][2], "7/7") << "no % is written";
    const Rows listed = Listed(window);
    ASSERT_EQ(listed.size(), 7u);
    // A new row is listed with the id the table gave it but with the text as typed: "8" has no "%"
    // here.
    EXPECT_EQ(listed[5], (Row{stored[0][0], "8", "8"}));
    EXPECT_EQ(listed[6], (Row{stored[1][0], "7%", "7%"}));
    EXPECT_EQ(Shown(window->NameField()), "");
    EXPECT_EQ(Shown(window->ValueField()), "");
    EXPECT_FALSE(kt::IsEnabled(window->DeleteButton()));
    EXPECT_FALSE(kt::IsEnabled(window->ChangeButton()));

    kt::CloseWindow(window);
    kt::RunUntilIdle();
    CDictionaryWindow* again = Open(kVat);
    // Opening the window reads the table and applies the percent rule again, so the "8" listed
    // bare before is now "8%".
    EXPECT_EQ(Listed(again)[5], (Row{stored[0][0], "8%", "8%"}));
    EXPECT_EQ(Listed(again)[6], (Row{stored[1][0], "7%", "7%"}));
}

struct TypingCase {
    std::string typed;
    std::string kept;
};

// Digits, "%" and what the rates FA(3) names are written with, up to five.
TEST_F(DictionaryTest, RateFieldTakesPercentagesAndNamedRatesUpToFive)
{
    // Two limits are at work. In "a8b" and "x y." characters the field does not take are dropped,
    // while "225555" and "0 WDTX" are cut after five; x itself is accepted, as "x y." shows.
    const TypingCase cases[] = {
        {"22%", "22%"}, {"225555", "22555"}, {"a8b", "8"},      {"zw", "zw"},   {"żw1", "w1"},
        {"x y.", "x "}, {"np II", "np II"}, {"0 WDTX", "0 WDT"}, {"Z9%", "Z9%"}, {"%%%%%%", "%%%%%"},
    };
    CDictionaryWindow* window = Open(kVat);
    for (const TypingCase& c : cases) {
        SCOPED_TRACE(c.typed);
        kt::ClearText(window->ValueField());
        kt::Type(window->ValueField(), c.typed);
        EXPECT_EQ(Shown(window->ValueField()), c.kept);
    }
    const std::string name = "Stawka obniżona ąęść"; // 20 characters, 25 bytes
    kt::Type(window->NameField(), name);
    // The text up to "ą" takes 19 bytes and "ę" needs two more, which would make 21. Typing
    // therefore ends one byte below the limit and no half character is kept.
    EXPECT_EQ(Shown(window->NameField()), "Stawka obniżona ą") << "20 bytes";
}

// The unit window ----------------------------------------------------------------

TEST_F(DictionaryTest, UnitsAreListedAndWrittenAsTyped)
{
    // A unit named by a number, which the VAT window would show as "5%".
    fData.Exec("INSERT INTO JednostkiMiary (id, nazwa, jednostka) VALUES (7, '5', '5')");
    CDictionaryWindow* window = Open(kUnits);
    const Rows listed = Listed(window);
    ASSERT_EQ(listed.size(), 7u);
    EXPECT_EQ(listed[4], (Row{"5", "usługa", "usł."}));
    EXPECT_EQ(listed[6], (Row{"7", "5", "5"})) << "no percent rule";
    EXPECT_NE(dynamic_cast<JednostkiItem*>(window->List()->ItemAt(0)), nullptr);

    // The "%" is part of the text here: it is written to the table, not taken off as it is for a
    // rate.
    Fill(window, "procent 5%", "%");
    Press(window->AddButton());
    EXPECT_EQ(fData.Query("SELECT nazwa, jednostka FROM JednostkiMiary WHERE id>7"),
              (Rows{{"procent 5%", "%"}}));
    EXPECT_EQ(Listed(window).back()[1], "procent 5%");
}

// Units as shops write them, "opak." and "usł." among them, are kept whole.
TEST_F(DictionaryTest, UnitSymbolStopsAtTenBytes)
{
    // The limit counts bytes, not characters: "ł" takes two, so five of them fill the ten bytes
    // and the sixth is dropped, while "opakowanie1" loses only its eleventh letter.
    const TypingCase cases[] = {
        {"godz.", "godz."}, {"kpl.", "kpl."}, {"usł.", "usł."}, {"opak.", "opak."},
        {"m²", "m²"},       {"opakowanie1", "opakowanie"}, {"łłłłłł", "łłłłł"},
    };
    CDictionaryWindow* window = Open(kUnits);
    for (const TypingCase& c : cases) {
        SCOPED_TRACE(c.typed);
        kt::ClearText(window->ValueField());
        kt::Type(window->ValueField(), c.typed);
        EXPECT_EQ(Shown(window->ValueField()), c.kept);
    }
}

// A rate is a whole percentage or one FA(3) names, stored as FA(3) spells it however it
// was typed; anything else is refused, saying what a rate may be, and stores nothing.
TEST_F(DictionaryTest, ARateIsAPercentageOrOneFa3Names)
{
    struct Case {
        const char* typed;
        const char* stored; // null: refused
        const char* listed;
    };
    // The refused texts can all be typed into the field, as the alert quoting them whole shows, so
    // it is "Dodaj" that turns them down. "np" fails too: the beginning of a known rate is not
    // enough.
    const Case cases[] = {
        {"np ii", "np II", "np II"}, {"NP I", "np I", "np I"}, {"0 wdt", "0 WDT", "0 WDT"}, {"oo", "oo", "oo"},
        {"0 EX", "0 EX", "0 EX"},    {"8%", "8", "8%"},       {"zw", "zw", "zw"},
        {"pi", nullptr, nullptr},    {"zz", nullptr, nullptr}, {"np", nullptr, nullptr}, {"0 k", nullptr, nullptr},
    };
    CDictionaryWindow* window = Open(kVat);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        fAlerts.Clear();
        const size_t before = Stored(kVat).size();
        Fill(window, "Stawka", c.typed);
        Press(window->AddButton());
        if (c.stored == nullptr) {
            ASSERT_EQ(fAlerts.Count(), 1u);
            EXPECT_EQ(fAlerts.Last().text, std::string("Stawka VAT „") + c.typed +
                                               "” jest nieznana: wpisz liczbę procent (np. 23) albo jedno z "
                                               "oznaczeń: zw, np I, np II, oo, 0 KR, 0 WDT, 0 EX.");
            EXPECT_EQ(Stored(kVat).size(), before);
            continue;
        }
        EXPECT_EQ(fAlerts.Count(), 0u);
        EXPECT_EQ(Stored(kVat).back()[2], c.stored);
        // The list shows the corrected spelling, "np II" for "np ii", but keeps the "%" of "8%"
        // that the table does not get.
        EXPECT_EQ(Listed(window).back()[2], c.listed);
    }
    // A change is held to the same rule.
    fAlerts.Clear();
    Select(window, 0);
    // The field takes the "x", so "23x" reaches the check made on "Zmień" and is refused there;
    // the row keeps its 23.
    Fill(window, "23", "23x");
    Press(window->ChangeButton());
    EXPECT_EQ(fAlerts.Count(), 1u);
    EXPECT_EQ(Stored(kVat)[0][2], "23");
}

} // namespace
