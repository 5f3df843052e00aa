// Buttons and check boxes: their messages, states and heights.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QImage>
#include <QPushButton>

#include "platform/interface/BButton.h"
#include "platform/interface/BCheckBox.h"
#include "platform/interface/BMenuField.h"
#include "platform/interface/BMenuItem.h"
#include "platform/interface/BPopUpMenu.h"
#include "tests/controls/ControlsWindow.h"
#include "tests/support/TestSupport.h"

namespace {

constexpr uint32 kMsgSave = 'savc';
constexpr uint32 kMsgCheck = 'mchs';

using ButtonTest = kt::GuiTest;

TEST_F(ButtonTest, ClickPostsTheMessageToTheWindow)
{
    auto* window = new ControlsWindow();
    auto* button = new BButton(BRect(270, 20, 370, 40), "save", "Zapisz", new BMessage(kMsgSave));
    window->AddChild(button);
    kt::Click(button);
    kt::RunUntilIdle();
    // Comparing the whole list also catches a message posted twice. Taking the codes empties it,
    // so the check after the second click sees nothing left over from the first.
    EXPECT_EQ(window->TakeCodes(), std::vector<uint32>{kMsgSave});

    button->SetEnabled(false);
    kt::Click(button);
    kt::RunUntilIdle();
    EXPECT_TRUE(window->TakeCodes().empty()) << "a disabled button posts nothing";
}

// Without a target the message goes to the button's own window, as in the test above. Both windows
// are checked here, so a message that reached the two of them would fail the test.
TEST_F(ButtonTest, ClickPostsToTheTargetWhenOneIsSet)
{
    auto* window = new ControlsWindow();
    auto* other = new ControlsWindow();
    auto* button = new BButton(BRect(10, 10, 100, 30), "b", "Dodaj", new BMessage(kMsgSave));
    window->AddChild(button);
    button->SetTarget(other);
    kt::Click(button);
    kt::RunUntilIdle();
    EXPECT_TRUE(window->TakeCodes().empty());
    EXPECT_EQ(other->TakeCodes(), std::vector<uint32>{kMsgSave});
}

TEST_F(ButtonTest, ZeroHeightFrameTakesTheNaturalHeight)
{
    auto* window = new ControlsWindow();
    // Top and bottom are both 320, which makes the frame's height zero.
    auto* button = new BButton(BRect(120, 320, 220, 320), "cancel", "Anuluj", nullptr);
    window->AddChild(button);
    QWidget* peer = kt::PeerOf(button);
    EXPECT_EQ(peer->geometry().topLeft(), QPoint(120, 320));
    // Frames include both edges, so 120 to 220 is 220 - 120 + 1 = 101 pixels.
    EXPECT_EQ(peer->width(), 101);
    EXPECT_GE(peer->height(), peer->sizeHint().height());
    // Only the widget grows; the program still reads back the frame it gave.
    EXPECT_EQ(button->Frame(), BRect(120, 320, 220, 320));
}

TEST_F(ButtonTest, LabelsShowAsGivenAmpersandIncluded)
{
    auto* window = new ControlsWindow();
    auto* button = new BButton(BRect(10, 10, 150, 30), "b", "Usuń pozycję", nullptr);
    window->AddChild(button);
    EXPECT_EQ(kt::Text(button), "Usuń pozycję");
    button->SetLabel("Zmień & zapisz");
    // Qt takes a single ampersand in a button's text as the mark of a shortcut letter and does not
    // draw it. The widget therefore holds it doubled, while Label() returns the program's own
    // text.
    EXPECT_EQ(static_cast<QPushButton*>(kt::PeerOf(button))->text(), "Zmień && zapisz");
    EXPECT_STREQ(button->Label(), "Zmień & zapisz");
}

TEST_F(ButtonTest, CheckBoxToggleSetsTheValueThenPosts)
{
    auto* window = new ControlsWindow();
    auto* box = new BCheckBox(BRect(20, 50, 200, 70), "original", "Drukuj fakturę (Oryginał)",
                              new BMessage(kMsgCheck));
    window->AddChild(box);
    kt::Click(box);
    kt::RunUntilIdle();
    EXPECT_EQ(box->Value(), B_CONTROL_ON);
    EXPECT_EQ(window->TakeCodes(), std::vector<uint32>{kMsgCheck});
    // Switching off must post a message just as switching on does.
    kt::Click(box);
    kt::RunUntilIdle();
    EXPECT_EQ(box->Value(), B_CONTROL_OFF);
    EXPECT_EQ(window->TakeCodes(), std::vector<uint32>{kMsgCheck});
}

TEST_F(ButtonTest, CheckBoxSetByTheProgramPostsNothing)
{
    auto* window = new ControlsWindow();
    auto* box = new BCheckBox(BRect(20, 80, 200, 100), "kopia", "Drukuj fakturę (Kopia)",
                              new BMessage(kMsgCheck));
    window->AddChild(box);
    box->SetValue(B_CONTROL_ON);
    // Runs the loop so that a message posted by mistake would have arrived before the list is
    // found empty.
    kt::RunUntilIdle();
    EXPECT_TRUE(kt::IsChecked(box));
    EXPECT_TRUE(window->TakeCodes().empty());
}

// Compares a picture of each control without the focus to one with it, so the test depends on no
// particular colour or shape of the ring.
TEST_F(ButtonTest, FocusedButtonsShowAFocusRingHoweverTheFocusCame)
{
    auto* window = new ControlsWindow();
    auto* menu = new BPopUpMenu("");
    menu->AddItem(new BMenuItem("14 dni", nullptr));
    menu->ItemAt(0)->SetMarked(true);
    BView* controls[] = {
        new BButton(BRect(10, 10, 110, 30), "add", "Dodaj pozycję", nullptr),
        new BCheckBox(BRect(10, 50, 200, 70), "kopia", "Drukuj kopię", nullptr),
        new BMenuField(BRect(10, 90, 110, 110), "termin", "", menu),
    };
    auto* other = new BButton(BRect(10, 130, 110, 150), "cancel", "Anuluj", nullptr);
    for (BView* control : controls)
        window->AddChild(control);
    window->AddChild(other);
    // A widget's hasFocus() is true only in the active window, so this has to come before the
    // focus is moved.
    window->Activate();
    kt::RunUntilIdle();
    for (BView* control : controls) {
        SCOPED_TRACE(control->Name());
        QWidget* widget = kt::InputWidget(control);
        // Takes the focus away first, so the reference picture cannot already show the ring.
        other->MakeFocus();
        kt::RunUntilIdle();
        const QImage unfocused = widget->grab().toImage();
        // Moved by the program, not by Tab: Qt's own style would show nothing.
        control->MakeFocus();
        kt::RunUntilIdle();
        // Stops here if the focus did not arrive, because the pictures would then say nothing
        // about the ring.
        ASSERT_TRUE(widget->hasFocus());
        EXPECT_NE(widget->grab().toImage(), unfocused);
    }
}

} // namespace
