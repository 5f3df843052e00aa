// Finding rows as the user types into a list's search bar, and the filter under it.
#include "tests/columnlist/ListFixture.h"

#include "platform/columnlist/CLVSearchBar.h"
#include "platform/interface/BMenuField.h"
#include "platform/interface/BMenuItem.h"
#include "platform/interface/BPopUpMenu.h"
#include "platform/interface/BTextControl.h"

namespace {

using Names = std::vector<std::string>;

// Rows searched by name and amount, the amount also standing for a "month" to keep.
class Searching : public ListTest {
protected:
    // The base SetUp comes first because it makes the list and the window used here. The bar is
    // tied to the list before any row exists, so the rows arrive in a list that already has its
    // filter columns.
    void SetUp() override
    {
        ListTest::SetUp();
        fList->SetFilterColumns({kNameColumn, kIdColumn}, kAmountColumn);
        fBar = new CLVSearchBar(BRect(10, 260, 480, 280), fList, true);
        fWindow->ChildRoot()->AddChild(fBar);
        AddRows({"Spółdzielnia Łąka", "Müller GmbH", "Lublin Sp. z o.o.", "ŁÓDŹ Handel", "Kowalski"},
                {"2026-11-03", "2026-12-01", "2026-12-24", "2026-11-30", "2025-01-02"});
    }

    // Clears the field first, so the text replaces the previous query instead of extending it. An
    // empty text just leaves the cleared field, which shows every row again.
    void TypeQuery(const std::string& text)
    {
        kt::ClearText(fBar->SearchField());
        kt::Type(fBar->SearchField(), text);
        kt::RunUntilIdle();
    }

