// Message delivery: order, deferral and the absence of re-entry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/AppDefs.h"
#include "platform/app/BApplication.h"
#include "platform/app/BMessage.h"
#include "platform/interface/BWindow.h"
#include "tests/support/TestSupport.h"

namespace {

// The first letter of each code ends up in the log, so the four must start with different letters.
constexpr uint32 kMsgFirst = 'fst1';
constexpr uint32 kMsgSecond = 'snd2';
constexpr uint32 kMsgThird = 'thr3';
constexpr uint32 kMsgChain = 'chan';

// Records what it receives and whether a handler was already running.
class LogWindow : public BWindow {
public:
    explicit LogWindow(std::vector<std::string>* log, bool postInConstructor = false)
        : BWindow(BRect(10, 10, 200, 100), "log", B_TITLED_WINDOW, 0), fLog(log)
    {
        if (postInConstructor)
            PostMessage(kMsgFirst);
    }
    // Logs one entry per message and, for kMsgChain, posts two more. fInside is set for the whole
    // body, so a delivery made from within PostMessage would trip the check; an early return added
    // here would have to clear it.
    void MessageReceived(BMessage* message) override
    {
        EXPECT_FALSE(fInside) << "a message was delivered inside another handler";
        fInside = true;
        int32 n = 0;
        message->FindInt32("n", &n);
        // The top byte of what is the code's first letter: 'snd2' with n = 3 is logged as "s3". A
        // message without "n" is logged with 0.
        fLog->push_back(std::string(1, char(message->what >> 24)) + std::to_string(n));
        // n = 0, 1 and 2 each post a successor; n = 3 posts nothing, which ends the chain.
        if (message->what == kMsgChain && n < 3) {
            BMessage next(kMsgChain);
            next.AddInt32("n", n + 1);
            PostMessage(&next);
            PostMessage(kMsgThird);
            fLog->push_back("posted" + std::to_string(n));
        }
        fInside = false;
    }

private:
    // Borrowed from the test, so the vector must outlive the last delivery.
    std::vector<std::string>* fLog;
    bool fInside = false;
};

using LooperTest = kt::GuiTest;

TEST_F(LooperTest, MessagePostedInConstructorWaitsForTheLoop)
{
    std::vector<std::string> log;
    new LogWindow(&log, true);
    // Checked before the loop runs: a direct call from the constructor would already have left an
    // entry.
    EXPECT_TRUE(log.empty());
    kt::RunUntilIdle();
    EXPECT_EQ(log, std::vector<std::string>({"f0"}));
}

TEST_F(LooperTest, MessagesArriveInPostingOrder)
{
    std::vector<std::string> log;
    auto* window = new LogWindow(&log);
    for (int32 i = 0; i < 5; i++) {
        BMessage message(kMsgSecond);
        message.AddInt32("n", i);
        window->PostMessage(&message);
    }
    kt::RunUntilIdle();
    EXPECT_EQ(log, std::vector<std::string>({"s0", "s1", "s2", "s3", "s4"}));
}

// After c0 the queue holds f0, c1, t0. Handling c1 adds c2 and t0 behind the waiting t0, and so on
// until c3 adds nothing.
TEST_F(LooperTest, PostingFromAHandlerRunsAfterItReturns)
{
    std::vector<std::string> log;
    auto* window = new LogWindow(&log);
    window->PostMessage(kMsgChain);
    window->PostMessage(kMsgFirst);
    kt::RunUntilIdle();
    // Each handler finishes ("postedN") before the messages it posted run, and
    // those queue behind what was already waiting.
    EXPECT_EQ(log, std::vector<std::string>({"c0", "posted0", "f0", "c1", "posted1", "t0", "c2",
                                             "posted2", "t0", "c3", "t0"}));
}

TEST_F(LooperTest, MessageToARemovedHandlerIsDropped)
{
    std::vector<std::string> log;
    auto* window = new LogWindow(&log);
    auto* view = new BView(BRect(0, 0, 10, 10), "v", B_FOLLOW_NONE, 0);
    window->AddChild(view);
    EXPECT_EQ(window->PostMessage(kMsgFirst, view), B_OK);
    // The post was accepted while the view was still a child. Deleting it before the loop runs
    // must drop the message, not pass it to the window, which would log "f0".
    delete view;
    kt::RunUntilIdle();
    EXPECT_TRUE(log.empty());
}

TEST_F(LooperTest, PostingToAForeignHandlerIsRefused)
{
    std::vector<std::string> log;
    // Both windows write to the same log, so an empty log shows that neither one got the message.
    auto* a = new LogWindow(&log);
    auto* b = new LogWindow(&log);
    EXPECT_EQ(a->PostMessage(kMsgFirst, b), B_MISMATCHED_VALUES);
    kt::RunUntilIdle();
    EXPECT_TRUE(log.empty());
}

} // namespace
