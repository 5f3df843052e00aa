#include <gtest/gtest.h>

#include "ksef/BankAccount.h"

namespace {

TEST(BankAccount, CheckDigitsOfPolishNumbers)
{
    const struct {
        const char* digits;
        bool valid;
    } cases[] = {
        {"61109010140000071219812874", true},
        {"11222233334444555566667777", true},
        {"61109010140000071219812875", false}, // last digit mistyped
        {"61109010140000071219818274", false}, // two digits swapped
        {"16109010140000071219812874", false}, // check digits swapped
        {"1234567890", true},                  // no check digits of a known kind
    };
    for (const auto& c : cases)
        EXPECT_EQ(BankAccount::ChecksOut(c.digits), c.valid) << c.digits;
}

// An account as typed, as FA(3) carries it, and whether its check digits hold.
TEST(BankAccount, IbansOfEveryCountryKeepTheirLetters)
{
    const struct {
        const char* typed;
        const char* number;
        bool valid;
    } cases[] = {
        {"DE89 3704 0044 0532 0130 00", "DE89370400440532013000", true},
        {"de89 3704 0044 0532 0130 00", "DE89370400440532013000", true},
        {"GB82 WEST 1234 5698 7654 32", "GB82WEST12345698765432", true},
        {"CH93 0076 2011 6238 5295 7", "CH9300762011623852957", true},
        {"DE89 3704 0044 0532 0130 01", "DE89370400440532013001", false},
        {"GB82 WEST 1234 5698 7654 33", "GB82WEST12345698765433", false},
        // A Polish IBAN is the Polish number, as it always was written.
        {"PL61 1090 1014 0000 0712 1981 2874", "61109010140000071219812874", true},
        {"PL16 1090 1014 0000 0712 1981 2874", "16109010140000071219812874", false},
        {"61-1090-1014-0000-0712-1981-2874", "61109010140000071219812874", true},
        {"DE89", "DE89", false}, // too short for any IBAN
        {"AB-CD", "ABCD", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BankAccount::Fa3Number(c.typed), c.number) << c.typed;
        EXPECT_EQ(BankAccount::ChecksOut(BankAccount::Fa3Number(c.typed)), c.valid) << c.typed;
    }
    EXPECT_TRUE(BankAccount::FitsFa3("1234567890"));
    EXPECT_FALSE(BankAccount::FitsFa3("123456789"));
    EXPECT_FALSE(BankAccount::FitsFa3(std::string(35, '1')));
}

} // namespace
