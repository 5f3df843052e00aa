// Correction invoices (FA(3) KOR) as the export writes them from a data file: each case
// stores an invoice and one or two corrections of it, exports the last, validates it
// against the schema and checks its figures against sums worked out by hand.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "KsefTestSupport.h"
#include "SqlOnFile.h"
#include "ksef/Fa3Export.h"
#include "store/DataFileMaker.h"
#include "store/dbSQL.h"
#include "tests/support/CorrectionCases.h"

namespace {

using CorrectionCases::Case;

// The text of `path`'s element: "P_15", or "Podmiot2K/AdresL1" inside the first Podmiot2K.
std::string Element(const std::string& xml, const std::string& path)
{
    const std::string::size_type slash = path.find('/');
    if (slash == std::string::npos)
        return ElementText(xml, path);
    const std::string outer = ElementText(xml, path.substr(0, slash));
    return outer == "<none>" ? outer : ElementText(outer, path.substr(slash + 1));
}

int Count(const std::string& xml, const std::string& text)
{
    int n = 0;
    for (size_t at = xml.find(text); at != std::string::npos; at = xml.find(text, at + 1))
        n++;
    return n;
}

class CorrectionExport : public ::testing::TestWithParam<Case>
{
protected:
    void SetUp() override
    {
        fDir = MakeTempFolder();
        fData = fDir + "/data.db";
        std::string error;
        ASSERT_TRUE(DataFileMaker::Create(fData, &error)) << error;
    }
    void TearDown() override { std::system(("rm -rf '" + fDir + "'").c_str()); }

    // The FA(3) of document `id` as the export makes it, or the refusal.
    bool Export(int64_t id, std::string* xml, std::string* reason)
    {
        dbSQL db(fData, dbSQL::kReadOnly);
        Fa3Builder::Options options;
        options.createdAt = "2027-01-02T10:00:00Z";
        options.today = "2027-01-02";
        options.zwBasis = "art. 43 ust. 1 pkt 37 ustawy o VAT";
        return Fa3Export(db, options).Build(id, xml, reason);
    }

    std::string fDir, fData;
};

TEST_P(CorrectionExport, StatesTheDifferencesAndValidates)
{
    const Case& c = GetParam();
    ASSERT_EQ(ExecOnFile(fData, CorrectionCases::Sql(c)), "");
    const int64_t id = CorrectionCases::LastId(c);
    std::string xml, reason;
    if (c.refusal) {
        EXPECT_FALSE(Export(id, &xml, &reason));
        EXPECT_NE(reason.find(c.refusal), std::string::npos) << reason;
        return;
    }
    ASSERT_TRUE(Export(id, &xml, &reason)) << reason;
    EXPECT_EQ(ValidateFa3(xml), "") << xml;
    EXPECT_EQ(ElementText(xml, "RodzajFaktury"), "KOR");
    EXPECT_EQ(ElementText(xml, "PrzyczynaKorekty"), "Zwrot towaru");
    EXPECT_EQ(ElementText(xml, "TypKorekty"), "2");
    EXPECT_EQ(ElementText(xml, "NrFaKorygowanej"), "0007/2026");
    EXPECT_EQ(ElementText(xml, "DataWystFaKorygowanej"), "2026-12-01");
    EXPECT_EQ(ElementText(xml, "P_2"), "000" + std::to_string(id - 1) + "/KOR/2027");
    if (c.ksefNumber) {
        EXPECT_EQ(ElementText(xml, "NrKSeF"), "1");
        EXPECT_EQ(ElementText(xml, "NrKSeFFaKorygowanej"), c.ksefNumber);
        EXPECT_EQ(ElementText(xml, "NrKSeFN"), "<none>");
    } else {
        EXPECT_EQ(ElementText(xml, "NrKSeFN"), "1");
        EXPECT_EQ(ElementText(xml, "NrKSeFFaKorygowanej"), "<none>");
    }
    for (const auto& [element, text] : c.expected)
        EXPECT_EQ(Element(xml, element), text) << element;
    EXPECT_EQ(Count(xml, "<StanPrzed>1</StanPrzed>"), c.linesBefore);
    EXPECT_EQ(Count(xml, "<FaWiersz>"), c.linesBefore + c.linesAfter);
}

INSTANTIATE_TEST_SUITE_P(Cases, CorrectionExport, ::testing::ValuesIn(CorrectionCases::All()),
                         [](const ::testing::TestParamInfo<Case>& p) { return p.param.name; });

} // namespace
