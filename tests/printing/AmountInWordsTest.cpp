// The amount in full Polish words: numerals, their cases and plurals, every scale.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "printing/AmountInWords.h"

namespace {

// One row of the table: an amount and the complete text expected for it.
struct WordsCase {
    // Whole amount in hundredths of a złoty, sign included: 1234567 is 12 345 złotych and 67/100.
    int64_t grosze;
    // Only the złote are spelled out. The remainder stays in digits, padded to two places (1 gives
    // "01/100"), and a negative amount starts with "minus".
    const char* words;
};

class AmountInWordsTest : public ::testing::TestWithParam<WordsCase> {};

TEST_P(AmountInWordsTest, SaysTheAmountAsAPoleWrites)
{
    // The amount is streamed because the generated test names carry only the row's index, and a
    // failure should tell which amount it was.
    EXPECT_EQ(AmountInWords(GetParam().grosze), GetParam().words) << GetParam().grosze;
}

// The rows sit where the noun changes form. "złoty" goes with exactly 1; a last digit of 2 to 4
// takes "złote", except 12 to 14; the rest take "złotych", so 21 and 101 do too. The thousands and
// higher scales follow the same rule by their own three digits: 22 "tysiące", but 21 and 12
// "tysięcy". A group of zeros is left out: 100200300 is 1 002 003 złote, while 100000000 names no
// thousands. The last row is the one value whose magnitude does not fit int64_t, so negating it in
// that type would overflow.
INSTANTIATE_TEST_SUITE_P(
    Amounts, AmountInWordsTest,
    ::testing::Values(
        WordsCase{0, "zero złotych 00/100"},
        WordsCase{1, "zero złotych 01/100"},
        WordsCase{100, "jeden złoty 00/100"},
        WordsCase{200, "dwa złote 00/100"},
        WordsCase{400, "cztery złote 00/100"},
        WordsCase{500, "pięć złotych 00/100"},
        WordsCase{1000, "dziesięć złotych 00/100"},
        WordsCase{1100, "jedenaście złotych 00/100"},
        WordsCase{1200, "dwanaście złotych 00/100"},
        WordsCase{1499, "czternaście złotych 99/100"},
        WordsCase{2100, "dwadzieścia jeden złotych 00/100"},
        WordsCase{2200, "dwadzieścia dwa złote 00/100"},
        WordsCase{10000, "sto złotych 00/100"},
        WordsCase{10100, "sto jeden złotych 00/100"},
        WordsCase{11200, "sto dwanaście złotych 00/100"},
        WordsCase{20400, "dwieście cztery złote 00/100"},
        WordsCase{100000, "jeden tysiąc złotych 00/100"},
        WordsCase{100100, "jeden tysiąc jeden złotych 00/100"},
        WordsCase{200000, "dwa tysiące złotych 00/100"},
        WordsCase{207680, "dwa tysiące siedemdziesiąt sześć złotych 80/100"},
        WordsCase{500000, "pięć tysięcy złotych 00/100"},
        WordsCase{1234567, "dwanaście tysięcy trzysta czterdzieści pięć złotych 67/100"},
        WordsCase{2200000, "dwadzieścia dwa tysiące złotych 00/100"},
        WordsCase{2100000, "dwadzieścia jeden tysięcy złotych 00/100"},
        WordsCase{1300000, "trzynaście tysięcy złotych 00/100"},
        WordsCase{100000000, "jeden milion złotych 00/100"},
        WordsCase{300000000, "trzy miliony złotych 00/100"},
        WordsCase{1200000000, "dwanaście milionów złotych 00/100"},
        WordsCase{100200300, "jeden milion dwa tysiące trzy złote 00/100"},
        WordsCase{200000000000, "dwa miliardy złotych 00/100"},
        WordsCase{500000000000000, "pięć bilionów złotych 00/100"},
        WordsCase{100000000000000000, "jeden biliard złotych 00/100"},
        // The largest amount FA(3) takes.
        WordsCase{999999999999999999,
                  "dziewięć biliardów dziewięćset dziewięćdziesiąt dziewięć bilionów dziewięćset "
                  "dziewięćdziesiąt dziewięć miliardów dziewięćset dziewięćdziesiąt dziewięć "
                  "milionów dziewięćset dziewięćdziesiąt dziewięć tysięcy dziewięćset "
                  "dziewięćdziesiąt dziewięć złotych 99/100"},
        WordsCase{-1050, "minus dziesięć złotych 50/100"},
        WordsCase{std::numeric_limits<int64_t>::min(),
                  "minus dziewięćdziesiąt dwa biliardy dwieście trzydzieści trzy biliony "
                  "siedemset dwadzieścia miliardów trzysta sześćdziesiąt osiem milionów "
                  "pięćset czterdzieści siedem tysięcy siedemset pięćdziesiąt osiem złotych "
                  "08/100"}));

} // namespace
