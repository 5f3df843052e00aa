/*
 * Flushes each file before advising the kernel to drop it, since dirty pages would stay; an
 * unopenable file is skipped.
 */
#include "bench/support/PageCache.h"

#include <fcntl.h>
#include <unistd.h>

void DropFromPageCache(const std::string& path)
{
    for (const char* suffix : {"", "-wal"}) {
        const int fd = open((path + suffix).c_str(), O_RDONLY);
        if (fd < 0)
            continue;
        fdatasync(fd);
        posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        close(fd);
    }
}
