// The keyboard as users expect it: Enter presses the focused button or opens the focused
// menu field, and a window's shortcut works wherever the focus is in it.
#include <gtest/gtest.h>

#include <QMenu>
#include <QTest>

#include "platform/app/AppDefs.h"
#include "platform/interface/BButton.h"
#include "platform/interface/BMenuField.h"
#include "platform/interface/BMenuItem.h"
#include "platform/interface/BPopUpMenu.h"
#include "platform/interface/BTextControl.h"
#include "platform/interface/MenuFieldButton.h"
#include "tests/controls/ControlsWindow.h"
#include "tests/support/TestSupport.h"

namespace {

constexpr uint32 kMsgSave = 'savd';
constexpr uint32 kMsgClose = 'clos';

// One window with a text field and a button, each posting its own code, so the recorded codes tell
// which control reacted to a key.
class KeyboardTest : public kt::GuiTest {
protected:
    void SetUp() override
    {
        fWindow = new ControlsWindow();
        fField = new BTextControl(BRect(10, 10, 300, 30), "numer", "Numer faktury: ", "0007",
                                  new BMessage('chnf'));
        fWindow->AddChild(fField);
        fButton = new BButton(BRect(150, 435, 250, 455), "save", "Zapisz dokument",
                              new BMessage(kMsgSave));
        fWindow->AddChild(fButton);
        kt::RunUntilIdle();
        // Drops whatever was recorded while the window was set up, so each test starts with an
        // empty record.
        fWindow->TakeCodes();
    }

    ControlsWindow* fWindow = nullptr;
    BTextControl* fField = nullptr;
    BButton* fButton = nullptr;
};

TEST_F(KeyboardTest, EnterPressesTheFocusedButton)
{
    kt::Focus(fButton);
    kt::Press(fButton, kt::Key::Enter);
    kt::RunUntilIdle();
    EXPECT_EQ(fWindow->TakeCodes(), std::vector<uint32>{kMsgSave});

    // Sent through QTest because the modifier has to go with the key.
    QTest::keyClick(fButton->Peer(), Qt::Key_Return, Qt::ControlModifier);
    kt::RunUntilIdle();
    EXPECT_TRUE(fWindow->TakeCodes().empty()) << "Ctrl+Enter is no press";

    fButton->SetEnabled(false);
    kt::Press(fButton, kt::Key::Enter);
    kt::RunUntilIdle();
    EXPECT_TRUE(fWindow->TakeCodes().empty()) << "a disabled button stays unpressed";
}

TEST_F(KeyboardTest, EnterInATextFieldCommitsOnlyTheField)
{
    kt::Focus(fField);
    kt::Press(fField, kt::Key::Enter);
    kt::RunUntilIdle();
    // Exactly one code is expected: the field's commit, with no press of the save button that
    // stands in the same window.
    EXPECT_EQ(fWindow->TakeCodes(), std::vector<uint32>{'chnf'});
}

TEST_F(KeyboardTest, EnterOpensTheFocusedMenuField)
{
    auto* menu = new BPopUpMenu("termin");
    // Both items post the same code, so the test shows that one item was taken, not which one.
    menu->AddItem(new BMenuItem("7 dni", new BMessage('chte')));
    menu->AddItem(new BMenuItem("14 dni", new BMessage('chte')));
    auto* field = new BMenuField(BRect(433, 80, 533, 100), "termin", "", menu);
    fWindow->AddChild(field);
    field->Button()->setFocus();
    QTest::keyClick(field->Button(), Qt::Key_Return);
    kt::RunUntilIdle();
    // The keys below go straight to the menu and would prove nothing if it had not opened, so the
    // test stops here in that case.
    ASSERT_TRUE(menu->MenuPeer()->isVisible());
    QTest::keyClick(menu->MenuPeer(), Qt::Key_Down);
    QTest::keyClick(menu->MenuPeer(), Qt::Key_Return);
    kt::RunUntilIdle();
    EXPECT_EQ(fWindow->TakeCodes(), std::vector<uint32>{'chte'});
}

TEST_F(KeyboardTest, EscapeShortcutWorksFromEveryControlOfItsWindowOnly)
{
    fWindow->AddShortcut(B_ESCAPE, 0, new BMessage(kMsgClose));
    // A second window with no shortcut of its own, to show that Escape pressed there does not
    // reach the first one.
    auto* other = new ControlsWindow(BRect(700, 100, 900, 300));
    kt::RunUntilIdle();

    // The casts give both pointers one type, without which the braced list has no element type to
    // deduce.
    for (BView* view : {static_cast<BView*>(fField), static_cast<BView*>(fButton)}) {
        // The other window was shown later and may be the active one, so this window is activated
        // before the focus is set.
        fWindow->Activate();
        kt::RunUntilIdle();
        kt::Focus(view);
        kt::Press(view, kt::Key::Escape);
        kt::RunUntilIdle();
        EXPECT_EQ(fWindow->TakeCodes(), std::vector<uint32>{kMsgClose}) << view->Name();
    }
    // The shortcut was added with no modifiers, so Escape with Shift must not set it off.
    QTest::keyClick(kt::InputWidget(fField), Qt::Key_Escape, Qt::ShiftModifier);
    kt::RunUntilIdle();
    EXPECT_TRUE(fWindow->TakeCodes().empty()) << "the modifiers must match";

    other->Activate();
    kt::RunUntilIdle();
    QTest::keyClick(other->Peer(), Qt::Key_Escape);
    kt::RunUntilIdle();
    EXPECT_TRUE(other->TakeCodes().empty()) << "the shortcut is the window's own";
    EXPECT_TRUE(fWindow->TakeCodes().empty());
}

TEST_F(KeyboardTest, CommandShortcutTakesCtrl)
{
    // The shortcut is given as a small 'w' with the command key and is reached by Ctrl+W, even
    // with the focus in a text field.
    fWindow->AddShortcut('w', B_COMMAND_KEY, new BMessage(B_QUIT_REQUESTED));
    kt::Focus(fField);
    QTest::keyClick(kt::InputWidget(fField), Qt::Key_W, Qt::ControlModifier);
    kt::RunUntilIdle();
    // The quit request closes the window, so from here on the pointer may only be asked about, not
    // called through.
    EXPECT_FALSE(kt::IsLive(fWindow));
}

// A shortcut of a capital letter (Shift+W) works where nothing is typed; a text field
// takes the letter as text.
TEST_F(KeyboardTest, AShiftLetterShortcutLeavesTheLetterToATextField)
{
    fWindow->AddShortcut('W', B_SHIFT_KEY, new BMessage(kMsgClose));
    kt::ClearText(fField);
    kt::Focus(fField);
    // The event carries the text "W" itself, since the text of a key event is what a line edit
    // inserts.
    QTest::sendKeyEvent(QTest::Click, kt::InputWidget(fField), Qt::Key_W, QStringLiteral("W"), Qt::ShiftModifier);
    kt::RunUntilIdle();
    EXPECT_EQ(kt::Text(fField), "W");
    EXPECT_TRUE(fWindow->TakeCodes().empty());

    kt::Focus(fButton);
    kt::RunUntilIdle();
    fWindow->TakeCodes(); // the field's commit as the focus left it
    // The same key event as before, now sent to a button, which has no use for the letter, so the
    // shortcut gets it.
    QTest::sendKeyEvent(QTest::Click, kt::PeerOf(fButton), Qt::Key_W, QStringLiteral("W"), Qt::ShiftModifier);
    kt::RunUntilIdle();
    EXPECT_EQ(fWindow->TakeCodes(), std::vector<uint32>{kMsgClose});
}

} // namespace
