// The GUI test helpers drive real Qt widgets: checked on small controls of our own.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

#include "platform/interface/BAlert.h"
#include "platform/interface/BControl.h"
#include "platform/interface/BWindow.h"
#include "tests/support/TestSupport.h"

namespace {

// Drives a small form through the kt helpers and checks what reaches its fields and its window. A
// keystroke or click fires a Qt signal, whose lambda calls Invoke; that posts the control's
// message, and FormWindow receives it once kt::RunUntilIdle turns the loop. The window records the
// codes in order of arrival, and the push code also opens an alert whose answer it keeps. Checks
// on fCodes therefore mean something only after the loop has run.
constexpr uint32 kMsgCommit = 'cmit';
constexpr uint32 kMsgPush = 'push';

// A text field: Enter invokes.
class LineControl : public BControl {
public:
    LineControl(BRect frame, const char* name)
        : BControl(frame, name, "", new BMessage(kMsgCommit), B_FOLLOW_NONE, B_NAVIGABLE,
                   new QLineEdit())
    {
        // The cast holds because the constructor above handed a QLineEdit to BControl as the peer.
        auto* edit = static_cast<QLineEdit*>(Peer());
        QObject::connect(edit, &QLineEdit::returnPressed, edit, [this]() { Invoke(); });
    }
};

class PushControl : public BControl {
public:
    PushControl(BRect frame, const char* name)
        : BControl(frame, name, "Zapisz", new BMessage(kMsgPush), B_FOLLOW_NONE, 0,
                   new QPushButton(QStringLiteral("Zapisz")))
    {
        auto* button = static_cast<QPushButton*>(Peer());
        // Passing the button as context ends the connection when the button is destroyed, so the
        // captured this is not called through it afterwards.
        QObject::connect(button, &QPushButton::clicked, button, [this]() { Invoke(); });
    }
};

class FormWindow : public BWindow {
public:
    FormWindow() : BWindow(BRect(100, 100, 400, 300), "Formularz", B_TITLED_WINDOW, 0)
    {
        AddChild(new LineControl(BRect(10, 10, 200, 30), "nazwa"));
        AddChild(new LineControl(BRect(10, 40, 200, 60), "miasto"));
        AddChild(new PushControl(BRect(10, 70, 100, 90), "zapisz"));
    }
    void MessageReceived(BMessage* message) override
    {
        // Recorded before Go(), which does not return until the alert is answered.
        fCodes.push_back(message->what);
        if (message->what == kMsgPush)
            fAnswer = (new BAlert("Kolvex", "Zapisać?", "Nie", "Tak"))->Go();
    }
    std::vector<uint32> fCodes;
    // -1 means no alert was answered; button indexes start at 0, so "Nie" gives 0 and "Tak" 1.
    int32 fAnswer = -1;
};

using TestSupportTest = kt::GuiTest;

TEST_F(TestSupportTest, TypingEditingAndPastingReachTheField)
{
    auto* window = new FormWindow();
    window->Show();
    BView* name = kt::FindView(window, "nazwa");
    ASSERT_NE(name, nullptr);
    kt::Type(name, "Zażółć gęślą");
    EXPECT_EQ(kt::Text(name), "Zażółć gęślą");
    kt::Press(name, kt::Key::Backspace);
    // Backspace took the whole final "ą", though it is two bytes in UTF-8; Home then puts the
    // cursor in front, so ">" lands before the rest.
    kt::Press(name, kt::Key::Home);
    kt::Type(name, ">");
    EXPECT_EQ(kt::Text(name), ">Zażółć gęśl");
    kt::ClearText(name);
    EXPECT_EQ(kt::Text(name), "");
    kt::Paste(name, "Łódź");
    EXPECT_EQ(kt::Text(name), "Łódź");
    EXPECT_EQ(kt::Text(kt::FindView(window, "miasto")), "") << "the other field is untouched";
}

TEST_F(TestSupportTest, EnterAndClicksPostTheControlsMessages)
{
    auto* window = new FormWindow();
    window->Show();
    kt::Type(kt::FindView(window, "nazwa"), "x");
    kt::Press(kt::FindView(window, "nazwa"), kt::Key::Enter);
    // Must exist before the loop runs, because the alert opened during delivery needs an answer; 1
    // picks the second button.
    kt::AlertResponder alerts(1);
    kt::Click(kt::FindView(window, "zapisz"));
    EXPECT_TRUE(window->fCodes.empty()) << "the loop delivers";
    kt::RunUntilIdle();
    EXPECT_EQ(window->fCodes, (std::vector<uint32>{kMsgCommit, kMsgPush}));
    ASSERT_EQ(alerts.Count(), 1u);
    EXPECT_EQ(alerts.Last().title, "Kolvex");
    EXPECT_EQ(alerts.Last().buttons, (std::vector<std::string>{"Nie", "Tak"}));
    EXPECT_EQ(window->fAnswer, 1);
}

TEST_F(TestSupportTest, DisabledButtonIgnoresTheClick)
{
    auto* window = new FormWindow();
    window->Show();
    auto* push = kt::Find<BControl>(window, "zapisz");
    ASSERT_NE(push, nullptr);
    push->SetEnabled(false);
    EXPECT_FALSE(kt::IsEnabled(push));
    kt::Click(push);
    // Turning the loop gives a wrongly posted message the chance to arrive, without which the
    // empty list would prove nothing.
    kt::RunUntilIdle();
    EXPECT_TRUE(window->fCodes.empty());
}

TEST_F(TestSupportTest, WindowLookupAndClosing)
{
    auto* window = new FormWindow();
    EXPECT_EQ(kt::FindWindow("Formularz"), window);
    EXPECT_EQ(kt::WindowWithView("miasto"), window);
    kt::CloseWindow(window);
    kt::RunUntilIdle();
    // The pointer is stale by now and serves only as a key for the lookup; it must not be
    // dereferenced.
    EXPECT_FALSE(kt::IsLive(window));
    EXPECT_EQ(kt::FindWindow("Formularz"), nullptr);
}

} // namespace
