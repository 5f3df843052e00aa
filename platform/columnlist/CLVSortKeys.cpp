#include "platform/columnlist/CLVSortKeys.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/columnlist/CLVCollator.h"

namespace {

constexpr uint32 kEmptyText = 0xffffffffu;

// A row's key beside its place, so that the sort moves 16 bytes and reads nothing else.
struct TextKey {
    uint64 prefix; // the collation key's first 8 bytes, big end first (0: an empty text)
    uint32 offset; // where the whole key starts in the key bytes, or kEmptyText
    uint32 place;
};

struct NumberKey {
    double number;
    uint32 place;
};

uint64 Prefix(const char* key)
{
    // The first byte goes highest, so integer order equals byte order: "AB" gives
    // 0x4142000000000000, below "B" at 0x4200000000000000. Stopping at the zero byte avoids
    // reading past a short key.
    uint64 prefix = 0;
    for (int i = 0; i < 8; i++) {
        const uint64 byte = static_cast<unsigned char>(key[i]);
        prefix |= byte << (56 - 8 * i);
        if (byte == 0)
            break;
    }
    return prefix;
}

// The keys of the column's texts. Rows of one load share the copy of a text that repeats
// down a column (a date): its key is made once, by the text's address.
class TextKeys {
public:
    TextKeys(const std::vector<CLVListItem*>& rows, int32 column) : fMade(kMadeSlots)
    {
        fKeys.reserve(rows.size());
        for (size_t place = 0; place < rows.size(); place++) {
            if (place + 8 < rows.size())
                __builtin_prefetch(rows[place + 8]);
            fKeys.push_back(Make(rows[place]->ColumnText(column), static_cast<uint32>(place)));
        }
    }

    std::vector<TextKey>& Keys() { return fKeys; }

    bool Less(const TextKey& a, const TextKey& b) const
    {
        if (a.prefix != b.prefix)
            return a.prefix < b.prefix;
        // Equal prefixes: both empty, or both keys ended within them (their eighth byte is
        // 0), or the rest of the keys decides.
        if (a.offset == kEmptyText || (a.prefix & 0xff) == 0)
            return false;
        return std::strcmp(fBytes.data() + a.offset + 8, fBytes.data() + b.offset + 8) < 0;
    }

private:
    static constexpr size_t kMadeSlots = 4096;
    struct Made {
        const char* text = nullptr;
        TextKey key{0, kEmptyText, 0};
    };

    TextKey Make(const char* text, uint32 place)
    {
        if (*text == '\0')
            return TextKey{0, kEmptyText, place};
        const uintptr_t address = reinterpret_cast<uintptr_t>(text);
        Made& made = fMade[(address ^ (address >> 12)) % kMadeSlots];
        if (made.text != text) {
            made.text = text;
            made.key.offset = static_cast<uint32>(fBytes.size());
            CLVCollator::AppendKey(text, &fBytes);
            made.key.prefix = Prefix(fBytes.data() + made.key.offset);
        }
        TextKey key = made.key;
        key.place = place;
        return key;
    }

    std::vector<TextKey> fKeys;
    std::vector<Made> fMade;
    std::string fBytes;
};

// Sorts keys (stable) by less in the direction asked; false when all are equal.
template <typename Key, typename Less>
bool SortKeys(std::vector<Key>* keys, bool ascending, Less less)
{
    const bool allEqual = std::all_of(keys->begin(), keys->end(), [&](const Key& key) {
        return !less(key, keys->front()) && !less(keys->front(), key);
    });
    if (allEqual)
        return false;
    if (ascending)
        std::stable_sort(keys->begin(), keys->end(), less);
    else
        std::stable_sort(keys->begin(), keys->end(),
                         [&less](const Key& a, const Key& b) { return less(b, a); });
    return true;
}

} // namespace

bool CLVSortKeys::ByText(const std::vector<CLVListItem*>& rows, int32 column, EmptyText empty,
                         bool ascending, std::vector<uint32>* order)
{
    TextKeys made(rows, column);
    std::vector<TextKey>& keys = made.Keys();
    // Empty cells that equal any row stay where they are; the others sort among themselves.
    std::vector<uint32> places;
    if (empty == kEmptyEqualsAny) {
        auto firstEmpty = std::stable_partition(
            keys.begin(), keys.end(), [](const TextKey& key) { return key.offset != kEmptyText; });
        keys.erase(firstEmpty, keys.end());
        for (const TextKey& key : keys)
            places.push_back(key.place);
    }
    if (keys.empty() ||
        !SortKeys(&keys, ascending,
                  [&made](const TextKey& a, const TextKey& b) { return made.Less(a, b); }))
        return false;
    order->resize(rows.size());
    if (empty == kEmptyEqualsAny) {
        for (uint32 place = 0; place < rows.size(); place++)
            (*order)[place] = place;
        for (size_t i = 0; i < keys.size(); i++)
            (*order)[places[i]] = keys[i].place;
        return true;
    }
    for (size_t i = 0; i < keys.size(); i++)
        (*order)[i] = keys[i].place;
    return true;
}

bool CLVSortKeys::ByNumber(const std::vector<CLVListItem*>& rows, int32 column,
                           CLVSortNumberFuncPtr number, bool ascending, std::vector<uint32>* order)
{
    std::vector<NumberKey> keys(rows.size());
    for (size_t place = 0; place < rows.size(); place++) {
        if (place + 8 < rows.size())
            __builtin_prefetch(rows[place + 8]);
        keys[place].place = static_cast<uint32>(place);
        number(rows[place], column, &keys[place].number);
    }
    if (!SortKeys(&keys, ascending,
                  [](const NumberKey& a, const NumberKey& b) { return a.number < b.number; }))
        return false;
    order->resize(rows.size());
    for (size_t i = 0; i < keys.size(); i++)
        (*order)[i] = keys[i].place;
    return true;
}
