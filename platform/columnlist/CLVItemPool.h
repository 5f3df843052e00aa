#pragma once
#include <cstddef>

// Kit internal: the memory of list rows. Rows of one size share 64 KiB blocks of equal
// places, so a row costs its own size and no allocator header; a block is given back once
// its rows are gone (one empty block a size is kept for the next rows). Any thread.
class CLVItemPool {
public:
    static void* Allocate(size_t size);
    // size: as given to Allocate.
    static void Free(void* place, size_t size);
};
