#pragma once
// Kit internal: which process is the running one for an application signature and a
// file. An exclusive flock on a lock file is the authority (the kernel lets go of it
// however the process ends); the local socket named here only brings that process
// forward. Two starts at the same instant can never both hold it.
#include <string>

class LaunchLock {
public:
    // keyFile: the file whose launches are single (the data file), or empty for the
    // signature alone. Launches are single per canonical path of keyFile and per user.
    LaunchLock(const std::string& signature, const std::string& keyFile);
    ~LaunchLock(); // releases
    LaunchLock(const LaunchLock&) = delete;
    LaunchLock& operator=(const LaunchLock&) = delete;

    // Takes the lock without waiting; true when this process holds it afterwards.
    bool TryTake();
    bool IsHeld() const { return fFd >= 0; }
    // Lets go of the lock and removes its file; a start waiting for it may go on.
    void Release();

    const std::string& SocketName() const { return fSocketName; }
    // The lock file: "<keyFile>.lock" beside the key file, or in the temporary folder
    // when there is no key file or its folder takes no new file.
    const std::string& LockPath() const { return fLockPath; }

    // path with every folder that exists resolved (symbolic links, "..", "."); the
    // part that does not exist yet is appended as written.
    static std::string Canonical(const std::string& path);

private:
    int OpenLocked(const std::string& path);

    std::string fSocketName;
    std::string fLockPath;
    int fFd = -1;
};
