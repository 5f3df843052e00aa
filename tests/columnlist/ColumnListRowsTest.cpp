// Adding, inserting, removing and emptying rows; the list owns its rows.
#include "tests/columnlist/ListFixture.h"

#include <QSignalSpy>
#include <memory>
#include <string>

#include "platform/columnlist/CLVListFill.h"

using Rows = ListTest;

struct RemoveCase {
    int32 removed;           // position taken out (selection is on "c", position 2)
    int32 selectedAfter;     // expected CurrentSelection
    bool selectionMessage;   // a selection message with -1 is posted
};

// GoogleTest finds this by argument type and prints the parameter with it, for example as
// "remove4"; otherwise it would show the raw bytes of the struct.
void PrintTo(const RemoveCase& c, std::ostream* out)
{
    *out << "remove" << c.removed;
}

class RemoveKeepsSelection : public ListTest, public ::testing::WithParamInterface<RemoveCase> {};

// Removes one of five rows while "c" is selected and compares three things: the list's own
// selection, the messages posted and the selection in the Qt view.
TEST_P(RemoveKeepsSelection, OnTheSameRowOrNone)
{
    const RemoveCase& c = GetParam();
    AddRows({"a", "b", "c", "d", "e"});
    fList->Select(2);
    kt::RunUntilIdle();
    // Reading the messages also clears them. The one from Select(2) is dropped here so that it
    // cannot be taken for one caused by the removal.
    Messages();
    CLVListItem* selected = fList->ItemAt(2);

    // RemoveItem hands the row over to the caller, so the unique_ptr is now its only owner; the
    // count of destroyed rows must stay 0 until the reset at the end.
    std::unique_ptr<CLVListItem> removed(fList->RemoveItem(c.removed));
    kt::RunUntilIdle();
    ASSERT_NE(removed, nullptr);
    EXPECT_EQ(fDestroyed, 0); // the caller owns the removed row
    EXPECT_FALSE(removed->IsSelected());
    EXPECT_EQ(fList->CountItems(), 4);
    EXPECT_EQ(fList->CurrentSelection(), c.selectedAfter);
    if (c.selectedAfter >= 0) {
        EXPECT_EQ(fList->ItemAt(c.selectedAfter), selected);
    }
    // A row that merely changes its position stays selected and nothing is posted, although
    // CurrentSelection changes. Only losing the selection is told, with -1.
    const std::vector<Received> told{{kMsgListSelect, -1}};
    EXPECT_EQ(Messages(), c.selectionMessage ? told : std::vector<Received>{});

    const QModelIndexList shown = Tree()->selectionModel()->selectedRows();
    ASSERT_EQ(shown.size(), c.selectedAfter >= 0 ? 1 : 0);
    if (c.selectedAfter >= 0) {
        EXPECT_EQ(shown.first().row(), c.selectedAfter);
    }
    EXPECT_EQ(ShownTexts(kNameColumn), Texts(kNameColumn));
    removed.reset();
    EXPECT_EQ(fDestroyed, 1);
}

// With "c" at 2: taking out 0 moves it to 1, taking out 4 leaves it at 2, and taking out 2 itself
// leaves no selection and posts the message.
INSTANTIATE_TEST_SUITE_P(Rows, RemoveKeepsSelection,
                         ::testing::Values(RemoveCase{0, 1, false}, RemoveCase{4, 2, false},
                                           RemoveCase{2, -1, true}));

TEST_F(Rows, RemovingByItemAndBadRemovalsLeaveTheListAlone)
{
    AddRows({"a", "b"});
    CLVListItem* b = fList->ItemAt(1);
    EXPECT_TRUE(fList->RemoveItem(b));
    // The row is out of the list but still alive, so this asks about a valid pointer that the list
    // no longer knows. The delete has to come after it.
    EXPECT_FALSE(fList->RemoveItem(b));
    delete b;
    // This row lives on the stack, so the list must never come to own it.
    CLVEasyItem stranger;
    EXPECT_FALSE(fList->RemoveItem(&stranger));
    // The int32 casts choose the overload that takes a position. One row is left by now, so 1 is
    // already past the end.
    EXPECT_EQ(fList->RemoveItem(int32(1)), nullptr);
    EXPECT_EQ(fList->RemoveItem(int32(-1)), nullptr);
    EXPECT_EQ(fList->IndexOf(&stranger), -1);
    EXPECT_EQ(Texts(kNameColumn), (std::vector<std::string>{"a"}));
}

// The selection belongs to the row, not to the position: "b" goes from 1 to 2 and stays selected,
// and since the same row is selected, no message is posted.
TEST_F(Rows, InsertingBeforeTheSelectionMovesItAlong)
{
    AddRows({"a", "b", "c"});
    fList->Select(1);
    kt::RunUntilIdle();
    Messages();
    EXPECT_TRUE(fList->AddItem(new CountedItem(&fDestroyed, "9", "new", "0"), 0));
    kt::RunUntilIdle();
    EXPECT_EQ(Texts(kNameColumn), (std::vector<std::string>{"new", "a", "b", "c"}));
    EXPECT_EQ(fList->CurrentSelection(), 2);
    EXPECT_EQ(fList->ItemAt(2)->ColumnText(kNameColumn), std::string("b"));
    EXPECT_TRUE(Messages().empty());
}

