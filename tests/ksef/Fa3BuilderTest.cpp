/*
 * Checks how Fa3Builder turns an invoice into FA(3) XML: sums per rate, parties, dates, the
 * buyer's identification and the reasons for a refusal. The same invoices also go through Decide,
 * whose Fa3Document feeds the printed page, to show that page and file agree on the figures. Each
 * test takes a fresh seller, invoice and options from the support header, changes what its case is
 * about and then makes the builder. Files that are built must also pass ValidateFa3. The refusal
 * table is used twice, once for the file and once with printing on, where a flag in the row tells
 * whether the page is refused too.
 */
#include <gtest/gtest.h>

#include <map>

#include "KsefTestSupport.h"
#include "ksef/Decimal.h"
#include "ksef/Fa3Builder.h"
#include "ksef/InvoiceFigures.h"

namespace {

// Lines of one invoice and the elements they must give. Elements are looked up by bare name and
// the first one found counts, so a P_12 in a row speaks for the first line.
struct SumsCase {
    const char* name;
    // A line reads: name, quantity, unit, net sum, VAT rate, net unit price. The sum stands before
    // the price, which is easy to swap.
    std::vector<KsefLine> lines;
    // expected element texts, "<none>" when absent (hand-computed)
    std::vector<std::pair<std::string, std::string>> expected;
};

// Carries nothing but the parameter type.
class Fa3Sums : public ::testing::TestWithParam<SumsCase> {};

// Builds the file and checks its elements, then asks for the decision on the same invoice and
// compares its amounts with the file's text.
TEST_P(Fa3Sums, SumsPerRateAndValidates)
{
    const SumsCase& c = GetParam();
    std::string xml, reason;
    // Every case gets a basis for exemption, though few have a zw line. The basis alone must not
    // mark the invoice exempt: the 23 and 22 % case still expects P_19N and no P_19.
    ASSERT_TRUE(Fa3Builder(TestSeller(), TestOptions("art. 43 ust. 1 pkt 37 ustawy o VAT"))
                    .Build(TestInvoice(c.lines), &xml, &reason))
        << reason;
    for (const auto& [element, text] : c.expected)
        EXPECT_EQ(ElementText(xml, element), text) << element;
    EXPECT_EQ(ValidateFa3(xml), "");

    // The decision the page prints from carries the file's figures.
    Fa3Document document;
    // Seller, options and lines must be the same as in the build above, or the comparison below
    // says nothing.
    ASSERT_TRUE(Fa3Builder(TestSeller(), TestOptions("art. 43 ust. 1 pkt 37 ustawy o VAT"))
                    .Decide(TestInvoice(c.lines), &document, &reason))
        << reason;
    // The document holds whole grosze and the file decimal text. FromGrosze makes text of the
    // first, so the comparison is exact and involves no floating point.
    EXPECT_EQ(Decimal::FromGrosze(document.total), ElementText(xml, "P_15"));
    // Two rates can share a field, so the sums are added up per field first. With 10.10 at 23 %
    // and 10.10 at 22 %, P_13_1 gets 20.20 and P_14_1 gets 2.32 + 2.22 = 4.54; either rate alone
    // would not match the file.
    std::map<std::string, int64_t> fields;
    for (const Fa3RateSum& sum : document.sums) {
        EXPECT_EQ(sum.net + sum.vat, sum.gross) << sum.rate;
        fields[sum.netField] += sum.net;
        // Some rates have no VAT field. Without this test their sums would be filed under an empty
        // name and then looked up as an element.
        if (!sum.vatField.empty())
            fields[sum.vatField] += sum.vat;
    }
    for (const auto& [field, grosze] : fields)
        EXPECT_EQ(Decimal::FromGrosze(grosze), ElementText(xml, field)) << field;
    // Also keeps the loop below from passing on a document that has lost its lines.
    ASSERT_EQ(document.lines.size(), c.lines.size());
    // Each line must add up by itself. Nothing here asks the VAT of the lines to add up to the VAT
    // of the rate, which is rounded once for all of them.
    for (const Fa3Line& line : document.lines)
        EXPECT_EQ(line.net + line.vat, line.gross) << line.number;
    // The same digits the file writes as its first NIP.
    EXPECT_EQ(document.seller.id, "7790000008");
}

// Makes n equal lines that tell rounding per rate from rounding per line. For 200 lines the net is
// 202.00 and 23 % of it is 46.46; a line alone gives 0.2323, and 200 times 0.23 would be 46.00.
// The name has characters that need escaping. n must not be negative, as it becomes the size of
// the vector.
std::vector<KsefLine> ManyLines(int n)
{
    return std::vector<KsefLine>(n, KsefLine{"Śruba M6 & <nakrętka>", "1", "szt.", "1.01", "23", "1.01"});
}

// The VAT is worked out per rate and rounded to the grosz, a half upwards: 0.50 at 23 % is 0.115,
// so 0.12, while 12.34 at 7 % is 0.8638, so 0.86. In AllRates 99.99 at 8 % gives 8.00 and 10.01 at
// 5 % gives 0.50. In the largest case the net is 5 × 10^17 grosze, and 23 times that is 1.15 ×
// 10^19, beyond the 9.22 × 10^18 a signed 64-bit number holds.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, Fa3Sums,
    ::testing::Values(
        SumsCase{"AllRates",
                 {{"Towar", "2", "szt.", "200.00", "23", "100.00"},
                  {"Książka", "3", "szt.", "99.99", "8", "33.33"},
                  {"Gazeta", "1", "szt.", "10.01", "5", "10.01"},
                  {"Eksport", "1", "kpl.", "50.00", "0", "50.00"},
                  {"Usługa medyczna", "1", "usł.", "20.00", "zw", "20.00"}},
                 {{"P_13_1", "200.00"}, {"P_14_1", "46.00"}, {"P_13_2", "99.99"},
                  {"P_14_2", "8.00"}, {"P_13_3", "10.01"}, {"P_14_3", "0.50"},
                  {"P_13_6_1", "50.00"}, {"P_13_7", "20.00"}, {"P_15", "434.50"},
                  {"P_19", "1"}, {"P_19N", "<none>"}}},
        SumsCase{"TwentyThreeAndTwentyTwoShareOneField",
                 {{"A", "1", "szt.", "10.10", "23", "10.10"}, {"B", "1", "szt.", "10.10", "22", "10.10"}},
                 {{"P_13_1", "20.20"}, {"P_14_1", "4.54"}, {"P_13_2", "<none>"}, {"P_15", "24.74"},
                  {"P_19N", "1"}, {"P_19", "<none>"}}},
        SumsCase{"HalfGroszRoundsUp",
                 {{"A", "1", "szt.", "0.50", "23", "0.50"}},
                 {{"P_13_1", "0.50"}, {"P_14_1", "0.12"}, {"P_15", "0.62"}}},
        SumsCase{"SevenPercentIntoSecondField",
                 {{"A", "4", "kg", "12.34", "7", "3.085"}},
                 {{"P_13_2", "12.34"}, {"P_14_2", "0.86"}, {"P_15", "13.20"}, {"P_9A", "3.085"}}},
        SumsCase{"OverTenThousand",
                 {{"Maszyna", "1", "szt.", "12345.67", "23", "12345.67"}},
                 {{"P_13_1", "12345.67"}, {"P_14_1", "2839.50"}, {"P_15", "15185.17"}}},
        SumsCase{"TwoHundredLinesRoundOncePerRate", ManyLines(200),
                 {{"P_13_1", "202.00"}, {"P_14_1", "46.46"}, {"P_15", "248.46"}}},
        SumsCase{"FourAndThreePercentIntoFourthField",
                 {{"Kurs", "1", "usł.", "100.00", "4", "100.00"}, {"B", "1", "szt.", "10.00", "3", "10.00"}},
                 {{"P_13_4", "110.00"}, {"P_14_4", "4.30"}, {"P_12", "4"}, {"P_15", "114.30"}}},
        // Net times rate no longer fits 64 bits here; the sums still do.
        SumsCase{"AboveFourQuadrillionDoesNotWrap",
                 {{"Statek", "100", "szt.", "5000000000000000.00", "23", "50000000000000"}},
                 {{"P_13_1", "5000000000000000.00"}, {"P_14_1", "1150000000000000.00"},
                  {"P_15", "6150000000000000.00"}}},
        SumsCase{"NoLines", {}, {{"P_13_1", "<none>"}, {"P_15", "0.00"}}}),
    [](const ::testing::TestParamInfo<SumsCase>& p) { return p.param.name; });

