/*
 * Guards sending for one data file with a non-blocking flock, held for as long as the descriptor
 * in fFd stays open. Take() polls TryTake() until it succeeds, a problem appears, the caller
 * cancels or time runs out.
 */
#include "store/SenderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <thread>

std::string SenderLock::PathFor(const std::string& dataFile)
{
    // A link /a/x.db to /b/data.db gives /b/data.db.send.lock. When the path cannot be resolved,
    // for instance because the file does not exist, the name is used as given.
    char resolved[PATH_MAX];
    const std::string real = realpath(dataFile.c_str(), resolved) != nullptr ? resolved : dataFile;
    return real + ".send.lock";
}

SenderLock::SenderLock(const std::string& dataFile) : fPath(PathFor(dataFile)) {}

SenderLock::~SenderLock() { Release(); }

bool SenderLock::TryTake()
{
    // A second open would get its own lock and be refused by the one already held here.
    if (fFd >= 0)
        return true;
    int fd = open(fPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        fProblem = fPath + ": " + std::strerror(errno);
        return false;
    }
    // An empty problem with a false result means the lock is busy, which tells Take() that waiting
    // may help.
    fProblem.clear();
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return false;
    }
    fFd = fd;
    return true;
}

bool SenderLock::Take(long waitMs, const std::atomic<bool>* cancel)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
        if (TryTake())
            return true;
        // Checked after an attempt, so waitMs 0 still tries once.
        if (!fProblem.empty() || (cancel != nullptr && cancel->load()) || std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

void SenderLock::Release()
{
    // The file stays: removing it would let a waiter lock a file no longer named.
    if (fFd >= 0)
        close(fFd);
    fFd = -1;
}
