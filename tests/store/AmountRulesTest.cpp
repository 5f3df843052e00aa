/*
 * Checks the money arithmetic: adding VAT to a net amount, taking it out of a gross one, reading
 * numbers from text and writing amounts with two decimals. The larger tests walk through tables of
 * input and expected result. Gross and net results are mostly compared as FormatAmount text, so a
 * rounding mistake there shows up in those tests too. Unreadable text is not an error in these
 * functions: it counts as 0, or as the number it starts with.
 */
#include <gtest/gtest.h>

#include "../locale/PolishLocale.h"

#include <cstring>

#include <clocale>
#include <cstdio>

#include "store/AmountRules.h"

namespace {

struct RateCase {
    const char* amount;
    const char* rate;
    const char* invoice;  // ObliczBrutto
    const char* product;  // ObliczBruttoProdukt
};

// Both functions run over the same rows and differ in just one, "23zw". Percent signs are ignored
// wherever they stand, so "%2%3" is 23, and a rate without a number adds nothing. 123.45 at 23 %
// is 151.8435, hence 151.84.
TEST(AmountRules, GrossFromNet)
{
    const RateCase cases[] = {
        {"100.00", "22%", "122.00", "122.00"},
        {"100.00", "22", "122.00", "122.00"},
        {"100.00", "zw", "100.00", "100.00"},
        {"100.00", "0%", "100.00", "100.00"},
        {"100.00", "0", "100.00", "100.00"},
        {"100.00", "%", "100.00", "100.00"},
        {"100.00", "", "100.00", "100.00"},
        {"100.00", "7", "107.00", "107.00"},
        {"100.00", "%2%3", "123.00", "123.00"},
        // Digits then "zw": exempt on invoices, that many percent in the product editor.
        {"100.00", "23zw", "100.00", "123.00"},
        {"100.00", " 8", "108.00", "108.00"},
        {"100.00", "abc", "100.00", "100.00"},
        {"100.00", "-100", "0.00", "0.00"},
        {"123.45 zł", "23", "151.84", "151.84"},
        {"zł 10", "23", "0.00", "0.00"},
        {"", "23", "0.00", "0.00"},
        {"-10", "23", "-12.30", "-12.30"},
        // Large amounts keep every grosz (single precision would not).
        {"123456.78", "23", "151851.84", "151851.84"},
        {"9999999.99", "23", "12299999.99", "12299999.99"},
        {"0.10", "23", "0.12", "0.12"},
        {"0.05", "10", "0.06", "0.06"},
    };
    for (const RateCase& c : cases) {
        EXPECT_EQ(FormatAmount(ObliczBrutto(c.amount, c.rate)), c.invoice)
            << c.amount << " / " << c.rate;
        EXPECT_EQ(FormatAmount(ObliczBruttoProdukt(c.amount, c.rate)), c.product)
            << c.amount << " / " << c.rate;
    }
    // Compared exactly, without formatting: a null amount counts as 0 and a null rate as no tax.
    EXPECT_EQ(ObliczBrutto(nullptr, nullptr), 0.0);
    EXPECT_EQ(ObliczBrutto("5", nullptr), 5.0);
}

TEST(AmountRules, GrossOfAComputedNetValue)
{
    EXPECT_EQ(FormatAmount(BruttoZNetto(100, "22%")), "122.00");
    EXPECT_EQ(FormatAmount(BruttoZNetto(100, "zw")), "100.00");
    EXPECT_EQ(FormatAmount(BruttoZNetto(2.5, "8")), "2.70");
}

// Divides by one plus the rate: 108 / 1.08 = 100 and 100 / 1.075 = 93.02 after rounding. At -100 %
// the divisor would be 0, and the result must be 0.00, not infinity.
TEST(AmountRules, NetFromGross)
{
    const struct {
        const char* gross;
        const char* rate;
        const char* net;
    } cases[] = {
        {"122.00", "22%", "100.00"},
        {"122.00", "22", "100.00"},
        {"122.00", "%", "122.00"},
        {"122.00", "zw", "122.00"},
        {"122.00", "", "122.00"},
        {"108", "8%", "100.00"},
        {"100", "7.5", "93.02"},
        {"151851.84", "23", "123456.78"},
        {"1", "23", "0.81"},
        {"abc", "23", "0.00"},
        // No net amount grosses up to anything at -100 %.
        {"50", "-100", "0.00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatAmount(ObliczNetto(c.gross, c.rate)), c.net) << c.gross << " / " << c.rate;
}

// Reading stops at the first character that does not fit, so "12,50" gives 12 and "1e" gives 1.
// Hexadecimal, inf, nan and a number too large for a double all give 0.
TEST(AmountRules, ReadAmountTakesTheLeadingDecimalNumber)
{
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"123.45", 123.45},  {"123.45zł", 123.45}, {"  7", 7},       {"+3.5", 3.5},
        {"-2.25", -2.25},    {".5", 0.5},          {"5.", 5},        {"1e3", 1000},
        {"1e", 1},           {"12,50", 12},        {"", 0},          {"zł", 0},
        {"-", 0},            {".", 0},             {"0x10", 0},      {"inf", 0},
        {"nan", 0},          {"1e999", 0},         {"- 5", 0},       {"007.10", 7.1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadAmount(c.text), c.value) << '"' << c.text << '"';
    EXPECT_EQ(ReadAmount(static_cast<const char*>(nullptr)), 0);
}

TEST(AmountRules, ReadWholeNumberAsAtoiButClamped)
{
    // The lowest int32 is written as -2147483647 - 1 because 2147483648 by itself does not fit an
    // int.
    const struct {
        const char* text;
        int32 value;
    } cases[] = {
        {"14 dni", 14},        {"  -3", -3},           {"+8", 8},           {"22%", 22},
        {"zw", 0},             {"", 0},                {"7.9", 7},          {"0014", 14},
        {"2147483647", 2147483647}, {"99999999999", 2147483647},
        {"-2147483648", -2147483647 - 1}, {"-99999999999", -2147483647 - 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadWholeNumber(c.text), c.value) << '"' << c.text << '"';
}

TEST(AmountRules, FormatAmountRoundsHalfGroszUp)
{
    // printf would write 0.12, 2.67, 1.00 and 9.22 for the halves below: binary
    // fractions and round-half-even. Invoices round half a grosz away from zero.
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0, "0.00"},          {-0.0, "0.00"},        {0.005, "0.01"},         {0.015, "0.02"},
        {0.125, "0.13"},      {0.375, "0.38"},       {2.675, "2.68"},         {1.005, "1.01"},
        {7.5 * 1.23, "9.23"}, {-12.345, "-12.35"},   {-0.001, "0.00"},        {-1e-9, "0.00"},
        {1e-9, "0.00"},       {0.004999, "0.00"},    {2.344999, "2.34"},      {122, "122.00"},
        {99.995, "100.00"},   {0.1 + 0.2, "0.30"},   {123456789.125, "123456789.13"},
        {1e15, "1000000000000000.00"},
    };
    for (const auto& c : cases) {
        // 2.675 is stored slightly below the half and must still become 2.68, while 2.344999 must
        // stay 2.34. Results that round to zero lose their minus sign.
        EXPECT_EQ(FormatAmount(c.value), c.text) << c.value;
        // The width is a minimum: "0.00" grows to 7 characters, while "123456789.13" keeps its 12.
        EXPECT_EQ(FormatAmount(c.value, 7).size(), std::max<size_t>(7, std::strlen(c.text)));
    }
    EXPECT_EQ(FormatAmount(5.5, 7), "   5.50");
}

TEST(AmountRules, PointIsTheDecimalMarkWhateverTheLocale)
{
    // Polish writes a decimal comma, so number functions that follow the locale would read "12.50"
    // as 12.
    ASSERT_TRUE(MakePolishLocale()) << "could not compile pl_PL with localedef";
    const char* previous = setlocale(LC_NUMERIC, nullptr);
    // Copied, because the next setlocale call may overwrite the returned text.
    std::string saved = previous ? previous : "C";
    ASSERT_NE(setlocale(LC_NUMERIC, "pl_PL.UTF-8"), nullptr);
    EXPECT_EQ(ReadAmount("12.50"), 12.5);
    EXPECT_EQ(FormatAmount(12.5), "12.50");
    // The locale belongs to the whole process, so later tests depend on this. The two checks above
    // are EXPECT, which lets the test get here even when they fail.
    setlocale(LC_NUMERIC, saved.c_str());
}

} // namespace