// Walks through one whole file from the XML declaration to the bank account. It pins the literal
// start and the form code, so a change of schema has to be made here too.
TEST(Fa3Builder, WritesHeaderPartiesAndLine)
{
    std::string xml, reason;
    ASSERT_TRUE(Fa3Builder(TestSeller(), TestOptions())
                    .Build(TestInvoice({{"Kawa  ziarnista", "3", "kg", "7.50", "23", "2.50"}}), &xml, &reason));
    // rfind with position 0 looks at the very start and nowhere else, which makes this a test for
    // "begins with". A blank or a byte order mark in front would fail it.
    EXPECT_EQ(xml.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Faktura xmlns=\"http://crd.gov.pl/wzor/2025/06/25/13775/\">", 0), 0u);
    EXPECT_NE(xml.find("<KodFormularza kodSystemowy=\"FA (3)\" wersjaSchemy=\"1-0E\">FA</KodFormularza>"),
              std::string::npos);
    EXPECT_EQ(ElementText(xml, "WariantFormularza"), "3");
    EXPECT_EQ(ElementText(xml, "NIP"), "7790000008"); // seller first, digits only
    // ElementText gives the text as it stands in the file, so the entities show that all five
    // special characters were escaped.
    EXPECT_EQ(ElementText(xml, "Nazwa"), "Sklep &quot;Żółw&quot; &amp; Syn &lt;Łódź&gt; &apos;A&apos;");
    EXPECT_EQ(ElementText(xml, "AdresL2"), "00-950 Łódź");
    // The buyer's NIP is searched for as a whole element, because a lookup by name stops at the
    // seller's.
    EXPECT_NE(xml.find("<NIP>5213012343</NIP>"), std::string::npos);
    EXPECT_EQ(ElementText(xml, "P_1"), "2026-04-02");
    EXPECT_EQ(ElementText(xml, "P_1M"), "Gdańsk");
    EXPECT_EQ(ElementText(xml, "P_2"), "0007/2026");
    // Present because the sale was a day before the issue date in P_1.
    EXPECT_EQ(ElementText(xml, "P_6"), "2026-04-01");
    EXPECT_EQ(ElementText(xml, "P_7"), "Kawa ziarnista"); // token: blanks collapsed
    EXPECT_EQ(ElementText(xml, "P_8A"), "kg");
    EXPECT_EQ(ElementText(xml, "P_8B"), "3");
    // The unit price loses its trailing zero (2.50 becomes 2.5), while the net sum below keeps two
    // decimals.
    EXPECT_EQ(ElementText(xml, "P_9A"), "2.5");
    EXPECT_EQ(ElementText(xml, "P_11"), "7.50");
    EXPECT_EQ(ElementText(xml, "P_12"), "23");
    EXPECT_EQ(ElementText(xml, "Termin"), "2026-04-16");
    EXPECT_EQ(ElementText(xml, "FormaPlatnosci"), "6");
    EXPECT_EQ(ElementText(xml, "NrRB"), "44102030405060708090101112");
    EXPECT_EQ(ElementText(xml, "NazwaBanku"), "Bank Śląski");
    EXPECT_EQ(ValidateFa3(xml), "");
}

