#include "platform/columnlist/CLVItemPool.h"

#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>

namespace {

#if defined(__SANITIZE_ADDRESS__)
// Under AddressSanitizer every row is an allocation of its own, so that a row used after
// it was destroyed is caught.
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif

constexpr size_t kBlockSize = 64 * 1024;
constexpr size_t kGrain = 16;
constexpr size_t kLargest = 256; // larger rows come from the ordinary heap
constexpr size_t kSizes = kLargest / kGrain;

// At the start of each block.
struct Block {
    Block* previous; // among the blocks of its size with a free place
    Block* next;
    void* free;      // places given back, linked through their first word
    char* fresh;     // places never handed out start here
    char* end;
    size_t live;
    size_t size;
    bool listed;
};

constexpr size_t kHeader = (sizeof(Block) + kGrain - 1) / kGrain * kGrain;

struct Pool {
    std::mutex lock;
    Block* open[kSizes] = {}; // per size: blocks with a free place
};

Pool& ThePool()
{
    // Never destroyed: rows may outlive static destruction.
    static Pool* pool = new Pool();
    return *pool;
}

size_t SizeIndex(size_t size)
{
    return (size + kGrain - 1) / kGrain - 1;
}

void Link(Block*& head, Block* block)
{
    block->previous = nullptr;
    block->next = head;
    if (head != nullptr)
        head->previous = block;
    head = block;
    block->listed = true;
}

void Unlink(Block*& head, Block* block)
{
    if (block->previous != nullptr)
        block->previous->next = block->next;
    else
        head = block->next;
    if (block->next != nullptr)
        block->next->previous = block->previous;
    block->listed = false;
}

Block* NewBlock(size_t size)
{
    void* memory = nullptr;
    if (posix_memalign(&memory, kBlockSize, kBlockSize) != 0)
        throw std::bad_alloc();
    Block* block = static_cast<Block*>(memory);
    block->free = nullptr;
    block->fresh = static_cast<char*>(memory) + kHeader;
    block->end = static_cast<char*>(memory) + kBlockSize;
    block->live = 0;
    block->size = size;
    block->listed = false;
    return block;
}

bool IsFull(const Block* block)
{
    return block->free == nullptr && block->fresh + block->size > block->end;
}

} // namespace

void* CLVItemPool::Allocate(size_t size)
{
    if (!kPooled || size == 0 || size > kLargest)
        return ::operator new(size);
    const size_t index = SizeIndex(size);
    Pool& pool = ThePool();
    std::lock_guard<std::mutex> guard(pool.lock);
    Block* block = pool.open[index];
    if (block == nullptr) {
        block = NewBlock((index + 1) * kGrain);
        Link(pool.open[index], block);
    }
    void* place;
    if (block->free != nullptr) {
        place = block->free;
        block->free = *static_cast<void**>(place);
    } else {
        place = block->fresh;
        block->fresh += block->size;
    }
    block->live++;
    if (IsFull(block))
        Unlink(pool.open[index], block);
    return place;
}

void CLVItemPool::Free(void* place, size_t size)
{
    if (place == nullptr)
        return;
    if (!kPooled || size == 0 || size > kLargest) {
        ::operator delete(place);
        return;
    }
    const size_t index = SizeIndex(size);
    Block* block = reinterpret_cast<Block*>(reinterpret_cast<uintptr_t>(place) &
                                            ~static_cast<uintptr_t>(kBlockSize - 1));
    Pool& pool = ThePool();
    std::lock_guard<std::mutex> guard(pool.lock);
    *static_cast<void**>(place) = block->free;
    block->free = place;
    block->live--;
    if (!block->listed)
        Link(pool.open[index], block);
    // An empty block goes back unless it is the only one with room for this size.
    if (block->live == 0 && (block->previous != nullptr || block->next != nullptr)) {
        Unlink(pool.open[index], block);
        std::free(block);
    }
}
