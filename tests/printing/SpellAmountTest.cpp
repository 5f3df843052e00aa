#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "printing/SpellAmount.h"

namespace {

struct SpellCase {
    double amount;
    const char* words;
};

class SpellAmountTest : public ::testing::TestWithParam<SpellCase> {};

TEST_P(SpellAmountTest, SpellsTheTotalDigitByDigit)
{
    EXPECT_EQ(SpellAmount(GetParam().amount), GetParam().words) << GetParam().amount;
}

INSTANTIATE_TEST_SUITE_P(
    Amounts, SpellAmountTest,
    ::testing::Values(
        // The worked examples.
        SpellCase{1234.56, "Słownie: jed*dwa*trzy*czte , 56/100"},
        SpellCase{100.00, "Słownie: *jed*zero*zero , 00/100"},
        SpellCase{12.00, "Słownie: **jed*dwa , 00/100"},
        SpellCase{7.50, "Słownie: ***sie , 50/100"},
        SpellCase{0.00, "Słownie: ***zero , 00/100"},
        SpellCase{99999.99, "Słownie: dzie*dzie*dzie*dzie*dzie , 99/100"},
        SpellCase{-5.50, "Słownie: ***pię , 50/100"},
        // Ten thousand and more widen the digits string.
        SpellCase{10000.00, "Słownie: jed*zero*zero*zero*zero , 00/100"},
        SpellCase{9876543210.50,
                  "Słownie: dzie*osie*sie*sze*pię*czte*trzy*dwa*jed*zero , 50/100"},
        // A negative total loses its sign; the sign's position still earns "*".
        SpellCase{-12345.60, "Słownie: *jed*dwa*trzy*czte*pię , 60/100"},
        SpellCase{-1234.00, "Słownie: *jed*dwa*trzy*czte , 00/100"},
        // The grosze are the formatter's rounded digits, never spelled.
        SpellCase{0.005, "Słownie: ***zero , 01/100"},
        SpellCase{2.675, "Słownie: ***dwa , 68/100"}, // half a grosz goes up
        SpellCase{9.999, "Słownie: **jed*zero , 00/100"},
        // Large totals keep their grosze (single precision would print .06 and .00).
        SpellCase{1000000.03, "Słownie: jed*zero*zero*zero*zero*zero*zero , 03/100"},
        SpellCase{16777217.01, "Słownie: jed*sze*sie*sie*sie*dwa*jed*sie , 01/100"}));

TEST(SpellAmountEdges, NumbersWithoutDigitsGiveOnlyTheirAsterisks)
{
    // "    nan" and "    inf": seven positions, no digit, no decimal separator.
    EXPECT_EQ(SpellAmount(std::numeric_limits<double>::quiet_NaN()), "Słownie: ***");
    EXPECT_EQ(SpellAmount(std::numeric_limits<double>::infinity()), "Słownie: ***");
    const std::string huge = SpellAmount(std::numeric_limits<double>::max());
    EXPECT_EQ(huge.rfind(" , 00/100"), huge.size() - 9);
}

} // namespace