// A buyer with neither number nor address, who pays cash. The file must still be valid, with what
// does not apply left out.
TEST(Fa3Builder, ConsumerWithoutNipPayingCash)
{
    KsefInvoice invoice = TestInvoice({{"Chleb", "2", "szt.", "8.00", "5", "4.00"}});
    invoice.nabywca_nip = "";
    invoice.nabywca_adres = "";
    // The stored payment code is not the one in the file: "0" here has to come out as "1" in
    // FormaPlatnosci.
    invoice.forma_platnosci = "0";
    std::string xml, reason;
    ASSERT_TRUE(Fa3Builder(TestSeller(), TestOptions()).Build(invoice, &xml, &reason)) << reason;
    EXPECT_NE(xml.find("<BrakID>1</BrakID>"), std::string::npos);
    // The seller's NIP is still in the file, so the test names the buyer's digits instead of
    // asking for no NIP at all.
    EXPECT_EQ(xml.find("<NIP>5213012343</NIP>"), std::string::npos);
    EXPECT_EQ(ElementText(xml, "FormaPlatnosci"), "1");
    // The same invoice and seller give a due date and an account number in the test above; the
    // cash payment must drop both.
    EXPECT_EQ(ElementText(xml, "Termin"), "<none>");
    EXPECT_EQ(ElementText(xml, "NrRB"), "<none>");
    EXPECT_EQ(ValidateFa3(xml), "");
}

TEST(Fa3Builder, SaleDateOnlyWhereItDiffersFromIssueDate)
{
    KsefInvoice invoice = TestInvoice({{"Chleb", "2", "szt.", "8.00", "5", "4.00"}});
    // With both dates equal P_6 has to disappear, while the rest of the file stays valid.
    invoice.data_sprzedazy = invoice.data_wystawienia;
    std::string xml, reason;
    ASSERT_TRUE(Fa3Builder(TestSeller(), TestOptions()).Build(invoice, &xml, &reason)) << reason;
    EXPECT_EQ(ElementText(xml, "P_6"), "<none>");
    EXPECT_EQ(ValidateFa3(xml), "");
}