    CLVSearchBar* fBar = nullptr;
};

TEST_F(Searching, TypingFindsRowsWithoutCaseOrAccents)
{
    struct Case {
        const char* typed;
        Names shown;
    };
    // Both the query and the cells are folded: "laka" and "ŁĄK" meet in "Łąka". Ł needs its own
    // rule, since Unicode does not split it into L and a mark. Punctuation still counts, so "sp."
    // finds "Sp." but not "Spółdzielnia". The amount column is not searched: "4" leaves out Lublin
    // although its date is 2026-12-24.
    const Case cases[] = {
        {"laka", {"Spółdzielnia Łąka"}},
        {"ŁĄK", {"Spółdzielnia Łąka"}},
        {"mull", {"Müller GmbH"}},
        {"MÜLLER", {"Müller GmbH"}},
        {"łódź", {"ŁÓDŹ Handel"}},
        {"lodz h", {"ŁÓDŹ Handel"}},
        {"sp.", {"Lublin Sp. z o.o."}},
        {"l", {"Spółdzielnia Łąka", "Müller GmbH", "Lublin Sp. z o.o.", "ŁÓDŹ Handel", "Kowalski"}},
        {"4", {"ŁÓDŹ Handel"}}, // the hidden id column is searched too
        {"zz", {}},
        // Not across two columns: name "Kowalski", id 5.
        {"ski5", {}},
        {"", {"Spółdzielnia Łąka", "Müller GmbH", "Lublin Sp. z o.o.", "ŁÓDŹ Handel", "Kowalski"}},
    };
    // The cases run on one list without a reset, so the last one also shows that an empty query
    // brings back the rows "ski5" had hidden.
    for (const Case& c : cases) {
        TypeQuery(c.typed);
        EXPECT_EQ(ShownTexts(kNameColumn), c.shown) << "typed: " << c.typed;
        EXPECT_EQ(fList->CountShown(), static_cast<int32>(c.shown.size()));
        EXPECT_EQ(fList->CountItems(), 5) << "every row stays in the list";
    }
}

TEST_F(Searching, TheMonthMenuKeepsOneMonthNewestFirstBesideTheQuery)
{
    // Five entries give three months: the second "2026-11" is merged with the first, and "zły" is
    // left out because it is no month. The entry for all months stands at index 0, ahead of them.
    fBar->SetMonths({"2026-11", "2025-01", "2026-12", "2026-11", "zły"});
    BMenu* menu = fBar->MonthField()->Menu();
    Names labels;
    for (int32 i = 0; i < menu->CountItems(); i++)
        labels.push_back(menu->ItemAt(i)->Label());
    EXPECT_EQ(labels, (Names{"Wszystkie", "grudzień 2026", "listopad 2026", "styczeń 2025"}));
    EXPECT_STREQ(fBar->MonthField()->ButtonLabel(), "Wszystkie");

    // Keeps the rows whose date starts with 2026-11, here 2026-11-03 and 2026-11-30.
    kt::Choose(menu->ItemAt(2)); // listopad 2026
    kt::RunUntilIdle();
    EXPECT_EQ(ShownTexts(kNameColumn), (Names{"Spółdzielnia Łąka", "ŁÓDŹ Handel"}));
    TypeQuery("lodz");
    EXPECT_EQ(ShownTexts(kNameColumn), (Names{"ŁÓDŹ Handel"}));
    // Lifts the month only. The query "lodz" is still in the field, so one row stays shown until
    // that is cleared as well.
    kt::Choose(menu->ItemAt(0)); // Wszystkie
    kt::RunUntilIdle();
    EXPECT_EQ(ShownTexts(kNameColumn), (Names{"ŁÓDŹ Handel"}));
    TypeQuery("");
    EXPECT_EQ(fList->CountShown(), 5);
}

TEST_F(Searching, IndexesCountEveryRowAndAHiddenSelectionIsDropped)
{
    // Two numberings meet in this test: the list counts every row, so this one stays 3, while the
    // tree counts shown rows and has it at 0 once the filter is on.
    fList->Select(3); // ŁÓDŹ Handel
    kt::RunUntilIdle();
    // Takes the message of the selection above out of the record, so that the later check sees
    // only what follows.
    Messages();
    TypeQuery("łódź");
    ASSERT_EQ(fList->CurrentSelection(), 3) << "still shown, still selected";
    ASSERT_EQ(Tree()->selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(Tree()->selectionModel()->selectedRows().first().row(), 0);
    // A click on the one shown row selects it by its place among every row.
    ClickRow(0);
    EXPECT_EQ(fList->CurrentSelection(), 3);
    PressKey(Qt::Key_Return);
    // Only the invocation arrives: clicking the row that was already selected changes nothing and
    // posts no selection.
    EXPECT_EQ(Messages(), (std::vector<Received>{{kMsgListInvoke, 3}}));

    // Hides the selected row. The list gives the selection up and tells the window with -1, so no
    // command can act on a row the user does not see.
    TypeQuery("müll");
    EXPECT_EQ(fList->CurrentSelection(), -1);
    EXPECT_EQ(Messages(), (std::vector<Received>{{kMsgListSelect, -1}}));
}

TEST_F(Searching, RowsAddedRemovedAndSortedWhileFilteredKeepTheFilter)
{
    TypeQuery("ł");
    const Names withL{"Spółdzielnia Łąka", "Müller GmbH", "Lublin Sp. z o.o.", "ŁÓDŹ Handel",
                      "Kowalski"};
    EXPECT_EQ(ShownTexts(kNameColumn), withL);
    TypeQuery("handel");
    // New rows pass through the filter as they come in: "Handel Łąka" matches and is shown,
    // "Zenit" joins the list hidden.
    AddRows({"Handel Łąka", "Zenit"}, {"2026-10-01", "2026-10-02"});
    EXPECT_EQ(ShownTexts(kNameColumn), (Names{"ŁÓDŹ Handel", "Handel Łąka"}));
    ClickHeader(kNameColumn);
    EXPECT_EQ(ShownTexts(kNameColumn), (Names{"Handel Łąka", "ŁÓDŹ Handel"}));
    // RemoveItem hands the row back to the caller, who has to delete it.
    delete fList->RemoveItem(fList->FindItem(kNameColumn, "ŁÓDŹ Handel"));
    EXPECT_EQ(ShownTexts(kNameColumn), (Names{"Handel Łąka"}));
    // A row put in by a save is shown by its new texts.
    auto* put = new CountedItem(&fDestroyed, "9", "Handelek", "2026-10-05");
    fList->PutItem(put, kIdColumn);
    kt::RunUntilIdle();
    EXPECT_EQ(ShownTexts(kNameColumn), (Names{"Handel Łąka", "Handelek"}));
    // The saved row becomes the selected one, and its index again counts the hidden rows too.
    EXPECT_EQ(fList->CurrentSelection(), fList->IndexOf(put));
    TypeQuery("");
    EXPECT_EQ(fList->CountShown(), fList->CountItems());
    fList->MakeEmpty(); // a reload is searched anew
    TypeQuery("zen");
    AddRows({"Zenit 2"});
    EXPECT_EQ(ShownTexts(kNameColumn), (Names{"Zenit 2"}));
}

TEST_F(Searching, ARowChangedBetweenSearchesIsFoundByItsNewTexts)
{
    // A search before the change matters: if the list kept search texts from it, the old name
    // would still answer below.
    TypeQuery("laka");
    TypeQuery("");
    auto* row = static_cast<CLVEasyItem*>(fList->ItemAt(4));
    row->SetColumnContent(kNameColumn, "Kowalska Żaneta");
    // The new text was set on the row itself, so the list has to be told that row 4 changed.
    fList->InvalidateItem(4);
    TypeQuery("zaneta");
    EXPECT_EQ(ShownTexts(kNameColumn), (Names{"Kowalska Żaneta"}));
    TypeQuery("kowalski");
    EXPECT_EQ(ShownTexts(kNameColumn), Names{});
}

TEST_F(Searching, AListOfManyRowsIsSearchedAsAFewOnes)
{
    // Large enough to be made ready in several parts at once.
    fList->MakeEmpty();
    constexpr int kRows = 160000;
    for (int i = 0; i < kRows; i++) {
        // Every thousandth row, from 7 to 159007, gets the accented name, which makes 160 of them.
        // The id is i + 1, so row 150007 has id 150008.
        const std::string name = (i % 1000 == 7 ? "Spółdzielnia Łąka " : "Hurtownia ") + std::to_string(i);
        fList->AddItem(new CountedItem(&fDestroyed, std::to_string(i + 1).c_str(), name.c_str(),
                                       "2026-01-01"));
    }
    kt::RunUntilIdle();
    TypeQuery("łąka 150007");
    ASSERT_EQ(fList->CountShown(), 1);
    int32 shown = -1;
    // Finds the one shown row by its place among all rows, stopping at the first hit. The
    // assertion above makes sure there is one, so the index is not left at -1.
    for (int32 i = 0; i < fList->CountItems() && shown < 0; i++)
        shown = fList->IsShown(i) ? i : -1;
    EXPECT_STREQ(fList->ItemAt(shown)->ColumnText(kNameColumn), "Spółdzielnia Łąka 150007");
    TypeQuery("laka");
    EXPECT_EQ(fList->CountShown(), kRows / 1000);
    TypeQuery("hurtownia 159999");
    EXPECT_EQ(ShownTexts(kNameColumn), (Names{"Hurtownia 159999"}));
    // A row saved after the parts were made is searched by its new texts beside them.
    fList->PutItem(new CountedItem(&fDestroyed, "150008", "Spółdzielnia Łąka Nowa", "2026-01-01"),
                   kIdColumn);
    TypeQuery("łąka nowa");
    EXPECT_EQ(ShownTexts(kNameColumn), (Names{"Spółdzielnia Łąka Nowa"}));
    TypeQuery("laka");
    // Still 160: id 150008 belonged to "Spółdzielnia Łąka 150007", so the put replaced a matching
    // row instead of adding one.
    EXPECT_EQ(fList->CountShown(), kRows / 1000);
    TypeQuery("hurtownia 159999");
    EXPECT_EQ(ShownTexts(kNameColumn), (Names{"Hurtownia 159999"}));
}

} // namespace