TEST_F(Rows, BadInsertionsAreRefused)
{
    AddRows({"a"});
    // A refused row stays with the caller. If the list kept it despite returning false, it would
    // be deleted twice.
    std::unique_ptr<CLVEasyItem> row(new CLVEasyItem());
    EXPECT_FALSE(fList->AddItem(row.get(), 2));
    EXPECT_FALSE(fList->AddItem(row.get(), -1));
    EXPECT_FALSE(fList->AddItem(nullptr));
    EXPECT_FALSE(fList->AddItem(nullptr, 0));
    EXPECT_EQ(fList->CountItems(), 1);
}

TEST_F(Rows, MakeEmptyDestroysEveryRowAndDropsTheSelection)
{
    AddRows({"a", "b", "c"});
    fList->Select(1);
    kt::RunUntilIdle();
    Messages();
    fList->MakeEmpty();
    kt::RunUntilIdle();
    EXPECT_EQ(fDestroyed, 3);
    EXPECT_EQ(fList->CountItems(), 0);
    EXPECT_EQ(fList->CurrentSelection(), -1);
    EXPECT_EQ(Tree()->model()->rowCount(), 0);
    EXPECT_EQ(Messages(), (std::vector<Received>{{kMsgListSelect, -1}}));

    // The list is already empty and without a selection, so a second call must not post another
    // -1.
    fList->MakeEmpty(); // nothing selected: nothing to tell
    AddRows({"d"});
    kt::RunUntilIdle();
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(ShownTexts(kNameColumn), (std::vector<std::string>{"d"}));
}

TEST_F(Rows, ClosingTheWindowDestroysTheRows)
{
    AddRows({"a", "b"});
    // The Be API requires a window to be locked when Quit is called. The window is gone
    // afterwards, so the pointer is cleared to keep it from being used again.
    fWindow->Lock();
    fWindow->Quit();
    fWindow = nullptr;
    kt::RunUntilIdle();
    EXPECT_EQ(fDestroyed, 2);
}

// No event loop runs between the changes, so the insertion and the removal meet appended rows that
// the view has not been given yet; model and list must still agree once idle.
TEST_F(Rows, ThePeerShowsExactlyTheRowsAfterMixedChanges)
{
    for (int i = 0; i < 3000; i++) {
        const std::string name = "row" + std::to_string(i);
        fList->AddItem(new CountedItem(&fDestroyed, "1", name.c_str(), "0"));
    }
    // Before the appended rows reached the view: insert, remove, append again.
    fList->AddItem(new CountedItem(&fDestroyed, "1", "inserted", "0"), 5);
    // The insertion at 5 moved the later rows by one, so position 10 holds "row9". The total is
    // 3000 + 1 - 1 + 1 = 3001.
    delete fList->RemoveItem(int32(10));
    fList->AddItem(new CountedItem(&fDestroyed, "1", "last", "0"));
    kt::RunUntilIdle();
    EXPECT_EQ(fList->CountItems(), 3001);
    EXPECT_EQ(Tree()->model()->rowCount(), 3001);
    EXPECT_EQ(ShownTexts(kNameColumn), Texts(kNameColumn));
    EXPECT_EQ(fList->ItemAt(5)->ColumnText(kNameColumn), std::string("inserted"));
    EXPECT_EQ(fList->IndexOf(fList->ItemAt(3000)), 3000);
}

TEST_F(Rows, InvalidateItemRedrawsTheChangedRow)
{
    AddRows({"a", "b"});
    // The spy is set up after the rows are in and counts only later changes. One signal is
    // expected for two calls, as position 7 does not exist and must not raise any.
    QSignalSpy changed(Tree()->model(), &QAbstractItemModel::dataChanged);
    auto* row = static_cast<CLVEasyItem*>(fList->ItemAt(1));
    row->SetColumnContent(kNameColumn, "zmieniony");
    fList->InvalidateItem(1);
    fList->InvalidateItem(7); // no such row
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed[0][0].value<QModelIndex>().row(), 1);
    EXPECT_EQ(ShownTexts(kNameColumn), (std::vector<std::string>{"a", "zmieniony"}));
}

TEST(EasyItem, KeepsItsOwnCopiesOfTheTexts)
{
    CLVEasyItem item;
    std::string text = "Łódź";
    // The flags after the text are truncation, then right justification, so this cell is
    // right-justified and not truncated.
    item.SetColumnContent(3, text.c_str(), false, true);
    // The source string is changed after the call; an item that had kept only the pointer would no
    // longer read "Łódź".
    text = "changed";
    EXPECT_STREQ(item.GetColumnContentText(3), "Łódź");
    EXPECT_TRUE(item.ColumnRightJustified(3));
    EXPECT_FALSE(item.ColumnTruncated(3));
    // Columns never set, and null texts, read as empty.
    EXPECT_STREQ(item.GetColumnContentText(1), "");
    EXPECT_STREQ(item.GetColumnContentText(-1), "");
    EXPECT_STREQ(item.GetColumnContentText(99), "");
    // Null text empties the cell, and the flags left out go back to their defaults: truncated and
    // left-justified.
    item.SetColumnContent(3, nullptr);
    EXPECT_STREQ(item.GetColumnContentText(3), "");
    EXPECT_TRUE(item.ColumnTruncated(3));
    EXPECT_FALSE(item.ColumnRightJustified(3));
}

