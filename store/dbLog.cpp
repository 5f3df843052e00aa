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

// Writes pending text once a second; stopped (and joined) at exit.
struct Flusher {
    std::mutex lock;
    std::condition_variable wake;
    bool stop = false;
    std::thread thread;

    void Run()
    {
        std::unique_lock<std::mutex> guard(lock);
        while (!stop) {
            wake.wait_for(guard, kIdleFlush);
            if (sPending.exchange(false))
                std::fflush(stdout);
        }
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
    sPending.store(true, std::memory_order_relaxed);
}

void dbLog::Flush()
{
    sPending.store(false);
    std::fflush(stdout);
}
