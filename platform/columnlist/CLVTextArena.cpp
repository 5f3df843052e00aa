/*
 * Stores texts and cell arrays in growing blocks and names them by 32-bit positions instead of
 * pointers. A position is a slot number counted across all blocks, shifted up by kSlotBits, plus
 * the offset within that slot. Add, AddShared and AddCells take their room from Allocate, which
 * starts a block when the current one is full. Nothing is freed singly: the arena goes as a whole
 * when its last holder releases it.
 */
#include "platform/columnlist/CLVTextArena.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr size_t kSmallestBlock = 64;

// The length of text cut to at most `limit` bytes without splitting a UTF-8 character.
size_t CutLength(const char* text, size_t length, size_t limit)
{
    if (length <= limit)
        return length;
    // Bytes of the form 10xxxxxx continue a character, so the cut moves back to where one starts:
    // the bytes 61 C5 BC cut at 2 leave just 61.
    while (limit > 0 && (static_cast<unsigned char>(text[limit]) & 0xC0) == 0x80)
        limit--;
    return limit;
}

} // namespace

CLVTextArena* CLVTextArena::Create(size_t sizeHint)
{
    return new CLVTextArena(std::clamp(sizeHint, kSmallestBlock, kLargeBlock));
}

CLVTextArena::CLVTextArena(size_t firstBlock) : fNextBlock(firstBlock)
{
    // Position 0: the empty text.
    *Address(Allocate(1, 1)) = '\0';
}

CLVTextArena::~CLVTextArena() = default;

void CLVTextArena::Acquire()
{
    fHolders.fetch_add(1, std::memory_order_relaxed);
}

void CLVTextArena::Release()
{
    // The release and acquire ordering makes the other holders' writes visible before the last one
    // deletes.
    if (fHolders.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}

bool CLVTextArena::IsNearlyFull() const
{
    // The other half of the slots stays free for the row about to be filled.
    return fSlots.size() > (size_t(1) << (kPositionBits - kSlotBits)) / 2;
}

void CLVTextArena::NewBlock(size_t bytes)
{
    // A block larger than the ordinary ones holds one large text.
    const size_t size = std::max(bytes, fNextBlock);
    const size_t slots = (size + kSlotSize - 1) / kSlotSize;
    if (fSlots.size() + slots > (size_t(1) << (kPositionBits - kSlotBits))) {
        // Loaders start a new arena at half and texts are capped: never reached.
        std::fputs("CLVTextArena: out of positions\n", stderr);
        std::abort();
    }
    fBlocks.emplace_back(new char[size]);
    char* base = fBlocks.back().get();
    for (size_t slot = 0; slot < slots; slot++)
        fSlots.push_back(base + slot * kSlotSize);
    fBlockSize = size;
    fUsed = 0;
    fBlockBytes += size;
    // Ordinary blocks double up to kLargeBlock; one made for an oversized request leaves the
    // growth alone.
    if (bytes <= fNextBlock)
        fNextBlock = std::min(fNextBlock * 2, kLargeBlock);
}

uint32 CLVTextArena::Allocate(size_t bytes, size_t align)
{
    size_t start = (fUsed + align - 1) / align * align;
    // Whatever is left at the end of the old block stays unused.
    if (fBlocks.empty() || start + bytes > fBlockSize) {
        NewBlock(bytes);
        start = 0;
    }
    fUsed = start + bytes;
    // The current block's slots are the last in the table: after blocks of 3 and 5 slots, it
    // starts at slot 8 - 5 = 3.
    const size_t firstSlot = fSlots.size() - (fBlockSize + kSlotSize - 1) / kSlotSize;
    return static_cast<uint32>(((firstSlot + start / kSlotSize) << kSlotBits) |
                               (start % kSlotSize));
}

uint32 CLVTextArena::Add(const char* text)
{
    if (text == nullptr || *text == '\0')
        return kEmpty;
    const size_t length = CutLength(text, std::strlen(text), kMaxText);
    const uint32 position = Allocate(length + 1, 1);
    char* copy = Address(position);
    std::memcpy(copy, text, length);
    copy[length] = '\0';
    return position;
}

uint32 CLVTextArena::AddShared(const char* text)
{
    if (text == nullptr || *text == '\0')
        return kEmpty;
    auto found = fShared.find(std::string_view(text));
    if (found != fShared.end())
        return found->second;
    const uint32 position = Add(text);
    // The map's key views the arena's own copy, which never moves, not the caller's text. Once the
    // map is full, new texts are still stored but no longer shared.
    if (fShared.size() < kSharedTexts)
        fShared.emplace(std::string_view(Text(position)), position);
    return position;
}

uint32 CLVTextArena::AddCells(int32 count)
{
    const size_t bytes = sizeof(uint32) * static_cast<size_t>(std::max(count, 1));
    const uint32 position = Allocate(bytes, alignof(uint32));
    // A cell left at zero refers to position 0, the empty text.
    std::memset(Address(position), 0, bytes);
    return position;
}
