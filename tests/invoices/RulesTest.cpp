// Invoice numbers and line amounts, without windows.
#include <gtest/gtest.h>

#include "invoices/InvoiceNumber.h"
#include "invoices/LineRules.h"

namespace {

// Shared by two tests: number is the proposed next number in the first and the part before the
// slash in the second.
struct NumberCase {
    const char* last; // null: the register is empty
    const char* number;
    const char* series;
};

// The leading digits plus one are padded to four places, and the series is carried over: "12/A/B"
// gives 13, so "0013" in "A/B". Padding is a minimum, so 9999 grows to 10000. Text without leading
// digits counts as zero and gives "0001", while "7a" counts as 7.
TEST(InvoiceNumberTest, ProposesTheNumberAfterTheLastOne)
{
    const NumberCase cases[] = {
        {"0007/2005", "0008", "2005"}, {"12/A/B", "0013", "A/B"}, {"0041", "0042", ""},
        {"0009/FV", "0010", "FV"},     {"9999/FV", "10000", "FV"}, {"10000/FV", "10001", "FV"},
        {nullptr, "0001", ""},         {"", "0001", ""},           {"/FV", "0001", "FV"},
        {"abc/X", "0001", "X"},        {"7a/X", "0008", "X"},      {"0041/", "0042", ""},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.last ? c.last : "(none)");
        // A non-empty start value shows that the series is overwritten even when the result is
        // empty.
        std::string series = "stale";
        EXPECT_EQ(NextInvoiceNumber(c.last, &series), c.number);
        EXPECT_EQ(series, c.series);
    }
}

// Splitting keeps the text as it is: "12" is neither padded nor raised. Later slashes belong to
// the series, and null gives two empty parts.
TEST(InvoiceNumberTest, SplitsAtTheFirstSlashOnly)
{
    const NumberCase cases[] = {
        {"0007/2005", "0007", "2005"}, {"12/A/B", "12", "A/B"}, {"0041", "0041", ""},
        {"0041/", "0041", ""},         {"/", "", ""},            {nullptr, "", ""},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.last ? c.last : "(null)");
        std::string number = "x", series = "y";
        SplitInvoiceNumber(c.last, &number, &series);
        EXPECT_EQ(number, c.number);
        EXPECT_EQ(series, c.series);
    }
    // Joining puts back the one slash that splitting removed, so a series with its own slash
    // survives the round trip.
    EXPECT_EQ(JoinInvoiceNumber("0008", "A/B"), "0008/A/B");
}

struct LineCase {
    const char* quantity;
    const char* price;
    const char* rate;
    const char* shownQuantity;
    const char* net;
    const char* gross;
    const char* unitPrice;
};

// Net is quantity times price, and gross adds the rate: 3 x 2.50 = 7.50, plus 22% (1.65) = 9.15.
// Halves round up: 0.005 becomes 0.01, and 10.50 plus 2.415 becomes 12.92. A malformed price
// counts as far as it can be read, so "1.2.3" is 1.2, yet its text is shown unchanged; only an
// empty price is shown as 0.00.
TEST(LineRulesTest, AmountsOfATypedLine)
{
    const LineCase cases[] = {
        {"3", "2.50", "22%", "3", "7.50", "9.15", "2.50"},
        {"3", "2.50", "22", "3", "7.50", "9.15", "2.50"},
        {"2", "10", "zw", "2", "20.00", "20.00", "10"},
        {"", "2.50", "22%", "0", "0.00", "0.00", "2.50"},
        {"4", "", "7%", "4", "0.00", "0.00", "0.00"},
        {"2", "1.2.3", "0", "2", "2.40", "2.40", "1.2.3"},
        {"2", ".", "22%", "2", "0.00", "0.00", "."},
        {"1", "0.005", "0%", "1", "0.01", "0.01", "0.005"},
        // A quantity may have decimals (2.5 kg).
        {"2.5", "4.20", "23%", "2.5", "10.50", "12.92", "4.20"},
        {"0.5", "10", "zw", "0.5", "5.00", "5.00", "10"},
        // Large amounts stay exact to the grosz.
        {"1000", "12345.67", "23%", "1000", "12345670.00", "15185174.10", "12345.67"},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(std::string(c.quantity) + " x " + c.price + " @ " + c.rate);
        const LineTexts line = LineFromFields("Śruba", c.quantity, c.price, c.rate, "25.93", "szt.");
        EXPECT_EQ(line.name, "Śruba");
        EXPECT_EQ(line.quantity, c.shownQuantity);
        EXPECT_EQ(line.net, c.net);
        EXPECT_EQ(line.rate, c.rate) << "the rate is shown as typed";
        EXPECT_EQ(line.gross, c.gross);
        EXPECT_EQ(line.unitPrice, c.unitPrice);
    }
}

// ShownRate adds a percent sign to a number and leaves "zw" alone; null counts as empty text and
// gives a bare "%". StoredRate removes percent signs wherever they stand, so "2%2%" becomes "22".
TEST(LineRulesTest, RatesBetweenListAndStore)
{
    EXPECT_EQ(ShownRate("22"), "22%");
    EXPECT_EQ(ShownRate("zw"), "zw");
    EXPECT_EQ(ShownRate(nullptr), "%");
    EXPECT_EQ(StoredRate("22%"), "22");
    EXPECT_EQ(StoredRate("2%2%"), "22");
    EXPECT_EQ(StoredRate("zw"), "zw");
}

TEST(LineRulesTest, TotalLabel)
{
    EXPECT_EQ(TotalLabel(TotalDue(LineGross("7.50", "22%"))), "Do zapłaty: 9.15 zł");
    // A negative amount due is shown as zero.
    EXPECT_EQ(TotalLabel(TotalDue(-3)), "Do zapłaty: 0.00 zł");
    EXPECT_EQ(TotalLabel(TotalDue(LineGross("100.00", "zw"))), "Do zapłaty: 100.00 zł");
}

} // namespace
