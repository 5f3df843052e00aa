#include <gtest/gtest.h>

#include "KsefTestSupport.h"
#include "ksef/Fa3Builder.h"

namespace {

KsefSeller Seller()
{
    return {"Sklep \"Żółw\" & Syn <Łódź> 'A'", "ul. Świętokrzyska 5/7", "00-950", "Łódź",
            "779-000-00-08", "Bank Śląski", "12 1020 3040 5060 7080 9010 1112"};
}

KsefInvoice Invoice(std::vector<KsefLine> lines)
{
    KsefInvoice invoice;
    invoice.id = "1";
    invoice.numer = "0007/2026";
    invoice.data_wystawienia = "2026-04-02";
    invoice.data_sprzedazy = "2026-04-01";
    invoice.miejsce_wystawienia = "Gdańsk";
    invoice.forma_platnosci = "1";
    invoice.nabywca_nazwa = "Firma \"Ósemka\" & <Spółka> 'B'";
    invoice.nabywca_adres = "ul. Długa 1";
    invoice.nabywca_kod = "80-001";
    invoice.nabywca_miasto = "Gdańsk";
    invoice.nabywca_nip = "5213012343";
    invoice.termin = "2";
    invoice.dueDate = "2026-04-16";
    invoice.lines = std::move(lines);
    return invoice;
}

Fa3Builder::Options Options(const std::string& zwBasis = "")
{
    return {zwBasis, "2026-12-21T10:00:00Z"};
}

struct SumsCase {
    const char* name;
    std::vector<KsefLine> lines;
    // expected element texts, "<none>" when absent (hand-computed)
    std::vector<std::pair<std::string, std::string>> expected;
};

class Fa3Sums : public ::testing::TestWithParam<SumsCase> {};

TEST_P(Fa3Sums, SumsPerRateAndValidates)
{
    const SumsCase& c = GetParam();
    std::string xml, reason;
    ASSERT_TRUE(Fa3Builder(Seller(), Options("art. 43 ust. 1 pkt 37 ustawy o VAT"))
                    .Build(Invoice(c.lines), &xml, &reason))
        << reason;
    for (const auto& [element, text] : c.expected)
        EXPECT_EQ(ElementText(xml, element), text) << element;
    EXPECT_EQ(ValidateFa3(xml), "");
}

std::vector<KsefLine> ManyLines(int n)
{
    return std::vector<KsefLine>(n, KsefLine{"Śruba M6 & <nakrętka>", "1", "szt.", "1.01", "23", "1.01"});
}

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
        SumsCase{"NoLines", {}, {{"P_13_1", "<none>"}, {"P_15", "0.00"}}}),
    [](const ::testing::TestParamInfo<SumsCase>& p) { return p.param.name; });

TEST(Fa3Builder, WritesHeaderPartiesAndLine)
{
    std::string xml, reason;
    ASSERT_TRUE(Fa3Builder(Seller(), Options())
                    .Build(Invoice({{"Kawa  ziarnista", "3", "kg", "7.50", "23", "2.50"}}), &xml, &reason));
    EXPECT_EQ(xml.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Faktura xmlns=\"http://crd.gov.pl/wzor/2025/06/25/13775/\">", 0), 0u);
    EXPECT_NE(xml.find("<KodFormularza kodSystemowy=\"FA (3)\" wersjaSchemy=\"1-0E\">FA</KodFormularza>"),
              std::string::npos);
    EXPECT_EQ(ElementText(xml, "WariantFormularza"), "3");
    EXPECT_EQ(ElementText(xml, "NIP"), "7790000008"); // seller first, digits only
    EXPECT_EQ(ElementText(xml, "Nazwa"), "Sklep &quot;Żółw&quot; &amp; Syn &lt;Łódź&gt; &apos;A&apos;");
    EXPECT_EQ(ElementText(xml, "AdresL2"), "00-950 Łódź");
    EXPECT_NE(xml.find("<NIP>5213012343</NIP>"), std::string::npos);
    EXPECT_EQ(ElementText(xml, "P_1"), "2026-04-02");
    EXPECT_EQ(ElementText(xml, "P_1M"), "Gdańsk");
    EXPECT_EQ(ElementText(xml, "P_2"), "0007/2026");
    EXPECT_EQ(ElementText(xml, "P_6"), "2026-04-01");
    EXPECT_EQ(ElementText(xml, "P_7"), "Kawa ziarnista"); // token: blanks collapsed
    EXPECT_EQ(ElementText(xml, "P_8A"), "kg");
    EXPECT_EQ(ElementText(xml, "P_8B"), "3");
    EXPECT_EQ(ElementText(xml, "P_9A"), "2.5");
    EXPECT_EQ(ElementText(xml, "P_11"), "7.50");
    EXPECT_EQ(ElementText(xml, "P_12"), "23");
    EXPECT_EQ(ElementText(xml, "Termin"), "2026-04-16");
    EXPECT_EQ(ElementText(xml, "FormaPlatnosci"), "6");
    EXPECT_EQ(ElementText(xml, "NrRB"), "12102030405060708090101112");
    EXPECT_EQ(ElementText(xml, "NazwaBanku"), "Bank Śląski");
    EXPECT_EQ(ValidateFa3(xml), "");
}

