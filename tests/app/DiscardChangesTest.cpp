// The client and product editors: leaving with something typed asks first; left alone
// they close at once, Escape as "Anuluj".
#include <gtest/gtest.h>

#include "app/CMainWindow.h"
#include "app/CommandCodes.h"
#include "clients/CClientView.h"
#include "platform/interface/BTextControl.h"
#include "products/CProductView.h"
#include "tests/app/ShellTest.h"

namespace {

// The fixture adds no rows of its own, so the tables the editors write to start empty.
class DiscardChangesTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        fWindow = OpenMainWindow();
    }
    BWindow* OpenEditor(uint32 code, const char* view)
    {
        // Posts the command and runs the loop; the result is null when no window with that view
        // came up.
        fWindow->PostMessage(code);
        kt::RunUntilIdle();
        return kt::WindowWithView(view);
    }
    CMainWindow* fWindow = nullptr;
};

TEST_F(DiscardChangesTest, EscapeAsksOnlyWhenSomethingWasTyped)
{
    // Each row gives the command that opens an editor, its view, a field to type in and the table
    // a save would fill.
    const struct {
        uint32 code;
        const char* view;
        const char* field;
        const char* table;
    } editors[] = {
        {kMsgAddClient, "newclientdraw", "nazwa", "clients"},
        {kMsgAddProduct, "newproductdraw", "kod", "products"},
    };
    for (const auto& e : editors) {
        SCOPED_TRACE(e.view);
        fAlerts.Clear();
        BWindow* editor = OpenEditor(e.code, e.view);
        ASSERT_NE(editor, nullptr);
        kt::Press(kt::FindView(editor, e.field), kt::Key::Escape);
        kt::RunUntilIdle();
        EXPECT_FALSE(kt::IsLive(editor)) << "nothing typed: closed at once";
        EXPECT_EQ(fAlerts.Count(), 0u);

        // A fresh editor, as the first one is closed; with text in it the same Escape has to ask.
        editor = OpenEditor(e.code, e.view);
        kt::Type(kt::FindView(editor, e.field), "Łąka");
        fAlerts.QueueAnswer(1); // "Wróć"
        kt::Press(kt::FindView(editor, e.field), kt::Key::Escape);
        kt::RunUntilIdle();
        ASSERT_EQ(fAlerts.Count(), 1u);
        EXPECT_EQ(fAlerts.Last().text, "Porzucić zmiany?");
        ASSERT_TRUE(kt::IsLive(editor));
        EXPECT_EQ(kt::Text(kt::FindView(editor, e.field)), "Łąka");
        fAlerts.QueueAnswer(0); // "Porzuć"
        // The cancel button asks as Escape does; the queued answer 0 closes the editor.
        kt::Click(kt::FindView(editor, "cancel"));
        kt::RunUntilIdle();
        EXPECT_FALSE(kt::IsLive(editor));
        // No row in the table: dropping the changes has stored nothing.
        EXPECT_EQ(fData.Value(std::string("SELECT count(*) FROM ") + e.table), "0");
    }
}

// "Koniec" (and Shift+W, and the main window's close box) asks once when an editor holds
// typing; with none it ends at once.
TEST_F(DiscardChangesTest, EndingTheProgramAsksWhenAnEditorHoldsTyping)
{
    BWindow* editor = OpenEditor(kMsgAddClient, "newclientdraw");
    kt::Type(kt::FindView(editor, "nazwa"), "Łąka");
    // Three attempts with the answers 1, 1 and 0 make the count go 1, 2, 3: one question for each
    // attempt, and after going back both windows stay open, so the program can be asked to end
    // again.
    fAlerts.QueueAnswer(1); // "Wróć"
    fWindow->PostMessage(kMsgQuit);
    kt::RunUntilIdle();
    ASSERT_EQ(fAlerts.Count(), 1u);
    EXPECT_EQ(fAlerts.Last().text, "Porzucić zmiany?");
    EXPECT_TRUE(kt::IsLive(editor));
    EXPECT_TRUE(kt::IsLive(fWindow));
    fAlerts.QueueAnswer(1);
    kt::CloseWindow(fWindow);
    kt::RunUntilIdle();
    EXPECT_EQ(fAlerts.Count(), 2u);
    EXPECT_TRUE(kt::IsLive(fWindow)) << "the close box asks too";
    fAlerts.QueueAnswer(0); // "Porzuć"
    fWindow->PostMessage(kMsgQuit);
    kt::RunUntilIdle();
    EXPECT_EQ(fAlerts.Count(), 3u);
    // The editor goes with the main window, without a question of its own.
    EXPECT_TRUE(kt::Windows().empty());
}

} // namespace
