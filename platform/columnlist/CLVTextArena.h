#pragma once
#include <atomic>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/app/SupportDefs.h"

// The texts of many rows in a few large blocks: the rows made by one load of a list share
// one arena and refer to their texts by 32-bit positions instead of holding a string each.
// Texts are only ever added; an arena lives while a row (or a loader) holds it.
//
//   CLVTextArena* arena = CLVTextArena::Create(); // held once by the caller
//   uint32 at = arena->Add("Łódź");
//   arena->Text(at);                              // "Łódź" while the arena lives
//   arena->Release();
class CLVTextArena {
public:
    // A new arena, held once by the caller. sizeHint: about how many bytes it will hold
    // (a row of its own asks for little; a load for much).
    static CLVTextArena* Create(size_t sizeHint = kLargeBlock);

    void Acquire();
    // Destroys the arena when the last holder lets go.
    void Release();

    // Position 0 holds "": an empty text needs no room.
    static constexpr uint32 kEmpty = 0;
    // Positions fit in 30 bits (callers may keep two flag bits beside one).
    static constexpr uint32 kPositionBits = 30;

    // Copies text (null: empty) and returns its position. A text longer than kMaxText
    // keeps its first kMaxText bytes (whole characters): a cell shows one line.
    uint32 Add(const char* text);
    // As Add, but a text added this way before is not copied again (for the texts that
    // repeat down a column, such as dates). Only the first kSharedTexts distinct texts are
    // remembered.
    uint32 AddShared(const char* text);
    // Room for count 32-bit values, zeroed; returns its position.
    uint32 AddCells(int32 count);

    const char* Text(uint32 position) const { return Address(position); }
    uint32* Cells(uint32 position)
    {
        return reinterpret_cast<uint32*>(Address(position));
    }
    const uint32* Cells(uint32 position) const
    {
        return reinterpret_cast<const uint32*>(Address(position));
    }

    // True when the arena has used half its positions: a loader starts a new one, so that
    // the rows of a load never run out (a row's cells are far smaller than the other half).
    bool IsNearlyFull() const;
    // Bytes of the blocks the arena holds.
    size_t BlockBytes() const { return fBlockBytes; }

    static constexpr size_t kLargeBlock = 1 << 20;
    static constexpr size_t kSharedTexts = 4096;
    static constexpr size_t kMaxText = 16 << 20;

private:
    explicit CLVTextArena(size_t firstBlock);
    ~CLVTextArena();
    CLVTextArena(const CLVTextArena&) = delete;
    CLVTextArena& operator=(const CLVTextArena&) = delete;

    // Positions are (slot << kSlotBits) | offset: a block takes one or more slots.
    static constexpr uint32 kSlotBits = 16;
    static constexpr size_t kSlotSize = size_t(1) << kSlotBits;

    char* Address(uint32 position) const
    {
        return fSlots[position >> kSlotBits] + (position & (kSlotSize - 1));
    }
    // Room for bytes (aligned to align), in the current block or a new one.
    uint32 Allocate(size_t bytes, size_t align);
    void NewBlock(size_t bytes);

    std::atomic<uint32> fHolders{1};
    std::vector<std::unique_ptr<char[]>> fBlocks;
    std::vector<char*> fSlots; // slot -> address of its first byte
    size_t fNextBlock;         // size of the next ordinary block
    size_t fUsed = 0;          // bytes used in the last block
    size_t fBlockSize = 0;     // size of the last block
    size_t fBlockBytes = 0;
    std::unordered_map<std::string_view, uint32> fShared;
};
