#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "ksef/CountryCodes.h"

namespace {

// The enumerated two-letter values of the simple type `type` in a schema file.
std::vector<std::string> SchemaCodes(const std::string& file, const std::string& type)
{
    std::ifstream in(std::string(KOLVEX_SOURCE_DIR) + "/ksef/schema/" + file);
    std::stringstream text;
    text << in.rdbuf();
    std::string schema = text.str();
    size_t start = schema.find("<xsd:simpleType name=\"" + type + "\">");
    size_t end = schema.find("</xsd:simpleType>", start);
    std::string block = start == std::string::npos ? "" : schema.substr(start, end - start);
    std::vector<std::string> codes;
    std::regex value("enumeration value=\"([A-Z]{2})\"");
    for (std::sregex_iterator it(block.begin(), block.end(), value), last; it != last; ++it)
        codes.push_back((*it)[1]);
    return codes;
}

TEST(CountryCodes, KnowsEveryCodeOfTheSchemaLists)
{
    std::vector<std::string> countries = SchemaCodes("KodyKrajow_v10-0E.xsd", "TKodKraju");
    ASSERT_GT(countries.size(), 200u);
    for (const std::string& code : countries)
        EXPECT_TRUE(CountryCodes::IsCountry(code)) << code;
    std::vector<std::string> eu = SchemaCodes("schemat_FA(3)_v1-0E.xsd", "TKodyKrajowUE");
    ASSERT_GT(eu.size(), 20u);
    for (const std::string& prefix : eu)
        EXPECT_EQ(CountryCodes::EuVatPrefix(prefix), prefix) << prefix;
    for (const char* other : {"ZZ", "EU", "pl", "P", "PLN", ""})
        EXPECT_FALSE(CountryCodes::IsCountry(other)) << other;
    for (const char* outside : {"CH", "NO", "GB", "US", "UA"})
        EXPECT_EQ(CountryCodes::EuVatPrefix(outside), "") << outside;
    EXPECT_EQ(CountryCodes::EuVatPrefix("GR"), "EL");
    EXPECT_EQ(CountryCodes::CountryOfVatPrefix("EL"), "GR");
    EXPECT_EQ(CountryCodes::CountryOfVatPrefix("XI"), "XI");
}

} // namespace
