#pragma once
#include <cstddef>

// What the process holds, read from the kernel and the allocator.
namespace memory_probe {

// Starts a new peak: the next PeakRssMegabytes() counts from now (Linux clear_refs).
void ResetPeakRss();
// The largest resident set since the last ResetPeakRss() (or the start), in MB.
double PeakRssMegabytes();
// The resident set now, in MB.
double RssMegabytes();
// Bytes the allocator has handed out and not had back (small and mapped blocks).
size_t HeapInUse();
// Gives free heap pages back to the kernel, so that RSS shows what is in use.
void TrimHeap();

} // namespace memory_probe
