// Posting from other threads: plain posts to a live looper, and BMessenger, which stays
// safe when its window goes away while a thread is still sending.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <thread>
#include <vector>

#include "platform/app/BMessage.h"
#include "platform/app/BMessenger.h"
#include "platform/interface/BWindow.h"
#include "tests/support/TestSupport.h"

namespace {

constexpr uint32 kMsgNews = 'news';

// Keeps, per sending thread, the numbers it received, in order of delivery.
class NewsWindow : public BWindow {
public:
    explicit NewsWindow(std::map<int32, std::vector<int32>>* received)
        : BWindow(BRect(10, 10, 200, 100), "news", B_TITLED_WINDOW, 0), fReceived(received)
    {
    }
    void MessageReceived(BMessage* message) override
    {
        if (message->what != kMsgNews) {
            BWindow::MessageReceived(message);
            return;
        }
        EXPECT_FALSE(fInside) << "delivered inside another handler";
        fInside = true;
        int32 thread = -1, n = -1;
        message->FindInt32("thread", &thread);
        message->FindInt32("n", &n);
        (*fReceived)[thread].push_back(n);
        fInside = false;
    }

private:
    std::map<int32, std::vector<int32>>* fReceived;
    bool fInside = false;
};

BMessage News(int32 thread, int32 n)
{
    BMessage message(kMsgNews);
    message.AddInt32("thread", thread);
    message.AddInt32("n", n);
    return message;
}

using MessengerTest = kt::GuiTest;

TEST_F(MessengerTest, PostsFromSeveralThreadsAllArriveEachThreadsInOrder)
{
    constexpr int32 kThreads = 4, kEach = 300;
    std::map<int32, std::vector<int32>> received;
    NewsWindow* window = new NewsWindow(&received);
    const BMessenger messenger(window);
    std::vector<std::thread> threads;
    for (int32 t = 0; t < kThreads; t++) {
        threads.emplace_back([&, t] {
            for (int32 n = 0; n < kEach; n++) {
                BMessage message = News(t, n);
                // Half through the messenger, half straight to the live window.
                EXPECT_EQ(t % 2 ? messenger.SendMessage(&message) : window->PostMessage(&message),
                          B_OK);
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    kt::RunUntilIdle();
    ASSERT_EQ(received.size(), size_t(kThreads));
    for (const auto& [thread, numbers] : received) {
        ASSERT_EQ(numbers.size(), size_t(kEach)) << "thread " << thread;
        for (int32 n = 0; n < kEach; n++)
            ASSERT_EQ(numbers[size_t(n)], n) << "thread " << thread;
    }
}

TEST_F(MessengerTest, SendingToAClosedWindowFails)
{
    std::map<int32, std::vector<int32>> received;
    NewsWindow* window = new NewsWindow(&received);
    const BMessenger messenger(window);
    EXPECT_TRUE(messenger.IsValid());
    kt::CloseWindow(window);
    kt::RunUntilIdle();
    EXPECT_FALSE(kt::IsLive(window));
    EXPECT_FALSE(messenger.IsValid());
    BMessage message = News(0, 0);
    EXPECT_EQ(messenger.SendMessage(&message), B_BAD_HANDLER);
    EXPECT_EQ(BMessenger().SendMessage(&message), B_BAD_HANDLER);
}

// A worker still reporting while its window closes and is destroyed: its sends start
// failing, and nothing touches the dead window (the sanitizer build watches).
TEST_F(MessengerTest, AThreadSendingWhileItsWindowIsDestroyedIsRefusedSafely)
{
    std::map<int32, std::vector<int32>> received;
    NewsWindow* window = new NewsWindow(&received);
    const BMessenger messenger(window);
    std::atomic<bool> refused{false};
    std::atomic<int32> sent{0};
    std::thread worker([&] {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < end) {
            BMessage message = News(0, sent);
            if (messenger.SendMessage(&message) != B_OK) {
                refused = true;
                return;
            }
            sent++;
        }
    });
    while (sent < 50)
        std::this_thread::yield();
    window->Quit(); // as the application does once a window agreed to close
    kt::RunUntilIdle();
    worker.join();
    EXPECT_TRUE(refused);
    EXPECT_FALSE(kt::IsLive(window));
}

} // namespace