TEST(Fa3Builder, TownWithoutStreetKeepsTheAddress)
{
    KsefSeller seller = TestSeller();
    // A blank counts as no street. The postcode and town then have to move up to AdresL1, where
    // they would otherwise be in AdresL2.
    seller.ulica_nr = " ";
    KsefInvoice invoice = TestInvoice({{"Chleb", "2", "szt.", "8.00", "5", "4.00"}});
    invoice.nabywca_adres = "";
    invoice.nabywca_kod = "05-200";
    invoice.nabywca_miasto = "Wólka";
    std::string xml, reason;
    ASSERT_TRUE(Fa3Builder(seller, TestOptions()).Build(invoice, &xml, &reason)) << reason;
    // Without the indentation neighbouring elements touch, so one search can cover the whole
    // address.
    std::string flat = WithoutIndent(xml);
    // The closing tag right after AdresL1 proves that no AdresL2 is left, empty or repeated.
    EXPECT_NE(flat.find("<Adres><KodKraju>PL</KodKraju><AdresL1>00-950 Łódź</AdresL1></Adres>"),
              std::string::npos) << flat;
    EXPECT_NE(flat.find("<Adres><KodKraju>PL</KodKraju><AdresL1>05-200 Wólka</AdresL1></Adres>"),
              std::string::npos) << flat;
    EXPECT_EQ(ValidateFa3(xml), "");
}

// "Today" is the user's local date, which may already be a day after the UTC date.
TEST(Fa3Builder, IssueDateUpToTheLocalToday)
{
    // The two options disagree by a day on purpose: createdAt is still the 21st in UTC, today is
    // the 22nd. Comparing the issue date with createdAt would refuse the first invoice below.
    Fa3Builder::Options options = TestOptions();
    options.createdAt = "2026-12-21T23:30:00Z";
    options.today = "2026-12-22";
    KsefInvoice invoice = TestInvoice({{"Chleb", "2", "szt.", "8.00", "5", "4.00"}});
    invoice.data_wystawienia = "2026-12-22";
    std::string xml, reason;
    EXPECT_TRUE(Fa3Builder(TestSeller(), options).Build(invoice, &xml, &reason)) << reason;
    // One day later is refused. The limit is inclusive: today itself passes and tomorrow does not,
    // and the message quotes both dates.
    invoice.data_wystawienia = "2026-12-23";
    EXPECT_FALSE(Fa3Builder(TestSeller(), options).Build(invoice, &xml, &reason));
    EXPECT_EQ(reason, "data wystawienia 2026-12-23 jest późniejsza niż dzisiejsza (2026-12-22)");
}

// How the stored NIP text becomes the buyer's identification and country, and what a
// 0 % line is for that buyer.
struct BuyerCase {
    const char* name;
    const char* nip;
    // kByBuyer lets the builder choose the kind of 0 % from the buyer; a named kind overrides that
    // choice.
    Fa3Builder::ZeroRate zeroRate;
    // Written as markup without blanks, in the order the file must have.
    const char* identification; // inside DaneIdentyfikacyjne, before Nazwa
    const char* country;        // Adres/KodKraju
    const char* p12;
    // The element that must hold the 1000.00 of the 0 % line.
    const char* zeroField;
};

// Carries nothing but the parameter type.
class Fa3Buyer : public ::testing::TestWithParam<BuyerCase> {};

// Sells one machine at 0 % and changes the stored number from row to row. From it must follow the
// identification, the country in the address and the kind of 0 %.
TEST_P(Fa3Buyer, IdentifiesBuyerAndZeroRate)
{
    const BuyerCase& c = GetParam();
    KsefInvoice invoice = TestInvoice({{"Maszyna", "1", "szt.", "1000.00", "0", "1000.00"}});
    // Nothing else about the buyer is set, so the different countries the rows expect can only
    // come from the number's prefix.
    invoice.nabywca_nip = c.nip;
    Fa3Builder::Options options = TestOptions();
    options.zeroRate = c.zeroRate;
    std::string xml, reason;
    ASSERT_TRUE(Fa3Builder(TestSeller(), options).Build(invoice, &xml, &reason)) << reason;
    // Podmiot2 is cut out first so that the searches below cannot hit the seller's elements.
    std::string buyer = WithoutIndent(ElementText(xml, "Podmiot2"));
    // The expected text runs on to <Nazwa>, so an extra identification element behind the right
    // one fails too.
    EXPECT_EQ(buyer.rfind(std::string("<DaneIdentyfikacyjne>") + c.identification + "<Nazwa>", 0), 0u)
        << buyer;
    EXPECT_NE(buyer.find(std::string("<Adres><KodKraju>") + c.country + "</KodKraju>"),
              std::string::npos) << buyer;
    EXPECT_EQ(ElementText(xml, "P_12"), c.p12);
    EXPECT_EQ(ElementText(xml, c.zeroField), "1000.00");
    EXPECT_EQ(ValidateFa3(xml), "");
}

using Z = Fa3Builder::ZeroRate;

