/*
 * Points file descriptor 1 at an unlinked temporary file and restores the saved descriptor at the
 * end. Flushing stdout before each switch keeps buffered text on its proper side.
 */
#include "StdoutCapture.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

StdoutCapture::StdoutCapture()
{
    fflush(stdout);
    char name[] = "/tmp/kolvex-stdout-XXXXXX";
    fFile = mkstemp(name);
    if (fFile < 0)
        return;
    unlink(name);
    fSaved = dup(STDOUT_FILENO);
    dup2(fFile, STDOUT_FILENO);
}

StdoutCapture::~StdoutCapture()
{
    fflush(stdout);
    if (fSaved >= 0) {
        dup2(fSaved, STDOUT_FILENO);
        ::close(fSaved);
    }
    if (fFile >= 0)
        ::close(fFile);
}

std::string StdoutCapture::Take()
{
    fflush(stdout);
    std::string text;
    if (fFile < 0)
        return text;
    char buffer[4096];
    ssize_t got;
    // pread leaves alone the file offset that descriptor 1 shares and writes at.
    while ((got = pread(fFile, buffer, sizeof buffer, fRead)) > 0) {
        text.append(buffer, got);
        fRead += got;
    }
    return text;
}
