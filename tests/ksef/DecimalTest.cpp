/*
 * Checks money arithmetic on whole grosze, hundredths of a złoty, and the check digit of Polish
 * tax numbers. Amounts are read from text, written back, and used to work out VAT on net and gross
 * sums, with halves rounded away from zero. The cases lean on the edges: signs, halves, malformed
 * text and products too large for 64 bits. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include "ksef/Decimal.h"
#include "ksef/Nip.h"

namespace {

// A third decimal is rounded: 9.995 gives 1000 and -0.005 gives -1. A point needs digits on both
// sides, and leading zeros do not count towards the length.
TEST(Decimal, ReadsGroszeExactly)
{
    const struct {
        const char* text;
        bool ok;
        int64_t grosze;
    } cases[] = {
        {"0.00", true, 0},       {"1234.50", true, 123450},  {"-7.05", true, -705},
        {"7.5", true, 750},      {"12", true, 1200},         {"0.005", true, 1},
        {"0.004", true, 0},      {"-0.005", true, -1},       {"9.995", true, 1000},
        {"0099.10", true, 9910}, {"", false, 0},             {"-", false, 0},
        {"1,50", false, 0},      {" 1.50", false, 0},        {"1.", false, 0},
        {".5", false, 0},        {"1e3", false, 0},          {"12345678901234567.00", false, 0},
        // More digits than 64 bits hold, as a hostile file may carry them.
        {"30000000000000000000.00", false, 0}, {"-99999999999999999999999.99", false, 0},
        {"0000000000000000000001.25", true, 125},
    };
    for (const auto& c : cases) {
        int64_t grosze = -1;
        EXPECT_EQ(Decimal::ToGrosze(c.text, &grosze), c.ok) << c.text;
        // After a refusal the output is not checked, so callers can't rely on what it holds.
        if (c.ok) {
            EXPECT_EQ(grosze, c.grosze) << c.text;
        }
    }
}

TEST(Decimal, WritesGroszeAndCanonicalDecimals)
{
    EXPECT_EQ(Decimal::FromGrosze(0), "0.00");
    EXPECT_EQ(Decimal::FromGrosze(5), "0.05");
    EXPECT_EQ(Decimal::FromGrosze(-123456), "-1234.56");
    EXPECT_EQ(Decimal::FromGrosze(1518517), "15185.17");
    const struct {
        const char* text;
        const char* canonical;
    } cases[] = {{"2.50", "2.5"},  {"003", "3"},       {"-0.00", "0"},
                 {"1.2345675", "1.234568"}, {"0.0000004", "0"}, {"10.000", "10"}};
    for (const auto& c : cases) {
        std::string out;
        // At most 16 digits may stand before the point and 6 after it. Further decimals are
        // rounded, so 0.0000004 becomes 0, while too many whole digits are refused, as the 17
        // below are.
        ASSERT_TRUE(Decimal::Canonical(c.text, 16, 6, &out)) << c.text;
        EXPECT_EQ(out, c.canonical) << c.text;
    }
    std::string out;
    EXPECT_FALSE(Decimal::Canonical("12345678901234567", 16, 6, &out));
}

TEST(Decimal, PercentRoundsHalfAwayFromZero)
{
    EXPECT_EQ(Decimal::PercentOf(50, 23), 12);   // 11.5 grosza
    EXPECT_EQ(Decimal::PercentOf(1001, 5), 50);  // 50.05
    EXPECT_EQ(Decimal::PercentOf(-50, 23), -12);
    EXPECT_EQ(Decimal::PercentOf(20200, 23), 4646);
    // grosze * percent beyond 64 bits: 5·10^15 zł at 23 %, and the largest grosze at 100 %.
    EXPECT_EQ(Decimal::PercentOf(500000000000000000, 23), 115000000000000000);
    EXPECT_EQ(Decimal::PercentOf(-500000000000000050, 23), -115000000000000012);
    // The result fits 64 bits although the product on the way to it, a hundred times larger, does
    // not.
    EXPECT_EQ(Decimal::PercentOf(INT64_MAX, 100), INT64_MAX);
}

// The VAT held in a gross amount, for gross-priced invoices.
TEST(Decimal, VatInGrossRoundsHalfAwayFromZero)
{
    // The VAT is gross * rate / (100 + rate): 9990 * 23 / 123 = 1868.05, so 1868.
    EXPECT_EQ(Decimal::VatInGross(9990, 23), 1868); // 99.90 zł: 18.6805 zł
    EXPECT_EQ(Decimal::VatInGross(3000, 8), 222);   // 2.2222
    EXPECT_EQ(Decimal::VatInGross(12300, 23), 2300);
    EXPECT_EQ(Decimal::VatInGross(1, 100), 1);      // half a grosz
    EXPECT_EQ(Decimal::VatInGross(-1, 100), -1);
    EXPECT_EQ(Decimal::VatInGross(-9990, 23), -1868);
    EXPECT_EQ(Decimal::VatInGross(777, 0), 0);
    EXPECT_EQ(Decimal::VatInGross(500000000000000000, 23), 93495934959349593);
}

TEST(Decimal, AmountsFitSixteenDigitsBeforeThePoint)
{
    const Decimal::Wide limit = 1000000000000000000; // 10^16 zł in grosze
    EXPECT_TRUE(Decimal::FitsAmount(limit - 1));
    EXPECT_TRUE(Decimal::FitsAmount(1 - limit));
    EXPECT_FALSE(Decimal::FitsAmount(limit));
    EXPECT_FALSE(Decimal::FitsAmount(-limit));
    // The cast comes before the multiplication, which would overflow in 64 bits.
    EXPECT_FALSE(Decimal::FitsAmount(static_cast<Decimal::Wide>(INT64_MAX) * 4));
}

TEST(Nip, ChecksumAndDigits)
{
    EXPECT_EQ(Nip::DigitsOf("PL 779-000-00-08"), "7790000008");
    // The first nine digits are weighted 6, 5, 7, 2, 3, 4, 5, 6, 7: 42 + 35 + 63 = 140, and 140
    // mod 11 = 8, the last digit.
    EXPECT_TRUE(Nip::IsValid("7790000008"));
    EXPECT_TRUE(Nip::IsValid("5213012343"));
    EXPECT_FALSE(Nip::IsValid("7790000009"));
    EXPECT_FALSE(Nip::IsValid("779000000"));
    EXPECT_FALSE(Nip::IsValid("5250001240")); // remainder 10 matches no digit
    // Checksums that hold, but no tax office gives such numbers (FA(3) refuses them).
    EXPECT_FALSE(Nip::IsValid("0000000000"));
    EXPECT_FALSE(Nip::IsValid("1000000006"));
}

} // namespace
