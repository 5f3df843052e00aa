// The check that keeps an editor or settings window single: safe on windows that
// have closed.
#include <gtest/gtest.h>

#include "app/WindowSlot.h"
#include "platform/interface/BView.h"
#include "platform/interface/BWindow.h"
#include "tests/support/TestSupport.h"

namespace {

class WindowSlotTest : public kt::GuiTest {
protected:
    static BWindow* WindowWith(const char* viewName)
    {
        auto* window = new BWindow(BRect(0, 0, 100, 100), "test", B_TITLED_WINDOW, 0);
        window->AddChild(new BView(BRect(0, 0, 100, 100), viewName, B_FOLLOW_ALL, 0));
        return window;
    }
};

TEST_F(WindowSlotTest, EmptySlotIsNotOpen)
{
    WindowSlot slot("stawkivatdraw");
    EXPECT_FALSE(slot.IsOpen());
    EXPECT_EQ(slot.Window(), nullptr);
}

TEST_F(WindowSlotTest, OpenWhileTheWindowLivesWithThatView)
{
    WindowSlot slot("stawkivatdraw");
    BWindow* window = WindowWith("stawkivatdraw");
    slot.Remember(window);
    EXPECT_TRUE(slot.IsOpen());
    EXPECT_EQ(slot.Window(), window);
}

TEST_F(WindowSlotTest, WindowOfAnotherKindIsNotOpen)
{
    WindowSlot slot("stawkivatdraw");
    slot.Remember(WindowWith("jednostkidraw"));
    EXPECT_FALSE(slot.IsOpen());
}

TEST_F(WindowSlotTest, ClosedWindowIsNotOpenAndNeverTouched)
{
    WindowSlot slot("preffirmadraw");
    BWindow* window = WindowWith("preffirmadraw");
    slot.Remember(window);
    window->Show();
    kt::CloseWindow(window);
    kt::RunUntilIdle();
    ASSERT_FALSE(kt::IsLive(window));
    // The pointer dangles now; the check must not use it (ASan would say so).
    EXPECT_FALSE(slot.IsOpen());
    EXPECT_EQ(slot.Window(), nullptr);
}

} // namespace
