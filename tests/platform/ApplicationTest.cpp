// The application object: single launch, signals and delivery during a nested loop.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>
#include <memory>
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

const QString kHelper = QStringLiteral(KOLVEX_BINARY_DIR "/platform_launch_helper");

QString UniqueSignature(const char* what)
{
    static int serial = 0;
    return QStringLiteral("application/x-vnd.kolvex-%1-%2-%3")
        .arg(what)
        .arg(getpid())
        .arg(++serial);
}

// One start of the helper; killed if a test leaves it running.
struct Helper {
    explicit Helper(const QStringList& arguments) { process.start(kHelper, arguments); }
    ~Helper()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
    }
    // Waits for the next line on standard output.
    std::string Line(int timeoutMs = 20000)
    {
        while (!process.canReadLine() && process.waitForReadyRead(timeoutMs)) {
        }
        return process.readLine().trimmed().toStdString();
    }
    void Signal(int number) { ::kill(pid_t(process.processId()), number); }
    // Exit code once ended, -1 when it did not end normally in time.
    int Finish(int timeoutMs = 20000)
    {
        if (!process.waitForFinished(timeoutMs) || process.exitStatus() != QProcess::NormalExit)
            return -1;
        return process.exitCode();
    }
    QProcess process;
};

TEST(SingleLaunchTest, KeyedOnTheCanonicalPathOfTheDataFile)
{
    QTemporaryDir one, two;
    ASSERT_TRUE(one.isValid() && two.isValid());
    ASSERT_TRUE(QDir(one.path()).mkdir("data") && QDir(two.path()).mkdir("data"));
    const QString signature = UniqueSignature("keyed");
    // Two firms, two data files: both run.
    Helper firstFirm({signature, one.filePath("data/data.db")});
    Helper secondFirm({signature, two.filePath("data/data.db")});
    ASSERT_EQ(firstFirm.Line(), "ready");
    ASSERT_EQ(secondFirm.Line(), "ready") << "the second firm's copy was turned away";
    EXPECT_TRUE(QFile::exists(one.filePath("data/data.db.lock")));

    // The first firm's file by another spelling is the same file.
    ASSERT_TRUE(QFile::link(one.path(), two.filePath("link")));
    Helper again({signature, two.filePath("link/data/../data/data.db")});
    EXPECT_EQ(again.Finish(), 0);
    EXPECT_FALSE(again.process.readAllStandardOutput().contains("ready"));
    EXPECT_EQ(firstFirm.Line(), "relaunched");
    EXPECT_EQ(firstFirm.Finish(), 0);

    secondFirm.Signal(SIGTERM);
    EXPECT_EQ(secondFirm.Finish(), 0);
    EXPECT_FALSE(QFile::exists(two.filePath("data/data.db.lock"))) << "the lock file is left";
}

TEST(SingleLaunchTest, TwoStartsAtTheSameInstantNeverBothRun)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString signature = UniqueSignature("race");
    const QString file = folder.filePath("data.db");
    for (int round = 0; round < 50; round++) {
        auto a = std::make_unique<Helper>(QStringList{signature, file});
        auto b = std::make_unique<Helper>(QStringList{signature, file});
        // The one that runs is told of the other and quits; the other never runs.
        ASSERT_EQ(a->Finish(), 0) << "round " << round;
        ASSERT_EQ(b->Finish(), 0) << "round " << round;
        const QByteArray out =
            a->process.readAllStandardOutput() + b->process.readAllStandardOutput();
        ASSERT_EQ(out.count("ready"), 1) << "round " << round << ": " << out.toStdString();
        ASSERT_EQ(out.count("relaunched"), 1) << "round " << round;
    }
}

struct SignalCase {
    int number;
    bool alertOpen;
};

class QuitSignalTest : public ::testing::TestWithParam<SignalCase> {};

// Ends as a quit chosen by the user: exit status 0 and standard output written out
// (the helper's last line is never flushed by hand). An alert that is open is closed
// as by Escape, and the handler that opened it finishes first.
TEST_P(QuitSignalTest, EndsAsAQuit)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QStringList arguments{UniqueSignature("signal"), folder.filePath("data.db")};
    if (GetParam().alertOpen)
        arguments << "alert";
    Helper helper(arguments);
    ASSERT_EQ(helper.Line(), "ready");
    if (GetParam().alertOpen) {
        ASSERT_EQ(helper.Line(), "alert");
    }
    helper.Signal(GetParam().number);
    ASSERT_EQ(helper.Finish(), 0) << helper.process.readAllStandardError().toStdString();
    const std::string rest = helper.process.readAllStandardOutput().toStdString();
    EXPECT_EQ(rest, GetParam().alertOpen ? "answer 1\nquitting\n" : "quitting\n");
    EXPECT_FALSE(QFile::exists(folder.filePath("data.db.lock")));
}

INSTANTIATE_TEST_SUITE_P(Signals, QuitSignalTest,
                         ::testing::Values(SignalCase{SIGTERM, false}, SignalCase{SIGINT, false},
                                           SignalCase{SIGHUP, false}, SignalCase{SIGTERM, true},
                                           SignalCase{SIGHUP, true}));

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
