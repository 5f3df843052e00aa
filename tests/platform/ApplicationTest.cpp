// The application object: single launch and delivery during a nested loop.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>

#include <string>
#include <vector>
#include <unistd.h>

#include "platform/app/BApplication.h"
#include "platform/app/BMessage.h"
#include "platform/interface/BWindow.h"
#include "tests/support/TestSupport.h"

namespace {

constexpr uint32 kMsgNest = 'nest';
constexpr uint32 kMsgInner = 'innr';
constexpr uint32 kMsgOther = 'othr';

class NestWindow : public BWindow {
public:
    NestWindow(std::vector<std::string>* log, NestWindow* other)
        : BWindow(BRect(0, 0, 50, 50), "nest", B_TITLED_WINDOW, 0), fLog(log), fOther(other)
    {
    }
    void MessageReceived(BMessage* message) override
    {
        std::string tag(reinterpret_cast<const char*>(&message->what), 4);
        fLog->push_back(std::string(Title()) + ":" + std::string(tag.rbegin(), tag.rend()));
        if (message->what != kMsgNest)
            return;
        PostMessage(kMsgInner);
        fOther->PostMessage(kMsgOther);
        // What a modal alert does: run the event loop inside this handler.
        for (int i = 0; i < 50; i++)
            QCoreApplication::processEvents();
        fLog->push_back("nested loop done");
    }

private:
    std::vector<std::string>* fLog;
    NestWindow* fOther;
};

using ApplicationTest = kt::GuiTest;

TEST_F(ApplicationTest, NestedLoopDefersMessagesToTheBusyLooperOnly)
{
    std::vector<std::string> log;
    auto* other = new NestWindow(&log, nullptr);
    other->SetTitle("b");
    auto* busy = new NestWindow(&log, other);
    busy->SetTitle("a");
    busy->PostMessage(kMsgNest);
    kt::RunUntilIdle();
    EXPECT_EQ(log, (std::vector<std::string>{"a:nest", "b:othr", "nested loop done", "a:innr"}));
}

TEST(SingleLaunchTest, SecondStartBringsTheFirstForwardAndExits)
{
    const QString helper = QStringLiteral(KOLVEX_BINARY_DIR "/platform_launch_helper");
    const QString signature =
        QStringLiteral("application/x-vnd.kolvex-launch-test-%1").arg(getpid());
    QProcess first;
    first.start(helper, {signature});
    ASSERT_TRUE(first.waitForStarted());
    ASSERT_TRUE(first.waitForReadyRead(20000)) << first.readAllStandardError().toStdString();
    EXPECT_EQ(first.readLine().trimmed().toStdString(), "ready");

    QProcess second;
    second.start(helper, {signature});
    ASSERT_TRUE(second.waitForFinished(20000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_FALSE(second.readAllStandardOutput().contains("ready")) << "the second never ran";

    ASSERT_TRUE(first.waitForFinished(20000)) << "the first was not told";
    EXPECT_EQ(first.exitCode(), 0);
    EXPECT_TRUE(first.readAllStandardOutput().contains("relaunched"));

    // A process that died without closing leaves its socket behind: the next start
    // must still run, and then turn the one after away.
    QProcess crashed;
    crashed.start(helper, {signature});
    ASSERT_TRUE(crashed.waitForReadyRead(20000));
    crashed.kill();
    crashed.waitForFinished();

    QProcess next;
    next.start(helper, {signature});
    ASSERT_TRUE(next.waitForReadyRead(20000)) << "a stale socket blocked the start";
    EXPECT_EQ(next.readLine().trimmed().toStdString(), "ready");
    QProcess turnedAway;
    turnedAway.start(helper, {signature});
    ASSERT_TRUE(turnedAway.waitForFinished(20000));
    EXPECT_EQ(turnedAway.exitCode(), 0);
    ASSERT_TRUE(next.waitForFinished(20000));
    EXPECT_TRUE(next.readAllStandardOutput().contains("relaunched"));
}

} // namespace

namespace {

constexpr uint32 kMsgStop = 'stop';

// Asks the application to quit from inside the loop.
class StopWindow : public BWindow {
public:
    StopWindow() : BWindow(BRect(0, 0, 50, 50), "stop", B_TITLED_WINDOW, 0) {}
    void MessageReceived(BMessage* message) override
    {
        if (message->what == kMsgStop)
            be_app->PostMessage(B_QUIT_REQUESTED);
    }
};

TEST(ApplicationRunTest, RunReturnsOnceTheApplicationAgreesToQuit)
{
    auto* window = new StopWindow();
    window->PostMessage(kMsgStop);
    be_app->Run();
    EXPECT_FALSE(be_app->IsLiveWindow(window)) << "the quit request closed the window";
    EXPECT_EQ(be_app->CountWindows(), 0);
    kt::RunUntilIdle();
}

} // namespace
