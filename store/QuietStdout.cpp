#include "store/QuietStdout.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

QuietStdout::QuietStdout()
{
    std::fflush(stdout);
    int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null < 0)
        return;
    fSaved = ::dup(STDOUT_FILENO);
    if (fSaved >= 0)
        ::dup2(null, STDOUT_FILENO);
    ::close(null);
}

QuietStdout::~QuietStdout()
{
    if (fSaved < 0)
        return;
    // What the log buffered meanwhile goes where it was sent: to /dev/null.
    std::fflush(stdout);
    ::dup2(fSaved, STDOUT_FILENO);
    ::close(fSaved);
}
