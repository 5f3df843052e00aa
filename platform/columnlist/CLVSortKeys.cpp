/*
 * Speeds up a text sort by comparing byte keys made once instead of collating the texts each time.
 * The constructor numbers the rows and installs the object as the thread's current one, where a
 * sort function finds it through Current. Compare has Make fill in missing keys, then orders by
 * prefix and, on a tie, by the whole key. Objects on one thread must end in reverse order of
 * creation, as each restores the one before it.
 */
#include "platform/columnlist/CLVSortKeys.h"

#include <cstdint>
#include <cstring>

#include "platform/columnlist/CLVCollator.h"
#include "platform/columnlist/CLVListItem.h"

namespace {

thread_local CLVSortKeys* tCurrent = nullptr;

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

} // namespace

CLVSortKeys::CLVSortKeys(const std::vector<CLVListItem*>& rows, int32 column)
    : fColumn(column),
      fNumbered(rows.begin(), rows.end()),
      fKeys(rows.size(), Key{0, kNotMade}),
      fMade(kMadeSlots, Made{nullptr, Key{0, kNotMade}}),
      fOuter(tCurrent)
{
    for (size_t place = 0; place < rows.size(); place++)
        rows[place]->fSortSlot = static_cast<uint32>(place);
    tCurrent = this;
}

CLVSortKeys::~CLVSortKeys()
{
    tCurrent = fOuter;
}

CLVSortKeys* CLVSortKeys::Current(int32 column)
{
    // Only the innermost sort is looked at; during a nested sort by another column the outer one
    // is not found.
    return tCurrent != nullptr && tCurrent->fColumn == column ? tCurrent : nullptr;
}

uint32 CLVSortKeys::Make(const CLVListItem* row)
{
    const uint32 place = row->fSortSlot;
    if (place >= fKeys.size())
        return kNotMade;
    Key& key = fKeys[place];
    if (key.offset != kNotMade)
        return place;
    // Only the rows numbered for this sort have their place.
    if (fNumbered[place] != row)
        return kNotMade;
    const char* text = row->ColumnText(fColumn);
    if (*text == '\0') {
        key.offset = kEmptyText;
        return place;
    }
    const uintptr_t address = reinterpret_cast<uintptr_t>(text);
    Made& made = fMade[(address ^ (address >> 12)) % kMadeSlots];
    // Addresses are compared, not contents, so texts must stay in place and unchanged during the
    // sort. A collision replaces the entry and costs only a repeated key.
    if (made.text != text) {
        made.text = text;
        // An offset stays valid when fBytes grows and moves; a pointer would not.
        made.key.offset = static_cast<uint32>(fBytes.size());
        CLVCollator::AppendKey(text, &fBytes);
        made.key.prefix = Prefix(fBytes.data() + made.key.offset);
    }
    key = made.key;
    return place;
}

int CLVSortKeys::Compare(const CLVListItem* a, const CLVListItem* b, bool* empty)
{
    const uint32 placeA = Make(a);
    const uint32 placeB = Make(b);
    if (placeA == kNotMade || placeB == kNotMade) {
        // A row from elsewhere: compare its text as it is.
        const char* textA = a->ColumnText(fColumn);
        const char* textB = b->ColumnText(fColumn);
        *empty = *textA == '\0' || *textB == '\0';
        return *empty ? 0 : CLVCollator::Compare(textA, textB);
    }
    const Key& keyA = fKeys[placeA];
    const Key& keyB = fKeys[placeB];
    *empty = keyA.offset == kEmptyText || keyB.offset == kEmptyText;
    if (*empty)
        return 0;
    if (keyA.prefix != keyB.prefix)
        return keyA.prefix < keyB.prefix ? -1 : 1;
    const int order = std::strcmp(fBytes.data() + keyA.offset, fBytes.data() + keyB.offset);
    return (order > 0) - (order < 0);
}