TEST(Fa3Builder, ConsumerWithoutNipPayingCash)
{
    KsefInvoice invoice = Invoice({{"Chleb", "2", "szt.", "8.00", "5", "4.00"}});
    invoice.nabywca_nip = "";
    invoice.nabywca_adres = "";
    invoice.forma_platnosci = "0";
    std::string xml, reason;
    ASSERT_TRUE(Fa3Builder(Seller(), Options()).Build(invoice, &xml, &reason)) << reason;
    EXPECT_NE(xml.find("<BrakID>1</BrakID>"), std::string::npos);
    EXPECT_EQ(xml.find("<NIP>5213012343</NIP>"), std::string::npos);
    EXPECT_EQ(ElementText(xml, "FormaPlatnosci"), "1");
    EXPECT_EQ(ElementText(xml, "Termin"), "<none>");
    EXPECT_EQ(ElementText(xml, "NrRB"), "<none>");
    EXPECT_EQ(ValidateFa3(xml), "");
}

struct RefusalCase {
    const char* name;
    void (*spoil)(KsefSeller*, KsefInvoice*, std::string* zwBasis);
    const char* reason;
};

class Fa3Refusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(Fa3Refusal, RefusesWithReason)
{
    KsefSeller seller = Seller();
    KsefInvoice invoice = Invoice({{"Towar", "1", "szt.", "10.00", "23", "10.00"}});
    std::string zwBasis = "art. 43";
    GetParam().spoil(&seller, &invoice, &zwBasis);
    std::string xml = "untouched", reason;
    EXPECT_FALSE(Fa3Builder(seller, Options(zwBasis)).Build(invoice, &xml, &reason));
    EXPECT_EQ(reason, GetParam().reason);
    EXPECT_EQ(xml, "untouched");
}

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
        RefusalCase{"UnknownRate", [](KsefSeller*, KsefInvoice* i, std::string*) { i->lines[0].vat = "12"; },
                    "pozycja 1: stawka VAT nieznana w FA(3): \"12\""},
        RefusalCase{"RateWithPercentSign", [](KsefSeller*, KsefInvoice* i, std::string*) { i->lines[0].vat = "23%"; },
                    "pozycja 1: stawka VAT nieznana w FA(3): \"23%\""},
        RefusalCase{"QuantityNotANumber", [](KsefSeller*, KsefInvoice* i, std::string*) { i->lines[0].ilosc = "dwa"; },
                    "pozycja 1: ilość nie jest liczbą: \"dwa\""},
        RefusalCase{"PriceWithComma", [](KsefSeller*, KsefInvoice* i, std::string*) { i->lines[0].netto = "2,50"; },
                    "pozycja 1: cena netto nie jest liczbą: \"2,50\""},
        RefusalCase{"NetNotANumber", [](KsefSeller*, KsefInvoice* i, std::string*) { i->lines[0].suma_netto = ""; },
                    "pozycja 1: wartość netto nie jest liczbą: \"\""},
        RefusalCase{"MissingNumber", [](KsefSeller*, KsefInvoice* i, std::string*) { i->numer = " "; },
                    "brak numeru faktury"},
        RefusalCase{"MissingIssueDate", [](KsefSeller*, KsefInvoice* i, std::string*) { i->data_wystawienia = ""; },
                    "brak daty wystawienia"},
        RefusalCase{"ImpossibleIssueDate", [](KsefSeller*, KsefInvoice* i, std::string*) { i->data_wystawienia = "2026-02-30"; },
                    "nieprawidłowa data wystawienia: \"2026-02-30\""},
        RefusalCase{"ControlCharacterInName", [](KsefSeller*, KsefInvoice* i, std::string*) { i->lines[0].nazwa = "a\x01" "b"; },
                    "niedozwolone znaki w polu nazwa pozycji"},
        RefusalCase{"InvalidUtf8InBuyer", [](KsefSeller*, KsefInvoice* i, std::string*) { i->nabywca_nazwa = "\xC3("; },
                    "niedozwolone znaki w polu nazwa nabywcy"},
        RefusalCase{"SellerWithoutStreet", [](KsefSeller* s, KsefInvoice*, std::string*) { s->ulica_nr = ""; },
                    "brak adresu sprzedawcy"}),
    [](const ::testing::TestParamInfo<RefusalCase>& p) { return p.param.name; });

} // namespace
