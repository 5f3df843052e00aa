/*
 * Converts row ids between decimal text and int64, with 0 standing for any text that is not a
 * valid id.
 */
#include "store/RecordId.h"

#include <limits>

int64 ReadId(const char* text)
{
    if (text == nullptr || *text == '\0')
        return 0;
    constexpr int64 kMax = std::numeric_limits<int64>::max();
    int64 value = 0;
    for (; *text != '\0'; text++) {
        if (*text < '0' || *text > '9')
            return 0;
        const int digit = *text - '0';
        // Tested before multiplying, so value never overflows: after 922337203685477580 a digit 7
        // passes and gives 2^63 - 1, an 8 gives 0.
        if (value > (kMax - digit) / 10)
            return 0;
        value = value * 10 + digit;
    }
    return value;
}

std::string IdText(int64 id)
{
    return std::to_string(id);
}