// Prefixes are read in any case and with blanks ("atu 12345678" gives AT and U12345678). XY is no
// known country, so the text is not used as a number and the buyer counts as a Polish one without
// a number. The last two rows show that a forced kind changes the rate and its field, but not the
// identification or the country.
INSTANTIATE_TEST_SUITE_P(
    Numbers, Fa3Buyer,
    ::testing::Values(
        BuyerCase{"PolishNipWithPrefix", "PL 521-301-23-43", Z::kByBuyer, "<NIP>5213012343</NIP>", "PL",
                  "0 KR", "P_13_6_1"},
        // Ten digits after the prefix, and a valid Polish checksum: still a Czech number.
        BuyerCase{"CzechVatNumberIsNoNip", "CZ7770000005", Z::kByBuyer,
                  "<KodUE>CZ</KodUE><NrVatUE>7770000005</NrVatUE>", "CZ", "0 WDT", "P_13_6_2"},
        BuyerCase{"AustrianVatNumberKeepsItsLetter", "atu 12345678", Z::kByBuyer,
                  "<KodUE>AT</KodUE><NrVatUE>U12345678</NrVatUE>", "AT", "0 WDT", "P_13_6_2"},
        BuyerCase{"GreekPrefixAndCountryDiffer", "EL123456789", Z::kByBuyer,
                  "<KodUE>EL</KodUE><NrVatUE>123456789</NrVatUE>", "GR", "0 WDT", "P_13_6_2"},
        BuyerCase{"OutsideTheEu", "CHE-123.456.789 MWST", Z::kByBuyer,
                  "<KodKraju>CH</KodKraju><NrID>CHE-123.456.789 MWST</NrID>", "CH", "0 EX", "P_13_6_3"},
        BuyerCase{"NoNumber", "", Z::kByBuyer, "<BrakID>1</BrakID>", "PL", "0 KR", "P_13_6_1"},
        BuyerCase{"NoCountryToTell", "XY-123", Z::kByBuyer, "<BrakID>1</BrakID>", "PL", "0 KR", "P_13_6_1"},
        BuyerCase{"ExportForcedForPolishBuyer", "5213012343", Z::kEX, "<NIP>5213012343</NIP>", "PL",
                  "0 EX", "P_13_6_3"},
        BuyerCase{"DomesticForcedForEuBuyer", "DE123456789", Z::kKR,
                  "<KodUE>DE</KodUE><NrVatUE>123456789</NrVatUE>", "DE", "0 KR", "P_13_6_1"}),
    [](const ::testing::TestParamInfo<BuyerCase>& p) { return p.param.name; });

// One way to spoil a good invoice and the exact message it must give. spoil has a third argument
// because the basis for exemption belongs to the options, not to the seller or the invoice.
// noFigures stands last with a default, so that just the rows that need it mention it.
struct RefusalCase {
    const char* name;
    void (*spoil)(KsefSeller*, KsefInvoice*, std::string* zwBasis);
    const char* reason;
    bool noFigures = false; // the printed page is refused too: there is nothing to print
};

// Two tests use this fixture, so each row below runs both for the file and for the page.
class Fa3Refusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(Fa3Refusal, RefusesWithReason)
{
    KsefSeller seller = TestSeller();
    KsefInvoice invoice = TestInvoice({{"Towar", "1", "szt.", "10.00", "23", "10.00"}});
    // Filled in beforehand, so that a row is refused for its own fault. The rows about the basis
    // overwrite it.
    std::string zwBasis = "art. 43";
    // Has to come before the builder is made: seller and basis both go into its constructor.
    GetParam().spoil(&seller, &invoice, &zwBasis);
    // Marker text, to show that a refused build does not touch the output.
    std::string xml = "untouched", reason;
    EXPECT_FALSE(Fa3Builder(seller, TestOptions(zwBasis)).Build(invoice, &xml, &reason));
    EXPECT_EQ(reason, GetParam().reason);
    EXPECT_EQ(xml, "untouched");
}

