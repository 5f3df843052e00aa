#pragma once
// Kit internal: the collation keys of one column's texts while a list sorts its rows by it.
// A row's key is made the first time the sort compares the row, so a sort function that
// orders a column otherwise (by a number) makes none.
#include <string>
#include <vector>

#include "platform/app/SupportDefs.h"

class CLVListItem;

class CLVSortKeys {
public:
    // Numbers the rows for the sort by `column` and becomes this thread's current keys.
    CLVSortKeys(const std::vector<CLVListItem*>& rows, int32 column);
    ~CLVSortKeys();
    CLVSortKeys(const CLVSortKeys&) = delete;
    CLVSortKeys& operator=(const CLVSortKeys&) = delete;

    // The keys of the sort under way on this thread by `column`, or null.
    static CLVSortKeys* Current(int32 column);

    // Collation order of the two rows' texts: negative, 0 or positive. *empty is set when
    // either text is empty (the result is then 0).
    int Compare(const CLVListItem* a, const CLVListItem* b, bool* empty);

private:
    static constexpr uint32 kNotMade = 0xffffffffu;
    static constexpr uint32 kEmptyText = 0xfffffffeu;

    // The row's place, its key made if it was not yet; kNotMade for a row not being sorted.
    uint32 Make(const CLVListItem* row);

    // Per place, side by side so that a comparison reads one cache line a row.
    struct Key {
        uint64 prefix;  // the key's first 8 bytes, big end first
        uint32 offset;  // where the whole key starts in fBytes, or a mark
    };

    // The keys made for the latest texts, by the text's address: rows of one load share
    // the copy of a text that repeats down a column (a date), so its key is made once.
    struct Made {
        const char* text;
        Key key;
    };
    static constexpr size_t kMadeSlots = 4096;

    int32 fColumn;
    std::vector<const CLVListItem*> fNumbered; // the rows by their place
    std::vector<Key> fKeys;
    std::vector<Made> fMade;
    std::string fBytes;
    CLVSortKeys* fOuter;
};
