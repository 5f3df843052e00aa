/*
 * Spells an already formatted amount digit by digit, in one pass over its characters.
 */
#include "printing/SpellAmount.h"

#include "store/AmountRules.h"

namespace {

const char* const kDigitStems[10] = {
    "zero", "jed", "dwa", "trzy", "czte", "pię", "sze", "sie", "osie", "dzie",
};

const char kPrefix[] = "Słownie: ";
const char kDigitSeparator[] = "*";
const char kDecimalSeparator[] = " , ";
const char kFractionSuffix[] = "/100";

} // namespace

std::string SpellAmount(double amount) { return SpellAmountDigits(FormatAmount(amount, 7)); }

std::string SpellAmountDigits(const std::string& digits)
{
    const size_t n = digits.size();
    std::string words = kPrefix;
    // The text "  12.50" has n 7, so positions 1 to 3 get an asterisk and the result is "Słownie:
    // **jed*dwa , 50/100".
    for (size_t i = 0; i < n; i++) {
        // By position alone: leading blanks and the sign get one too.
        if (i > 0 && i + 3 < n)
            words += kDigitSeparator;
        const char c = digits[i];
        if (c >= '0' && c <= '9') {
            words += kDigitStems[c - '0'];
        } else if (c == '.' || c == ',') {
            words += kDecimalSeparator;
            words += digits.substr(i + 1, 2);
            words += kFractionSuffix;
            // Skips the two decimals already copied, so they are not spelled as digits too.
            i += 2;
        }
    }
    return words;
}
