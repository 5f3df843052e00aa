/*
 * Turns printed and XML amounts into whole grosze, so that a page and an FA(3) file can be
 * compared exactly. FileSums finds each field by plain text search and reads it through XmlAmount,
 * which hands the first match to PrintedGrosze. Text that does not parse fails the running test
 * there.
 */
#include "PrintedAmounts.h"

#include <gtest/gtest.h>

#include "ksef/Decimal.h"

int64_t PrintedGrosze(const std::string& text)
{
    // "1 234,56" becomes "1234.56" and gives 123456.
    std::string plain;
    for (char c : text)
        if (c != ' ')
            plain += c == ',' ? '.' : c;
    int64_t grosze = 0;
    EXPECT_TRUE(Decimal::ToGrosze(plain, &grosze)) << "\"" << text << "\"";
    return grosze;
}

int64_t XmlAmount(const std::string& xml, const std::string& name)
{
    const size_t at = xml.find("<" + name + ">");
    if (at == std::string::npos)
        return 0;
    // The 2 covers the angle brackets.
    const size_t start = at + name.size() + 2;
    return PrintedGrosze(xml.substr(start, xml.find('<', start) - start));
}

std::string FieldPair(const std::string& printedRate)
{
    static const std::map<std::string, std::string> kFields = {
        {"23%", "1"}, {"22%", "1"}, {"8%", "2"}, {"7%", "2"}, {"5%", "3"}, {"4%", "4"}, {"3%", "4"},
        {"0%", "6_1"}, {"0% WDT", "6_2"}, {"0% EX", "6_3"}, {"zw", "7"}, {"np", "8"},
    };
    const auto found = kFields.find(printedRate);
    return found == kFields.end() ? "?" + printedRate : found->second;
}

Fa3Sums FileSums(const std::string& xml)
{
    Fa3Sums sums;
    for (const char* pair : {"1", "2", "3", "4", "6_1", "6_2", "6_3", "7", "8", "9"}) {
        const std::string net = std::string("P_13_") + pair;
        if (xml.find("<" + net + ">") == std::string::npos)
            continue;
        sums.net[pair] = XmlAmount(xml, net);
        // Pairs "1" to "4" have a VAT field; "6_1" fails the length check, "7" the first.
        sums.vat[pair] = pair[0] <= '4' && pair[1] == '\0' ? XmlAmount(xml, std::string("P_14_") + pair) : 0;
    }
    sums.total = XmlAmount(xml, "P_15");
    return sums;
}