// The printed page takes the same decision; what stops only the file leaves a paper
// invoice with the figures the file would have.
TEST_P(Fa3Refusal, PrintingRefusesOnlyWhatLeavesNoFigures)
{
    KsefSeller seller = TestSeller();
    KsefInvoice invoice = TestInvoice({{"Towar", "1", "szt.", "10.00", "23", "10.00"}});
    std::string zwBasis = "art. 43";
    GetParam().spoil(&seller, &invoice, &zwBasis);
    Fa3Builder::Options options = TestOptions(zwBasis);
    // The one difference from the test above. With it, faults in texts no longer stop the
    // decision; a rate or an amount that cannot be reckoned with still does.
    options.printing = true;
    Fa3Document document;
    std::string reason;
    const bool decided = Fa3Builder(seller, options).Decide(invoice, &document, &reason);
    EXPECT_EQ(decided, !GetParam().noFigures) << reason;
    // Where the page is refused as well, the reason must be the file's own, and there are no
    // figures left to compare.
    if (!decided) {
        EXPECT_EQ(reason, GetParam().reason);
        return;
    }
    InvoiceFigures figures;
    // The figures are worked out a second time, directly from the invoice, to check the document
    // against them. No row has a 0 % line, so the kind of 0 % given here does not affect the
    // result.
    ASSERT_TRUE(figures.Compute(invoice, ZeroRateKind::kKR, &reason)) << reason;
    EXPECT_EQ(document.total, static_cast<int64_t>(figures.Total()));
    // An ASSERT, because the loop indexes both lists with the same i.
    ASSERT_EQ(document.lines.size(), invoice.lines.size());
    for (size_t i = 0; i < document.lines.size(); i++)
        EXPECT_EQ(document.lines[i].net, figures.Lines()[i].net) << i;
}

// What the file refuses, the page shows as it was typed.
TEST(Fa3Builder, PrintingShowsRefusedTextsAsStored)
{
    // A local table in place of a parametrised suite. shown picks out of the document the one text
    // the fault is about. It returns "?" where the identification is of the wrong kind, so such a
    // row fails visibly.
    struct Case {
        const char* name;
        void (*spoil)(KsefSeller*, KsefInvoice*);
        std::string (*shown)(const Fa3Document&);
        const char* expected;
    };
    // Expected texts repeat the input untouched: wrong check digits, a quantity in words, an empty
    // price. The zw row expects the exemption note with nothing behind it, and the np II row
    // expects the reverse charge note even though the file refuses that rate for this buyer.
    const Case cases[] = {
        {"seller NIP", [](KsefSeller* s, KsefInvoice*) { s->nip = "779-000-00-09"; },
         [](const Fa3Document& d) { return d.seller.id; }, "779-000-00-09"},
        {"buyer NIP", [](KsefSeller*, KsefInvoice* i) { i->nabywca_nip = "676-000-00-00"; },
         [](const Fa3Document& d) { return d.buyer.idKind == Fa3Party::IdKind::kNip ? d.buyer.id : "?"; },
         "676-000-00-00"},
        {"account", [](KsefSeller* s, KsefInvoice*) { s->nr_konta = "12 1020 3040 5060 7080 9010 1112"; },
         [](const Fa3Document& d) { return d.payment.account; }, "12 1020 3040 5060 7080 9010 1112"},
        {"future issue date", [](KsefSeller*, KsefInvoice* i) { i->data_wystawienia = "2027-03-01"; },
         [](const Fa3Document& d) { return d.issued; }, "2027-03-01"},
        {"quantity", [](KsefSeller*, KsefInvoice* i) { i->lines[0].ilosc = "dwa"; },
         [](const Fa3Document& d) { return d.lines[0].quantity; }, "dwa"},
        {"unit price", [](KsefSeller*, KsefInvoice* i) { i->lines[0].netto = ""; },
         [](const Fa3Document& d) { return d.lines[0].unitNet; }, ""},
        {"zw without basis", [](KsefSeller*, KsefInvoice* i) { i->lines[0].vat = "zw"; },
         [](const Fa3Document& d) { return std::string(d.notes.exempt ? "zw: " : "") + d.notes.exemptionBasis; },
         "zw: "},
        {"line name", [](KsefSeller*, KsefInvoice* i) { i->lines[0].nazwa = std::string(600, 'x'); },
         [](const Fa3Document& d) { return std::to_string(d.lines[0].name.size()); }, "600"},
        {"EU buyer's number",
         [](KsefSeller*, KsefInvoice* i) {
             // The slash keeps this from being an EU VAT number. The page then shows it as an
             // other number, with the DE prefix and the blank still in place.
             i->buyerCountry = "DE";
             i->nabywca_nip = "DE 1234/5678";
         },
         [](const Fa3Document& d) {
             return d.buyer.idKind == Fa3Party::IdKind::kOther ? d.buyer.country + ": " + d.buyer.id : "?";
         },
         "DE: DE 1234/5678"},
        {"np II for a Polish firm", [](KsefSeller*, KsefInvoice* i) { i->lines[0].vat = "np II"; },
         [](const Fa3Document& d) { return d.lines[0].rate + (d.notes.reverseCharge ? ", P_18" : ""); },
         "np II, P_18"},
        {"gross unit price",
         [](KsefSeller*, KsefInvoice* i) {
             // Unit price and sum are treated differently: the price is printed as typed, comma
             // included, while the sum is read as a number (1230 grosze) and written back as
             // 12.30.
             i->grossPrices = true;
             i->lines[0].brutto = "12,30";
             i->lines[0].suma_brutto = "12.30";
         },
         [](const Fa3Document& d) { return d.lines[0].unitGross + " " + Decimal::FromGrosze(d.lines[0].gross); },
         "12,30 12.30"},
    };
    for (const Case& c : cases) {
        // Made anew for each case, so that one fault does not carry over to the next.
        KsefSeller seller = TestSeller();
        KsefInvoice invoice = TestInvoice({{"Towar", "1", "szt.", "10.00", "23", "10.00"}});
        c.spoil(&seller, &invoice);
        Fa3Builder::Options options = TestOptions();
        options.printing = true;
        Fa3Document document;
        std::string reason;
        // A failure here ends the whole test and skips the cases after it, which is why the
        // message carries the case's name.
        ASSERT_TRUE(Fa3Builder(seller, options).Decide(invoice, &document, &reason)) << c.name << ": " << reason;
        EXPECT_EQ(c.shown(document), c.expected) << c.name;
    }
}

