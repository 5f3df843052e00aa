#pragma once
// Kit internal: the sort keys of one column, made in one pass over the rows into one array
// (collation keys of the texts, or the rows' numbers), and the order they give. The sort
// then moves the keys themselves: it never goes back to the rows, wherever a previous sort
// left them in memory.
#include <string>
#include <vector>

#include "platform/app/SupportDefs.h"
#include "platform/columnlist/CLVListItem.h"

class CLVSortKeys {
public:
    // How a text column orders its empty cells.
    enum EmptyText {
        kEmptyFirst,     // before any other text
        kEmptyEqualsAny, // equal to any row: empty cells keep their places
    };

    // The order of `rows` by their texts in `column`, in Polish collation without case.
    // False when every row is equal there, so that nothing would move.
    static bool ByText(const std::vector<CLVListItem*>& rows, int32 column, EmptyText empty,
                       bool ascending, std::vector<uint32>* order);
    // The order of `rows` by the numbers `number` gives for `column` (a column it gives
    // numbers for). False when every number is equal.
    static bool ByNumber(const std::vector<CLVListItem*>& rows, int32 column,
                         CLVSortNumberFuncPtr number, bool ascending, std::vector<uint32>* order);
};
