// Single and multiple selection, and the selection and invocation messages.
#include "tests/columnlist/ListFixture.h"

#include <algorithm>

#include "platform/app/BHandler.h"

using Selection = ListTest;

// Each call of Messages() hands over what came since the last one, so every expectation below
// covers just the step before it.
TEST_F(Selection, UserClicksAndArrowKeysSelectOneRowAndTellTheWindow)
{
    AddRows({"a", "b", "c"});
    ClickRow(1);
    EXPECT_EQ(Messages(), (std::vector<Received>{{kMsgListSelect, 1}}));
    EXPECT_EQ(fList->CurrentSelection(), 1);
    EXPECT_TRUE(fList->ItemAt(1)->IsSelected());

    ClickRow(2);
    EXPECT_EQ(Messages(), (std::vector<Received>{{kMsgListSelect, 2}}));
    EXPECT_FALSE(fList->ItemAt(1)->IsSelected());
    EXPECT_TRUE(fList->ItemAt(2)->IsSelected());

    // The arrow starts from the row clicked last, so Up goes from 2 to 1 and reports it just as a
    // click would.
    PressKey(Qt::Key_Up);
    EXPECT_EQ(Messages(), (std::vector<Received>{{kMsgListSelect, 1}}));
    EXPECT_EQ(fList->CurrentSelection(), 1);
    EXPECT_EQ(Tree()->selectionModel()->selectedRows().size(), 1);
}

