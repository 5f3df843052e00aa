/*
 * Holds CountryCodes to the lists in the schema files, read as plain text from the source tree at
 * run time. SchemaCodes cuts out one type and collects its two-letter values, and the test feeds
 * them to the lookups, so a listed code that the lookup does not know fails by name. Fixed lists
 * then cover refusals and the codes where VAT prefix and country differ.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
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
    // An unknown type or unreadable file ends up as no codes, which the size checks in the test
    // turn into a failure.
    std::string block = start == std::string::npos ? "" : schema.substr(start, end - start);
    std::vector<std::string> codes;
    const std::string marker = "enumeration value=\"";
    for (size_t at = block.find(marker); at != std::string::npos; at = block.find(marker, at + 1)) {
        size_t from = at + marker.size();
        size_t to = block.find('"', from);
        std::string code = block.substr(from, to == std::string::npos ? 0 : to - from);
        // isupper is undefined for a negative char, hence the casts.
        bool twoCapitals = code.size() == 2 && std::isupper((unsigned char)code[0]) &&
                           std::isupper((unsigned char)code[1]);
        if (twoCapitals)
            codes.push_back(code);
    }
    return codes;
}

TEST(CountryCodes, KnowsEveryCodeOfTheSchemaLists)
{
    std::vector<std::string> countries = SchemaCodes("KodyKrajow_v10-0E.xsd", "TKodKraju");
    // A loop over an empty list would pass without checking anything.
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
    // Greece is GR as a country but EL in VAT numbers, so each direction needs its own mapping.
    EXPECT_EQ(CountryCodes::EuVatPrefix("GR"), "EL");
    EXPECT_EQ(CountryCodes::CountryOfVatPrefix("EL"), "GR");
    EXPECT_EQ(CountryCodes::CountryOfVatPrefix("XI"), "XI");
}

} // namespace
