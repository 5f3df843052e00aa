#include "ksef/OutputFolder.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <unistd.h>

bool OutputFolder::WriteAll(int fd, const std::string& text)
{
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

bool OutputFolder::Prepare(std::string* error) const
{
    std::error_code code;
    if (std::filesystem::is_directory(fPath, code))
        return true;
    if (std::filesystem::exists(fPath, code)) {
        *error = "to nie jest katalog: " + fPath;
        return false;
    }
    std::filesystem::create_directories(fPath, code);
    if (code) {
        *error = "nie można utworzyć katalogu " + fPath + ": " + code.message();
        return false;
    }
    return true;
}

int OutputFolder::CreateTemporary(const std::string& name, std::string* temporary) const
{
    // A name of our own beside the target, hidden, made fresh with O_EXCL: whatever
    // already lies under that name (a file, a link) is never opened. Mode 0666 lets the
    // user's umask decide, as for any file the user makes.
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    thread_local std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<size_t> pick(0, sizeof kLetters - 2);
    for (int attempt = 0; attempt < 100; attempt++) {
        std::string suffix(8, ' ');
        for (char& c : suffix)
            c = kLetters[pick(random)];
        *temporary = fPath + "/." + name + "." + suffix;
        int fd = ::open(temporary->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                        0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

bool OutputFolder::Write(const std::string& name, const std::string& text,
                         std::string* error) const
{
    std::string temporary;
    int fd = CreateTemporary(name, &temporary);
    if (fd < 0) {
        *error = std::strerror(errno);
        return false;
    }
    bool ok = WriteAll(fd, text);
    int failure = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        failure = errno;
    }
    // rename() replaces a link at the target itself, never the file it points to.
    if (ok && std::rename(temporary.c_str(), (fPath + "/" + name).c_str()) != 0) {
        ok = false;
        failure = errno;
    }
    if (!ok) {
        *error = std::strerror(failure != 0 ? failure : EIO);
        ::unlink(temporary.c_str());
    }
    return ok;
}
