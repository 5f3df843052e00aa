#include "store/dbLog.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace {

constexpr size_t kBufferSize = 1 << 20;
constexpr std::chrono::seconds kIdleFlush(1);

// stdout's buffer: static storage, so it outlives every use of the stream.
char sBuffer[kBufferSize];

std::once_flag sStarted;
std::atomic<bool> sPending{false};

// Writes pending text a second after the first line of it; asleep while nothing is
// pending, so an idle program is not woken. Stopped (and joined) at exit.
struct Flusher {
    std::mutex lock;
    std::condition_variable wake;
    bool stop = false;
    std::thread thread;

    void Run()
    {
        std::unique_lock<std::mutex> guard(lock);
        while (!stop) {
            wake.wait(guard, [this] { return stop || sPending.load(); });
            // What comes within the second goes out in one write.
            wake.wait_for(guard, kIdleFlush, [this] { return stop; });
            if (sPending.exchange(false))
                std::fflush(stdout);
        }
    }

    // The first line since the last flush wakes the thread. Taking the lock orders the
    // news after a wait that has just found nothing pending.
    void Arm()
    {
        { std::lock_guard<std::mutex> guard(lock); }
        wake.notify_one();
    }
};

Flusher* sFlusher = nullptr;

void StopFlusher()
{
    {
        std::lock_guard<std::mutex> guard(sFlusher->lock);
        sFlusher->stop = true;
    }
    sFlusher->wake.notify_one();
    sFlusher->thread.join();
    dbLog::Flush();
}

} // namespace

void dbLog::Start()
{
    // setvbuf writes what the stream holds before it takes the new buffer.
    std::fflush(stdout);
    std::setvbuf(stdout, sBuffer, _IOFBF, kBufferSize);
    // Never destroyed: the exit hook joins its thread, other threads may log until then.
    sFlusher = new Flusher();
    sFlusher->thread = std::thread([] { sFlusher->Run(); });
    std::atexit(StopFlusher);
}

void dbLog::Write(const char* prefix, const char* text)
{
    std::call_once(sStarted, Start);
    flockfile(stdout);
    fputs_unlocked(prefix, stdout);
    fputs_unlocked(text, stdout);
    putc_unlocked('\n', stdout);
    funlockfile(stdout);
    if (!sPending.exchange(true))
        sFlusher->Arm();
}

void dbLog::Flush()
{
    sPending.store(false);
    std::fflush(stdout);
}
