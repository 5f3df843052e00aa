/*
 * Takes the resident-set figures from the text of /proc/self/status and the heap figures from
 * glibc's allocator calls, so it needs Linux with glibc.
 */
#include "bench/support/MemoryProbe.h"

#include <malloc.h>

#include <cstdio>
#include <cstring>

namespace {

// A "Vm...:" line of /proc/self/status, in MB.
double StatusMegabytes(const char* field)
{
    // 0 stands for a file that cannot be opened and for a field that is not found.
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr)
        return 0;
    char line[256];
    double kilobytes = 0;
    const size_t length = std::strlen(field);
    while (std::fgets(line, sizeof line, status) != nullptr) {
        if (std::strncmp(line, field, length) == 0) {
            // %lf skips the blanks before the number. The kernel reports kB, so 2048 returns 2.
            std::sscanf(line + length, "%lf", &kilobytes);
            break;
        }
    }
    std::fclose(status);
    return kilobytes / 1024.0;
}

} // namespace

namespace memory_probe {

void ResetPeakRss()
{
    if (std::FILE* refs = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", refs);
        std::fclose(refs);
    }
}

double PeakRssMegabytes()
{
    return StatusMegabytes("VmHWM:");
}

double RssMegabytes()
{
    return StatusMegabytes("VmRSS:");
}

size_t HeapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

void TrimHeap()
{
    malloc_trim(0);
}

} // namespace memory_probe
