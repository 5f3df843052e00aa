/*
 * Keeps one process-wide state that the file check sets and writers ask about; a writer that finds
 * it pending sleeps on a condition variable until a verdict wakes it.
 */
#include "store/DataFileGate.h"

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace {

std::atomic<int> sState{DataFileGate::kOpen};
std::mutex sLock;
std::condition_variable sDecided;

void Set(DataFileGate::State state)
{
    {
        std::lock_guard<std::mutex> guard(sLock);
        // Stored under the lock, so a writer between testing the state and falling asleep cannot
        // miss the notify that follows.
        sState = state;
    }
    sDecided.notify_all();
}

} // namespace

void DataFileGate::Hold()
{
    Set(kPending);
}

void DataFileGate::Open()
{
    Set(kOpen);
}

void DataFileGate::Refuse()
{
    Set(kRefused);
}

DataFileGate::State DataFileGate::Current()
{
    return static_cast<State>(sState.load());
}

bool DataFileGate::MayWrite()
{
    if (sState.load() == kOpen)
        return true;
    std::unique_lock<std::mutex> guard(sLock);
    sDecided.wait(guard, [] { return sState.load() != kPending; });
    return sState.load() == kOpen;
}

const char* DataFileGate::RefusalText()
{
    return "plik nie przeszedł sprawdzenia przy starcie programu, więc Kolvex nie zapisuje w "
           "nim żadnej zmiany (dobrą kopię przywraca „Menu” → „Kopie zapasowe...”)";
}
