#pragma once
// Kit internal: what a filtered list searches in. Each row has an entry: the text of the
// prefix column as it is, then its search columns' texts folded (CLVTextFold), all in one
// buffer, so that a keystroke's search reads one contiguous block instead of the rows.
// Entries are made when the filter first meets a row, and anew when a row changes.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/app/SupportDefs.h"

class CLVListItem;

// An allocator that leaves new elements of a trivial type unset (a buffer grown to be
// written over at once is not zeroed first).
template <typename T>
struct CLVUnsetAllocator : std::allocator<T> {
    template <typename U>
    struct rebind {
        using other = CLVUnsetAllocator<U>;
    };
    CLVUnsetAllocator() = default;
    template <typename U>
    CLVUnsetAllocator(const CLVUnsetAllocator<U>&) noexcept {}
    template <typename U>
    void construct(U* at) noexcept
    {
        ::new (static_cast<void*>(at)) U;
    }
    template <typename U, typename... Args>
    void construct(U* at, Args&&... args)
    {
        ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
    }
};

class CLVListFilter {
public:
    // textColumns: searched for the query; prefixColumn: compared with the prefix (-1: none).
    CLVListFilter(std::vector<int32> textColumns, int32 prefixColumn);

    static constexpr uint32 kNoSlot = 0xffffffffu;

    // The row's entry, made when the row has none here.
    uint32 Slot(CLVListItem* row);
    // A new entry for a row whose texts changed.
    uint32 Refold(CLVListItem* row);
    // Entries for many rows new to the filter at once (the first search of a list), folded
    // on a few threads: the rows are only read meanwhile.
    void AddRows(const std::vector<CLVListItem*>& rows);

    // The rows to show from now: those whose search texts contain the query (folded; empty:
    // every row) and whose prefix column starts with prefix (empty: every row).
    void Search(const char* query, const char* prefix);
    // Whether the entry's row is shown by the latest search.
    bool Matches(uint32 slot) const { return slot < fMatch.size() && fMatch[slot] != 0; }

private:
    // The entry of a row, appended to bytes; its prefix text's and folded texts' starts.
    void Fold(const CLVListItem* row, std::string* bytes, uint32* start, uint32* texts) const;
    uint32 Make(CLVListItem* row);
    bool MatchesNow(uint32 slot) const;

    std::vector<int32> fColumns;
    int32 fPrefixColumn;
    std::vector<char, CLVUnsetAllocator<char>> fBytes; // the entries, one after the other
    std::string fScratch;                 // one row's entry while it is made
    std::vector<uint32> fStarts;          // per entry: its prefix text
    std::vector<uint32> fTexts;           // per entry: its folded texts (ending with NUL)
    std::vector<const CLVListItem*> fRows; // per entry: its row
    std::vector<uint8> fMatch;            // per entry: shown by the latest search
    std::string fQuery;                   // folded
    std::string fPrefix;
};
