/*
 * Checks how net amounts and VAT rates given as text turn into figures per line, per rate and per
 * group of rates, and which input is refused. Lines() builds a small invoice, Compute() works it
 * out, and Describe() puts the result into one string to compare. Compute() has to succeed before
 * the figures are read; when it fails, the reason is what counts.
 */
#include <gtest/gtest.h>

#include "ksef/InvoiceFigures.h"

namespace {

// Each line has a quantity of "1", so the one net text can stand in both amount places.
KsefInvoice Lines(std::initializer_list<std::pair<const char*, const char*>> lines)
{
    KsefInvoice invoice;
    for (const auto& [net, rate] : lines)
        invoice.lines.push_back({"pozycja", "1", "szt.", net, rate, net});
    return invoice;
}

std::string Describe(const InvoiceFigures& figures)
{
    std::string text;
    // The order is that of Rates(), not of the invoice lines: in the second test 22 is given first
    // and 23 is printed first.
    for (const InvoiceFigures::RateSum& sum : figures.Rates())
        text += std::string(sum.rate->stored) + ":" + Decimal::FromGrosze(int64_t(sum.net)) + "/" +
                Decimal::FromGrosze(int64_t(sum.vat)) + " ";
    return text + "= " + Decimal::FromGrosze(int64_t(figures.Total()));
}

} // namespace

// A rate's VAT is rounded once on its net sum; each line also carries its own VAT, so that
// the line's net and VAT add up to its gross on the page.
TEST(InvoiceFigures, RoundsEachRateOnceAndEachLineOnItsOwn)
{
    InvoiceFigures figures;
    std::string reason;
    // 3 × 0.10 at 23 %: each line 0.02 VAT (0.023 rounds down), the rate 0.07 (0.069).
    ASSERT_TRUE(figures.Compute(Lines({{"0.10", "23"}, {"0.10", "23"}, {"0.10", "23"}, {"39.90", "5"},
                                       {"10.00", "zw"}}),
                                ZeroRateKind::kKR, &reason))
        << reason;
    // The total is built from the rates, not the lines: net 50.20 and VAT 0.07 + 2.00 make 52.27.
    // Adding the gross of the five lines would give 52.26, because each 0.10 line carries only
    // 0.02 of VAT.
    EXPECT_EQ(Describe(figures), "23:0.30/0.07 5:39.90/2.00 zw:10.00/0.00 = 52.27");
    ASSERT_EQ(figures.Lines().size(), 5u);
    for (const InvoiceFigures::Line& line : figures.Lines())
        EXPECT_EQ(line.net + line.vat, line.gross);
    EXPECT_EQ(figures.Lines()[0].vat, 2);
    EXPECT_EQ(figures.Lines()[3].vat, 200) << "5 % of 39.90 is 1.995, half-up 2.00";
    EXPECT_TRUE(figures.Exempt());
    // Groups 1, 3 and the exempt one come from the rates 23, 5 and zw; no line here falls in group
    // 2.
    EXPECT_TRUE(figures.GroupUsed(1) && figures.GroupUsed(3) && figures.GroupUsed(VatRate::kExemptGroup));
    EXPECT_FALSE(figures.GroupUsed(2));
}

TEST(InvoiceFigures, RatesOfOneFieldShareIt)
{
    InvoiceFigures figures;
    std::string reason;
    ASSERT_TRUE(figures.Compute(Lines({{"100.00", "22"}, {"100.00", "23"}, {"1.00", "0"}}), ZeroRateKind::kWDT,
                                &reason));
    EXPECT_EQ(Describe(figures), "23:100.00/23.00 22:100.00/22.00 0 WDT:1.00/0.00 = 246.00");
    // Rates 22 and 23 remain separate sums but share group 1: net 100.00 + 100.00, and VAT 22.00 +
    // 23.00 = 45.00. The plain "0" goes to the group picked by the ZeroRateKind argument.
    EXPECT_EQ(figures.GroupNet(1), 20000);
    EXPECT_EQ(figures.GroupVat(1), 4500);
    EXPECT_EQ(figures.GroupNet(VatRate::kIntraCommunityGroup), 100);
}

TEST(InvoiceFigures, RefusesWhatFa3CannotCarry)
{
    struct Case {
        KsefInvoice invoice;
        ZeroRateKind zero;
        const char* reason;
    };
    // Positions in the reasons count from 1. Each large amount has 16 digits and fits alone, but
    // two make 12000000000000000.00, which has 17. With one rate its own sum is refused; with 23
    // and 22 each sum fits and the shared field P_13_1 is what overflows.
    const Case cases[] = {
        {Lines({{"1.00", "23"}, {"1.00", "12"}}), ZeroRateKind::kKR,
         "pozycja 2: stawka VAT nieznana w FA(3): \"12\""},
        {Lines({{"1,00", "23"}}), ZeroRateKind::kKR, "pozycja 1: wartość netto nie jest liczbą: \"1,00\""},
        {Lines({{"6000000000000000.00", "0"}, {"6000000000000000.00", "0"}}), ZeroRateKind::kEX,
         "suma netto w stawce 0 EX przekracza 16 cyfr przed przecinkiem"},
        {Lines({{"6000000000000000.00", "23"}, {"6000000000000000.00", "22"}}), ZeroRateKind::kKR,
         "kwota P_13_1 przekracza 16 cyfr przed przecinkiem"},
    };
    for (const Case& c : cases) {
        InvoiceFigures figures;
        std::string reason;
        EXPECT_FALSE(figures.Compute(c.invoice, c.zero, &reason));
        EXPECT_EQ(reason, c.reason);
    }
}