// Selecting from code posts messages too, but only when the selection really changes: the four
// Select calls give one message, and the two DeselectAll calls give one with -1.
TEST_F(Selection, SelectAndDeselectAllPostOnlyRealChanges)
{
    AddRows({"a", "b", "c"});
    fList->Select(2);
    fList->Select(2);
    fList->Select(3);  // no such row
    fList->Select(-1); // no such row
    // The messages are posted, not delivered at once, so the loop has to run before they can be
    // read.
    kt::RunUntilIdle();
    EXPECT_EQ(Messages(), (std::vector<Received>{{kMsgListSelect, 2}}));
    ASSERT_EQ(Tree()->selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(Tree()->selectionModel()->selectedRows().first().row(), 2);

    fList->DeselectAll();
    fList->DeselectAll();
    kt::RunUntilIdle();
    EXPECT_EQ(Messages(), (std::vector<Received>{{kMsgListSelect, -1}}));
    EXPECT_EQ(fList->CurrentSelection(), -1);
    EXPECT_FALSE(fList->ItemAt(2)->IsSelected());
    EXPECT_TRUE(Tree()->selectionModel()->selectedRows().isEmpty());
}

TEST_F(Selection, DoubleClickSelectsAndInvokesTheRow)
{
    AddRows({"a", "b", "c"});
    // The order matters to a receiver: the row is selected first, so by the time the invocation
    // arrives the selection already points to it.
    DoubleClickRow(2);
    EXPECT_EQ(Messages(),
              (std::vector<Received>{{kMsgListSelect, 2}, {kMsgListInvoke, 2}}));
}

TEST_F(Selection, EnterInvokesOnlyWithASelectedRow)
{
    AddRows({"a", "b"});
    PressKey(Qt::Key_Return);
    EXPECT_TRUE(Messages().empty());

    fList->Select(1);
    // Qt reports the main Return key and the keypad Enter as two different keys; both have to
    // invoke the row.
    PressKey(Qt::Key_Return);
    PressKey(Qt::Key_Enter);
    EXPECT_EQ(Messages(), (std::vector<Received>{{kMsgListSelect, 1},
                                                 {kMsgListInvoke, 1},
                                                 {kMsgListInvoke, 1}}));
}

TEST_F(Selection, WithoutMessagesNothingIsPosted)
{
    AddRows({"a", "b"});
    // A null message switches off the telling, not the selecting: the double click below still
    // leaves row 0 selected.
    fList->SetSelectionMessage(nullptr);
    fList->SetInvocationMessage(nullptr);
    DoubleClickRow(0);
    PressKey(Qt::Key_Return);
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(fList->CurrentSelection(), 0);
}

// Records what reaches it, so a test can tell messages sent to a chosen target from those sent to
// the window.
class TargetHandler : public BHandler {
public:
    TargetHandler() : BHandler("target") {}
    void MessageReceived(BMessage* message) override { fRecorder.Record(message); }
    RecordingHandler fRecorder;
};

TEST_F(Selection, MessagesGoToTheTargetInsteadOfTheWindow)
{
    TargetHandler target;
    // A handler receives messages through the looper it belongs to, so it joins the window before
    // it becomes the target.
    fWindow->AddHandler(&target);
    fList->SetTarget(&target);
    AddRows({"a", "b"});
    DoubleClickRow(1);
    EXPECT_EQ(target.fRecorder.Take(),
              (std::vector<Received>{{kMsgListSelect, 1}, {kMsgListInvoke, 1}}));
    EXPECT_TRUE(Messages().empty());
    // The handler lives on this test's stack, so the window must let go of it before the test
    // returns.
    fWindow->RemoveHandler(&target);
}

TEST_F(Selection, AnEmptyListHasNoSelection)
{
    EXPECT_EQ(fList->CurrentSelection(), -1);
    EXPECT_EQ(fList->ItemAt(0), nullptr);
    EXPECT_EQ(fList->CountItems(), 0);
    // Keys on an empty list must find no row to move to or to invoke, and so post nothing.
    PressKey(Qt::Key_Down);
    PressKey(Qt::Key_Return);
    EXPECT_TRUE(Messages().empty());

    AddRows({"a"});
    fList->Select(0);
    // The argument asks for the n-th selected row, counted from 0; past the last one the answer is
    // -1.
    EXPECT_EQ(fList->CurrentSelection(0), 0);
    EXPECT_EQ(fList->CurrentSelection(1), -1); // single selection: no second one
}

// A list where several rows may be selected.
class MultipleSelection : public ListTest {
protected:
    list_view_type ListType() const override { return B_MULTIPLE_SELECTION_LIST; }

    // Returns the selected rows and checks on the way that the list's count, each row's own flag
    // and the tree all agree. A mismatch fails the test but does not stop it. The tree's row
    // numbers are compared directly, so this suits a list without a filter.
    std::vector<int32> Selected() const
    {
        std::vector<int32> rows;
        // Ends at the first -1, which marks the end of the selection.
        for (int32 i = 0; fList->CurrentSelection(i) >= 0; i++)
            rows.push_back(fList->CurrentSelection(i));
        EXPECT_EQ(int32(rows.size()), fList->CountSelected());
        for (int32 row = 0; row < fList->CountItems(); row++)
            EXPECT_EQ(fList->ItemAt(row)->IsSelected(),
                      std::find(rows.begin(), rows.end(), row) != rows.end())
                << "row " << row;
        std::vector<int32> shown;
        for (const QModelIndex& index : Tree()->selectionModel()->selectedRows())
            shown.push_back(index.row());
        // Qt promises no order for selectedRows(), so these are sorted. The list's own rows are
        // not, so the comparison also requires CurrentSelection() to go in list order.
        std::sort(shown.begin(), shown.end());
        EXPECT_EQ(shown, rows) << "the peer shows another selection";
        return rows;
    }
};

TEST_F(MultipleSelection, CtrlAndShiftClicksAndCtrlASelectSeveralRowsInListOrder)
{
    AddRows({"a", "b", "c", "d", "e"});
    ClickRow(3);
    ClickRow(1, Qt::ControlModifier);
    EXPECT_EQ(Selected(), (std::vector<int32>{1, 3}));
    // The message names the row just clicked, 1, and not the whole selection.
    EXPECT_EQ(Messages(), (std::vector<Received>{{kMsgListSelect, 3}, {kMsgListSelect, 1}}));

    ClickRow(4, Qt::ShiftModifier); // from the last clicked row
    EXPECT_EQ(Selected(), (std::vector<int32>{1, 2, 3, 4}));
    ClickRow(2, Qt::ControlModifier);
    // Ctrl on a row that is already selected takes it out again.
    EXPECT_EQ(Selected(), (std::vector<int32>{1, 3, 4}));

    PressKey(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(Selected(), (std::vector<int32>{0, 1, 2, 3, 4}));
    ClickRow(2);
    EXPECT_EQ(Selected(), (std::vector<int32>{2})) << "a plain click selects one row again";
    // The second argument adds to the selection: row 2 stays selected beside row 0.
    fList->Select(0, true);
    EXPECT_EQ(Selected(), (std::vector<int32>{0, 2}));
    fList->DeselectAll();
    EXPECT_EQ(Selected(), std::vector<int32>());
}

TEST_F(MultipleSelection, TheSelectedRowsStaySelectedThroughSortingAddingAndRemoving)
{
    AddRows({"b", "d", "a", "c"});
    fList->Select(0);
    fList->Select(1, true); // "b" and "d"
    kt::RunUntilIdle();
    Messages();

    fList->SetSortKey(kNameColumn, true);
    fList->SortItems(); // a b c d
    // The selection follows the rows and not their numbers: "b" goes from 0 to 1 and "d" from 1 to
    // 3.
    EXPECT_EQ(Selected(), (std::vector<int32>{1, 3}));

    // A row put in at the top pushes both selected rows down by one, from 1 and 3 to 2 and 4.
    fList->AddItem(new CountedItem(&fDestroyed, "9", "0", "0"), 0);
    EXPECT_EQ(Selected(), (std::vector<int32>{2, 4}));

    delete fList->RemoveItem(2); // "b"
    kt::RunUntilIdle();
    EXPECT_EQ(Selected(), (std::vector<int32>{3}));
    EXPECT_EQ(fList->ItemAt(3)->ColumnText(kNameColumn), std::string("d"));
    // The sort and the insertion posted nothing, since the same rows stayed selected. Removing "b"
    // is the one real change, and the message gives the place of the row that is left: "d" moved
    // from 4 to 3.
    EXPECT_EQ(Messages(), (std::vector<Received>{{kMsgListSelect, 3}}));

    delete fList->RemoveItem(0); // not selected: nothing to tell
    kt::RunUntilIdle();
    EXPECT_EQ(Selected(), (std::vector<int32>{2}));
    EXPECT_TRUE(Messages().empty());

    fList->MakeEmpty();
    kt::RunUntilIdle();
    EXPECT_EQ(Selected(), std::vector<int32>());
    // Emptying the list takes away the last selected row, which is reported once with -1.
    EXPECT_EQ(Messages(), (std::vector<Received>{{kMsgListSelect, -1}}));
}
