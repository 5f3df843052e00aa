/*
 * Points the standard output descriptor at /dev/null while the object lives, so writes that bypass
 * stdio vanish too.
 */
#include "bench/support/QuietStdout.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

QuietStdout::QuietStdout()
{
    // Text buffered earlier still belongs to the real output.
    std::fflush(stdout);
    fSaved = dup(STDOUT_FILENO);
    const int null = ::open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    ::close(null);
}

QuietStdout::~QuietStdout()
{
    std::fflush(stdout);
    dup2(fSaved, STDOUT_FILENO);
    ::close(fSaved);
}