// 20000 rounds over three columns make 60000 replacements in one item, so storage for old texts
// gets turned over many times while the current text of each column must survive.
TEST(EasyItem, KeepsEveryTextThroughManyChangesAndCutsOnlyAHugeOneAtACharacter)
{
    CLVEasyItem item;
    // Columns set in any order, each changed many times: the last text of each stays.
    for (int round = 0; round < 20000; round++) {
        for (int column : {5, 1, 9}) {
            const std::string text = "kolumna " + std::to_string(column) + " zmiana " +
                                     std::to_string(round);
            // Column 5 alone is not truncated and column 9 alone is right-justified, so flags that
            // slipped to another column would show.
            item.SetColumnContent(column, text.c_str(), column != 5, column == 9);
        }
    }
    EXPECT_STREQ(item.GetColumnContentText(1), "kolumna 1 zmiana 19999");
    EXPECT_STREQ(item.GetColumnContentText(5), "kolumna 5 zmiana 19999");
    EXPECT_STREQ(item.GetColumnContentText(9), "kolumna 9 zmiana 19999");
    EXPECT_FALSE(item.ColumnTruncated(5));
    EXPECT_TRUE(item.ColumnRightJustified(9));
    EXPECT_STREQ(item.GetColumnContentText(3), "");

    // A cell shows one line: a text of more than 16 MiB keeps its first 16 MiB, ending on a
    // whole character ("ł" is two bytes and straddles the limit here).
    const size_t limit = size_t(16) << 20;
    // The "a"s fill all but the last byte of the limit. The first byte of "ł" would still fit and
    // the second would not, so the whole letter is dropped and limit - 1 bytes remain.
    std::string huge(limit - 1, 'a');
    huge += "łódź";
    item.SetColumnContent(2, huge.c_str());
    EXPECT_EQ(std::string(item.GetColumnContentText(2)), std::string(limit - 1, 'a'));
    // A short text must replace the huge one completely.
    item.SetColumnContent(2, "krótki");
    EXPECT_STREQ(item.GetColumnContentText(2), "krótki");
}

TEST_F(Rows, AFillShowsItsRowsAtOnceAndTheRowsKeepTheirTextsWhateverGoesFirst)
{
    {
        // The inner scope ends the fill before anything is checked; the rows are expected in the
        // model from then on.
        CLVListFill fill(fList);
        for (int i = 0; i < 1000; i++) {
            // Rows of a fill are made with its arena, unlike the standalone items in the tests
            // above.
            auto* row = new CLVEasyItem(fill.Arena(), kIdColumn, kAmountColumn + 1);
            row->SetColumnContent(kIdColumn, std::to_string(i + 1).c_str());
            row->SetColumnContent(kNameColumn, ("Kontrahent " + std::to_string(i)).c_str());
            row->SetColumnContent(kAmountColumn, i % 2 ? "2024-01-25" : "2024-01-26", true, true);
            fill.Add(row);
        }
    }
    // Shown without waiting for the event loop.
    EXPECT_EQ(Tree()->model()->rowCount(), 1000);
    // Names count from 0 and ids from 1, so the last of the 1000 rows is "Kontrahent 999".
    EXPECT_EQ(ShownTexts(kNameColumn)[999], "Kontrahent 999");
    EXPECT_TRUE(fList->ItemAt(1)->ColumnRightJustified(kAmountColumn));

    // A row taken out lives on after its list is emptied (and with it every other row of
    // its fill); one made later in another fill as well.
    auto* kept = static_cast<CLVEasyItem*>(fList->RemoveItem(int32(500)));
    // This destroys the other 999 rows, but the texts of the row taken out must stay readable and,
    // as the next lines show, replaceable.
    fList->MakeEmpty();
    EXPECT_STREQ(kept->GetColumnContentText(kNameColumn), "Kontrahent 500");
    EXPECT_STREQ(kept->GetColumnContentText(kAmountColumn), "2024-01-26");
    kept->SetColumnContent(kNameColumn, "zmieniony");
    EXPECT_STREQ(kept->GetColumnContentText(kNameColumn), "zmieniony");
    EXPECT_STREQ(kept->GetColumnContentText(kSpacerColumn), "");
    // The row was removed from the list, so deleting it is up to the test.
    delete kept;
    { CLVListFill empty(fList); }
    // A fill that got no rows must end without adding any.
    EXPECT_EQ(Tree()->model()->rowCount(), 0);
}
