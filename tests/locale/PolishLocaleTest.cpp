// The program under a Polish locale, as a Polish user runs it: LC_ALL=pl_PL.UTF-8.
// The locale is compiled into a private folder first, so no system locale is needed.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "PolishLocale.h"
#include "platform/app/BApplication.h"
#include "store/AmountRules.h"

namespace {

bool gHavePolish = false;

TEST(PolishLocale, NumbersKeepTheirPointTextsStayPolish)
{
    if (!gHavePolish)
        GTEST_FAIL() << "could not compile the pl_PL locale with localedef";
    EXPECT_STREQ(std::localeconv()->decimal_point, ".");
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", 1234.5);
    EXPECT_STREQ(text, "1234.50");
    EXPECT_EQ(std::atof("12.50"), 12.5);
    EXPECT_EQ(FormatAmount(ObliczBrutto("100.00", "23")), "123.00");
    // Letters are still the user's: UTF-8 text handling is unchanged.
    EXPECT_NE(std::string(std::setlocale(LC_CTYPE, nullptr)).find("UTF-8"), std::string::npos);
}

} // namespace

int main(int argc, char** argv)
{
    gHavePolish = MakePolishLocale();
    setenv("LC_ALL", "pl_PL.UTF-8", 1);
    if (getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::testing::InitGoogleTest(&argc, argv);
    // Test discovery only lists; it needs no application.
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    BApplication application("application/x-vnd.kolvex-locale-test");
    return RUN_ALL_TESTS();
}
