// The words line for any total: never a crash, always the prefix; for a finite total
// the grosze after " , " are the two decimals of the "%7.2f" text, then "/100", and
// there is one stem per digit of the whole part.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "printing/SpellAmount.h"
#include "store/AmountRules.h"

namespace {

const char kPrefix[] = "Słownie: ";

size_t CountStems(const std::string& words)
{
    static const char* const kStems[] = {"zero", "jed", "dwa", "trzy", "czte",
                                         "pię",  "sze", "sie", "osie", "dzie"};
    // Split at "*" and at the decimal separator; every piece is empty or one stem.
    size_t stems = 0;
    size_t start = sizeof kPrefix - 1;
    const size_t end = words.find(" , ");
    while (start < end) {
        size_t next = std::min(words.find('*', start), end);
        const std::string piece = words.substr(start, next - start);
        if (!piece.empty()) {
            bool known = false;
            for (const char* stem : kStems)
                known = known || piece == stem;
            if (!known)
                std::abort();
            stems++;
        }
        start = next + 1;
    }
    return stems;
}

void Check(double amount)
{
    const std::string words = SpellAmount(amount);
    if (words.compare(0, sizeof kPrefix - 1, kPrefix) != 0)
        std::abort();
    if (!std::isfinite(amount))
        return;
    const std::string digits = FormatAmount(amount, 7);
    const std::string tail = " , " + digits.substr(digits.size() - 2) + "/100";
    if (words.size() < tail.size() || words.compare(words.size() - tail.size(), tail.size(), tail))
        std::abort();
    size_t wholeDigits = 0;
    for (size_t i = 0; i + 3 < digits.size(); i++)
        wholeDigits += digits[i] >= '0' && digits[i] <= '9';
    if (CountStems(words) != wholeDigits)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The bytes as a double, and as the text of a stored amount.
    if (size >= sizeof(double)) {
        double amount;
        std::memcpy(&amount, data, sizeof amount);
        Check(amount);
    }
    const std::string text(reinterpret_cast<const char*>(data), size);
    Check(ReadAmount(text.c_str()));
    return 0;
}
