// Windows: quitting, the live-window registry, frames and types.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <QWindow>

#include "platform/app/AppDefs.h"
#include "platform/app/BApplication.h"
#include "platform/interface/BWindow.h"
#include "tests/support/TestSupport.h"

namespace {

// A window that can refuse to quit and counts its destruction.
class GuardedWindow : public BWindow {
public:
    // Both pointers are borrowed and may be shared by several windows, so the variables must
    // outlive them.
    GuardedWindow(bool* agree, int* destroyed, window_type type = B_TITLED_WINDOW,
                  uint32 flags = 0)
        : BWindow(BRect(10, 30, 750, 580), "Guarded", type, flags), fAgree(agree),
          fDestroyed(destroyed)
    {
    }
    // The count lives outside the window, so a test can read it after the object is gone.
    ~GuardedWindow() override { ++*fDestroyed; }
    // Reads the flag at the moment of asking, so a test can change the answer between two
    // requests.
    bool QuitRequested() override { return *fAgree; }

private:
    bool* fAgree;
    int* fDestroyed;
};

using WindowTest = kt::GuiTest;

TEST_F(WindowTest, RefusedQuitRequestKeepsTheWindow)
{
    bool agree = false;
    int destroyed = 0;
    auto* window = new GuardedWindow(&agree, &destroyed);
    window->Show();
    kt::CloseWindow(window);
    kt::RunUntilIdle();
    EXPECT_EQ(destroyed, 0);
    EXPECT_TRUE(be_app->IsLiveWindow(window));
    // A refused request must leave the window on screen, not merely alive.
    EXPECT_FALSE(window->IsHidden());

    agree = true;
    kt::CloseWindow(window);
    kt::RunUntilIdle();
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(be_app->IsLiveWindow(window)) << "a stale pointer is reported dead";
}

TEST_F(WindowTest, QuitIsDeferredUntilTheCurrentMessageEnds)
{
    bool agree = true;
    int destroyed = 0;
    auto* window = new GuardedWindow(&agree, &destroyed);
    // Leaves a quit request in the queue before Quit() is called. The window would agree to it,
    // yet the count below must end at 1, not 2.
    window->PostMessage(B_QUIT_REQUESTED);
    window->Quit();
    EXPECT_EQ(destroyed, 0) << "Quit deletes later, not at once";
    EXPECT_FALSE(be_app->IsLiveWindow(window)) << "a quitting window no longer counts";
    // The pointer may still be used here because deletion waits for the loop; after RunUntilIdle
    // this call would touch a destroyed object.
    EXPECT_EQ(window->PostMessage('late'), B_ERROR);
    kt::RunUntilIdle();
    EXPECT_EQ(destroyed, 1);
}

TEST_F(WindowTest, ApplicationQuitRequestAsksEveryWindow)
{
    bool agree = true;
    int destroyed = 0;
    // No pointer is kept, as these windows are reached through be_app and watched through the
    // shared counter.
    new GuardedWindow(&agree, &destroyed);
    new GuardedWindow(&agree, &destroyed, B_FLOATING_WINDOW);
    bool refuse = false;
    int keptDestroyed = 0;
    auto* stubborn = new GuardedWindow(&refuse, &keptDestroyed);

    be_app->PostMessage(B_QUIT_REQUESTED);
    kt::RunUntilIdle();
    // One refusal does not save the others: both agreeing windows are gone and the stubborn one is
    // the sole window left.
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(keptDestroyed, 0);
    EXPECT_EQ(be_app->CountWindows(), 1);
    EXPECT_EQ(be_app->WindowAt(0), stubborn);

    // The flag holds the window's answer to a quit request, so true here means that it now agrees,
    // despite the variable's name.
    refuse = true;
    // The direct call returns the verdict at once, but the window is deleted by the loop, so the
    // counters are read after RunUntilIdle.
    EXPECT_TRUE(be_app->QuitRequested());
    kt::RunUntilIdle();
    EXPECT_EQ(keptDestroyed, 1);
    EXPECT_EQ(be_app->CountWindows(), 0);
}

TEST_F(WindowTest, LastWindowClosingLeavesTheApplicationRunning)
{
    bool agree = true;
    int destroyed = 0;
    auto* window = new GuardedWindow(&agree, &destroyed);
    window->Show();
    kt::CloseWindow(window);
    kt::RunUntilIdle();
    // Qt's default is true, which would end the event loop when the last visible window closes.
    EXPECT_FALSE(QApplication::quitOnLastWindowClosed());
    // The application still delivers messages.
    int before = destroyed;
    // The count can rise from 1 to 2 only if this new window is really closed and destroyed after
    // the first one has gone.
    new GuardedWindow(&agree, &destroyed);
    kt::CloseAllWindows();
    EXPECT_EQ(destroyed, before + 1);
}

TEST_F(WindowTest, FrameIsTheInclusiveContentArea)
{
    auto* window = new BWindow(BRect(10, 30, 750, 580), "Kolvex", B_TITLED_WINDOW,
                               B_NOT_RESIZABLE | B_NOT_ZOOMABLE);
    // Inclusive edges again: 750 - 10 + 1 = 741 and 580 - 30 + 1 = 551.
    EXPECT_EQ(window->Peer()->size(), QSize(741, 551));
    EXPECT_EQ(window->Frame(), BRect(10, 30, 750, 580));
    EXPECT_EQ(window->Bounds(), BRect(0, 0, 740, 550));
    EXPECT_EQ(window->ChildRoot()->Bounds(), window->Bounds());
    window->MoveTo(100, 50);
    // Moving keeps the size, so the right edge is 100 + 740 and the bottom 50 + 550.
    EXPECT_EQ(window->Frame(), BRect(100, 50, 840, 600));
    // Qt has no single fixed-size flag; equal minimum and maximum sizes prevent resizing.
    EXPECT_EQ(window->Peer()->minimumSize(), window->Peer()->maximumSize()) << "fixed size";
    EXPECT_FALSE(window->Peer()->windowFlags() & Qt::WindowMaximizeButtonHint);
}

TEST_F(WindowTest, FloatingWindowIsAToolWindow)
{
    auto* main = new BWindow(BRect(10, 30, 750, 580), "main", B_TITLED_WINDOW, 0);
    auto* tool = new BWindow(BRect(0, 0, 250, 200), "tool", B_FLOATING_WINDOW,
                             B_NOT_RESIZABLE | B_NOT_ZOOMABLE);
    // Shown first, so its native window exists by the time the tool window appears.
    main->Show();
    tool->Show();
    EXPECT_EQ(tool->Peer()->windowType(), Qt::Tool);
    EXPECT_EQ(main->Peer()->windowType(), Qt::Window);
    // windowHandle() is null until Qt has created the native window, so this must hold before the
    // next line dereferences it.
    ASSERT_NE(tool->Peer()->windowHandle(), nullptr);
    // The transient parent ties the tool window to the main one for the window manager.
    EXPECT_EQ(tool->Peer()->windowHandle()->transientParent(), main->Peer()->windowHandle());
}

TEST_F(WindowTest, TitleAndFindView)
{
    auto* window = new BWindow(BRect(0, 0, 100, 100), "Stary", B_TITLED_WINDOW, 0);
    window->SetTitle("Dane firmy");
    EXPECT_STREQ(window->Title(), "Dane firmy");
    EXPECT_EQ(window->Peer()->windowTitle(), QString::fromUtf8("Dane firmy"));
    auto* outer = new BView(BRect(0, 0, 50, 50), "preffirmadraw", B_FOLLOW_ALL, 0);
    auto* inner = new BView(BRect(5, 5, 10, 10), "nazwa", B_FOLLOW_NONE, 0);
    // The inner view joins while the outer one is still without a window, so attaching the outer
    // view must carry the whole subtree along.
    outer->AddChild(inner);
    window->AddChild(outer);
    EXPECT_EQ(window->FindView("nazwa"), inner);
    EXPECT_EQ(window->FindView("preffirmadraw"), outer);
    EXPECT_EQ(window->FindView("missing"), nullptr);
    EXPECT_EQ(inner->Window(), window);
    // The window is itself the looper of its views, nested ones included.
    EXPECT_EQ(inner->Looper(), window);
}

} // namespace
