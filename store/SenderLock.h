#pragma once
#include <atomic>
#include <string>

// One sender to KSeF at a time for a data file, whichever program sends (the windows'
// run, kolvex-ksef send) and whatever restores it meanwhile: an exclusive flock on
// "<data file>.send.lock" beside the file (its real path, so every way of naming the
// file meets the same lock). The kernel lets go of it however the holder ends. Two
// holders in one process exclude each other too (each opens the file anew).
class SenderLock {
public:
    explicit SenderLock(const std::string& dataFile);
    ~SenderLock(); // releases
    SenderLock(const SenderLock&) = delete;
    SenderLock& operator=(const SenderLock&) = delete;

    // Takes the lock without waiting; true when held afterwards. False also when the
    // lock file cannot be made (Problem() says why).
    bool TryTake();
    // Takes the lock, waiting at most waitMs and never past *cancel turning true.
    bool Take(long waitMs, const std::atomic<bool>* cancel);
    bool IsHeld() const { return fFd >= 0; }
    void Release();
    // Why the lock file could not be opened; empty when it could.
    const std::string& Problem() const { return fProblem; }

    static std::string PathFor(const std::string& dataFile);

private:
    std::string fPath;
    std::string fProblem;
    int fFd = -1;
};
