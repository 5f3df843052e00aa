// Single selection and the selection and invocation messages.
#include "tests/columnlist/ListFixture.h"

#include "platform/app/BHandler.h"

using Selection = ListTest;

// Each selection made by mouse or keyboard posts one message with the position of the new row.
// Messages() empties the record, so every step sees only its own.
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

    PressKey(Qt::Key_Up);
    EXPECT_EQ(Messages(), (std::vector<Received>{{kMsgListSelect, 1}}));
    EXPECT_EQ(fList->CurrentSelection(), 1);
    EXPECT_EQ(Tree()->selectionModel()->selectedRows().size(), 1);
}

TEST_F(Selection, SelectAndDeselectAllPostOnlyRealChanges)
{
    AddRows({"a", "b", "c"});
    // Only the first of these four calls changes anything. The positions 3 and -1 are ignored and
    // do not clear the selection, which leaves a single message with 2.
    fList->Select(2);
    fList->Select(2);
    fList->Select(3);  // no such row
    fList->Select(-1); // no such row
    kt::RunUntilIdle();
    EXPECT_EQ(Messages(), (std::vector<Received>{{kMsgListSelect, 2}}));
    ASSERT_EQ(Tree()->selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(Tree()->selectionModel()->selectedRows().first().row(), 2);

    // The same rule for clearing: the first call posts -1, the second finds nothing selected and
    // is silent.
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
    // The row is selected first and then invoked, so a receiver of the invocation can rely on the
    // selection already being there. It is told of the selection once, not per click.
    DoubleClickRow(2);
    EXPECT_EQ(Messages(),
              (std::vector<Received>{{kMsgListSelect, 2}, {kMsgListInvoke, 2}}));
}

// Qt has separate codes for the main Return key and the keypad's Enter, and both must invoke.
// Without a selection there is no row to name, so nothing is posted.
TEST_F(Selection, EnterInvokesOnlyWithASelectedRow)
{
    AddRows({"a", "b"});
    PressKey(Qt::Key_Return);
    EXPECT_TRUE(Messages().empty());

    fList->Select(1);
    PressKey(Qt::Key_Return);
    PressKey(Qt::Key_Enter);
    EXPECT_EQ(Messages(), (std::vector<Received>{{kMsgListSelect, 1},
                                                 {kMsgListInvoke, 1},
                                                 {kMsgListInvoke, 1}}));
}

TEST_F(Selection, WithoutMessagesNothingIsPosted)
{
    AddRows({"a", "b"});
    // Null switches off the posting only: the double click still selects row 0.
    fList->SetSelectionMessage(nullptr);
    fList->SetInvocationMessage(nullptr);
    DoubleClickRow(0);
    PressKey(Qt::Key_Return);
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(fList->CurrentSelection(), 0);
}

class TargetHandler : public BHandler {
public:
    TargetHandler() : BHandler("target") {}
    // Hands everything to the recorder, so what arrives here can be compared in the same form as
    // the window's messages.
    void MessageReceived(BMessage* message) override { fRecorder.Record(message); }
    RecordingHandler fRecorder;
};

TEST_F(Selection, MessagesGoToTheTargetInsteadOfTheWindow)
{
    TargetHandler target;
    // In the Be API a handler gets messages through the looper it is attached to, so it joins the
    // window before it becomes the target.
    fWindow->AddHandler(&target);
    fList->SetTarget(&target);
    AddRows({"a", "b"});
    DoubleClickRow(1);
    EXPECT_EQ(target.fRecorder.Take(),
              (std::vector<Received>{{kMsgListSelect, 1}, {kMsgListInvoke, 1}}));
    EXPECT_TRUE(Messages().empty());
    // The target lives on the stack and must leave the window before the test returns, or the
    // window would keep a pointer to a dead object.
    fWindow->RemoveHandler(&target);
}

TEST_F(Selection, AnEmptyListHasNoSelection)
{
    EXPECT_EQ(fList->CurrentSelection(), -1);
    EXPECT_EQ(fList->ItemAt(0), nullptr);
    EXPECT_EQ(fList->CountItems(), 0);
    // With no rows, neither moving down nor Return has anything to act on, so no message with a
    // made-up position may appear.
    PressKey(Qt::Key_Down);
    PressKey(Qt::Key_Return);
    EXPECT_TRUE(Messages().empty());

    AddRows({"a"});
    fList->Select(0);
    // The argument asks for the n-th selected row, counted from 0, and not for a position in the
    // list.
    EXPECT_EQ(fList->CurrentSelection(0), 0);
    EXPECT_EQ(fList->CurrentSelection(1), -1); // single selection: no second one
}