// Rows marked true have no usable rate or amount, so the page fails as well. A bad quantity or
// unit price is not marked, since the figures come from the net sum and the rate. NegativeTotal is
// refused for the file alone: -10.00 and -2.30 VAT make -12.30. A NIP of ten zeros fulfils the
// checksum, so that test by itself would let it through.
INSTANTIATE_TEST_SUITE_P(
    Cases, Fa3Refusal,
    ::testing::Values(
        RefusalCase{"BadSellerNipChecksum", [](KsefSeller* s, KsefInvoice*, std::string*) { s->nip = "779-000-00-09"; },
                    "nieprawidłowy NIP sprzedawcy: \"779-000-00-09\""},
        RefusalCase{"EmptySellerNip", [](KsefSeller* s, KsefInvoice*, std::string*) { s->nip = ""; },
                    "nieprawidłowy NIP sprzedawcy: \"\""},
        RefusalCase{"BadBuyerNip", [](KsefSeller*, KsefInvoice* i, std::string*) { i->nabywca_nip = "123"; },
                    "nieprawidłowy NIP nabywcy: \"123\""},
        RefusalCase{"ExemptWithoutBasis",
                    [](KsefSeller*, KsefInvoice* i, std::string* zw) { i->lines[0].vat = "zw"; *zw = "  "; },
                    "pozycja ze stawką zw wymaga podstawy zwolnienia (--zw-basis)"},
        // P_19A takes at most 256 characters.
        RefusalCase{"ExemptBasisTooLong",
                    [](KsefSeller*, KsefInvoice* i, std::string* zw) {
                        // The line has to be zw for the invoice to need a basis. 257 letters is
                        // one over the limit.
                        i->lines[0].vat = "zw";
                        *zw = std::string(257, 'a');
                    },
                    "pole podstawa zwolnienia dłuższe niż 256 znaków"},
        RefusalCase{"UnknownRate", [](KsefSeller*, KsefInvoice* i, std::string*) { i->lines[0].vat = "12"; },
                    "pozycja 1: stawka VAT nieznana w FA(3): \"12\"", true},
        RefusalCase{"RateWithPercentSign", [](KsefSeller*, KsefInvoice* i, std::string*) { i->lines[0].vat = "23%"; },
                    "pozycja 1: stawka VAT nieznana w FA(3): \"23%\"", true},
        RefusalCase{"QuantityNotANumber", [](KsefSeller*, KsefInvoice* i, std::string*) { i->lines[0].ilosc = "dwa"; },
                    "pozycja 1: ilość nie jest liczbą: \"dwa\""},
        RefusalCase{"PriceWithComma", [](KsefSeller*, KsefInvoice* i, std::string*) { i->lines[0].netto = "2,50"; },
                    "pozycja 1: cena netto nie jest liczbą: \"2,50\""},
        RefusalCase{"NetNotANumber", [](KsefSeller*, KsefInvoice* i, std::string*) { i->lines[0].suma_netto = ""; },
                    "pozycja 1: wartość netto nie jest liczbą: \"\"", true},
        RefusalCase{"MissingNumber", [](KsefSeller*, KsefInvoice* i, std::string*) { i->numer = " "; },
                    "brak numeru faktury"},
        RefusalCase{"MissingIssueDate", [](KsefSeller*, KsefInvoice* i, std::string*) { i->data_wystawienia = ""; },
                    "brak daty wystawienia"},
        RefusalCase{"ImpossibleIssueDate", [](KsefSeller*, KsefInvoice* i, std::string*) { i->data_wystawienia = "2026-02-30"; },
                    "nieprawidłowa data wystawienia: \"2026-02-30\""},
        RefusalCase{"ControlCharacterInName", [](KsefSeller*, KsefInvoice* i, std::string*) { i->lines[0].nazwa = "a\x01" "b"; },
                    "niedozwolony znak U+0001 w polu nazwa pozycji"},
        RefusalCase{"InvalidUtf8InBuyer", [](KsefSeller*, KsefInvoice* i, std::string*) { i->nabywca_nazwa = "\xC3("; },
                    "niedozwolone znaki w polu nazwa nabywcy"},
        RefusalCase{"SellerWithoutAddress",
                    [](KsefSeller* s, KsefInvoice*, std::string*) { s->ulica_nr = s->kod = s->miasto = ""; },
                    "brak adresu sprzedawcy"},
        RefusalCase{"BuyerWithoutName", [](KsefSeller*, KsefInvoice* i, std::string*) { i->nabywca_nazwa = " "; },
                    "brak nazwy nabywcy"},
        RefusalCase{"IssueDateAfterToday", [](KsefSeller*, KsefInvoice* i, std::string*) { i->data_wystawienia = "2026-12-22"; },
                    "data wystawienia 2026-12-22 jest późniejsza niż dzisiejsza (2026-12-21)"},
        RefusalCase{"NegativeTotal", [](KsefSeller*, KsefInvoice* i, std::string*) { i->lines[0].suma_netto = "-10.00"; },
                    "ujemna kwota należności ogółem: -12.30 (zmniejszenie wartości sprzedaży zapisuje się fakturą korygującą)"},
        RefusalCase{"PolishPrefixBadNip", [](KsefSeller*, KsefInvoice* i, std::string*) { i->nabywca_nip = "PL5213012344"; },
                    "nieprawidłowy NIP nabywcy: \"PL5213012344\""},
        RefusalCase{"NipWithoutTaxOffice", [](KsefSeller*, KsefInvoice* i, std::string*) { i->nabywca_nip = "0000000000"; },
                    "nieprawidłowy NIP nabywcy: \"0000000000\""},
        RefusalCase{"EuNumberTooLong", [](KsefSeller*, KsefInvoice* i, std::string*) { i->nabywca_nip = "DE1234567890123"; },
                    "nieprawidłowy numer VAT UE nabywcy: \"DE1234567890123\""},
        RefusalCase{"AccountCheckDigits",
                    [](KsefSeller* s, KsefInvoice*, std::string*) { s->nr_konta = "12 1020 3040 5060 7080 9010 1112"; },
                    "numer rachunku sprzedawcy ma błędne cyfry kontrolne: \"12 1020 3040 5060 7080 9010 1112\""},
        RefusalCase{"LineNetTooLong",
                    [](KsefSeller*, KsefInvoice* i, std::string*) { i->lines[0].suma_netto = "12345678901234567.00"; },
                    "pozycja 1: wartość netto przekracza 16 cyfr przed przecinkiem: \"12345678901234567.00\"", true},
        RefusalCase{"QuantityTooLong",
                    [](KsefSeller*, KsefInvoice* i, std::string*) { i->lines[0].ilosc = "12345678901234567"; },
                    "pozycja 1: ilość przekracza 16 cyfr przed przecinkiem: \"12345678901234567\""},
        RefusalCase{"RateSumTooLong",
                    [](KsefSeller*, KsefInvoice* i, std::string*) {
                        // Each line has 16 digits and passes alone, but together they make 18 000
                        // 000 000 000 000, which has 17. The shared field and the total would be
                        // too long as well, so the message also pins the order: the rate's sum is
                        // checked before them.
                        i->lines = {{"A", "1", "szt.", "9000000000000000.00", "8", "1"}, {"B", "1", "szt.", "9000000000000000.00", "8", "1"}};
                    },
                    "suma netto w stawce 8% przekracza 16 cyfr przed przecinkiem", true},
        RefusalCase{"FieldSumTooLong",
                    [](KsefSeller*, KsefInvoice* i, std::string*) {
                        // The same limit one step later. 8 % and 7 % each hold 6 000 000 000 000
                        // 000 and fit, but both go to P_13_2, where 12 000 000 000 000 000 has 17
                        // digits. In the last row the net fits everywhere, and the VAT alone lifts
                        // the total over the limit: 9 × 10^15 × 1.23 is 1.107 × 10^16.
                        i->lines = {{"A", "1", "szt.", "6000000000000000.00", "8", "1"}, {"B", "1", "szt.", "6000000000000000.00", "7", "1"}};
                    },
                    "kwota P_13_2 przekracza 16 cyfr przed przecinkiem", true},
        RefusalCase{"TotalTooLong",
                    [](KsefSeller*, KsefInvoice* i, std::string*) { i->lines[0].suma_netto = "9000000000000000.00"; },
                    "kwota należności ogółem (P_15) przekracza 16 cyfr przed przecinkiem", true}),
    [](const ::testing::TestParamInfo<RefusalCase>& p) { return p.param.name; });

} // namespace
