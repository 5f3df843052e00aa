#include "platform/qt/LaunchLock.h"

#include <QCryptographicHash>
#include <QDir>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string Plain(const std::string& text)
{
    std::string plain;
    for (char c : text) {
        bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '.' || c == '-' || c == '_';
        plain.push_back(keep ? c : '_');
    }
    return plain;
}

// Short and stable: socket paths are limited to about 100 bytes.
std::string ShortHash(const std::string& text)
{
    QByteArray digest = QCryptographicHash::hash(QByteArray::fromStdString(text),
                                                 QCryptographicHash::Sha256);
    return digest.toHex().left(16).toStdString();
}

bool SameFile(int fd, const std::string& path)
{
    struct stat open, named;
    return fstat(fd, &open) == 0 && stat(path.c_str(), &named) == 0 &&
           open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

} // namespace

LaunchLock::LaunchLock(const std::string& signature, const std::string& keyFile)
{
    const std::string user = std::to_string(getuid());
    fSocketName = "kolvex-" + Plain(signature);
    std::string canonical;
    if (!keyFile.empty()) {
        canonical = Canonical(keyFile);
        fSocketName += "-" + ShortHash(canonical);
    }
    fSocketName += "-" + user;
    const std::string inTemp = QDir::tempPath().toStdString() + "/" + fSocketName + ".lock";
    fLockPath = inTemp;
    if (!canonical.empty()) {
        // Beside the data file when its folder takes one, so every start of this file
        // meets the same lock whatever its temporary folder.
        const std::string beside = canonical + ".lock";
        int fd = open(beside.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
        if (fd >= 0) {
            close(fd);
            fLockPath = beside;
        }
    }
}

LaunchLock::~LaunchLock() { Release(); }

std::string LaunchLock::Canonical(const std::string& path)
{
    std::string absolute = path;
    if (absolute.empty() || absolute[0] != '/') {
        char cwd[PATH_MAX];
        absolute = std::string(getcwd(cwd, sizeof cwd) ? cwd : "") + "/" + path;
    }
    // Resolve the longest prefix that exists; keep the rest as written.
    std::string head = absolute, tail;
    while (!head.empty()) {
        char resolved[PATH_MAX];
        if (realpath(head.c_str(), resolved) != nullptr) {
            std::string result = resolved;
            if (!tail.empty())
                result += (result == "/" ? "" : "/") + tail;
            return result;
        }
        size_t slash = head.rfind('/');
        if (slash == std::string::npos)
            break;
        const std::string leaf = head.substr(slash + 1);
        tail = tail.empty() ? leaf : leaf + "/" + tail;
        head = slash == 0 ? "/" : head.substr(0, slash);
    }
    return absolute;
}

int LaunchLock::OpenLocked(const std::string& path)
{
    int fd = open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return -1;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return -1;
    }
    // The holder before us may have removed the file after we opened it: a lock on a
    // file that has no name any more guards nothing.
    if (!SameFile(fd, path)) {
        close(fd);
        return -1;
    }
    return fd;
}

bool LaunchLock::TryTake()
{
    if (fFd < 0)
        fFd = OpenLocked(fLockPath);
    return fFd >= 0;
}

void LaunchLock::Release()
{
    if (fFd < 0)
        return;
    // Removed while still held: whoever opens the name next gets a new file.
    unlink(fLockPath.c_str());
    close(fFd);
    fFd = -1;
}
