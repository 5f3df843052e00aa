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

} // namespace
