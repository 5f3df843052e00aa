// The sales a small firm makes, each as a VAT expert would check its FA(3): the buyer's
// country and identification, the rates that are no percentage, the notes the law asks
// for, gross prices and the seller's account. Every expected value is worked out by hand.
#include <gtest/gtest.h>

#include "KsefTestSupport.h"
#include "ksef/Fa3Builder.h"

namespace {

// What one element of the built file must hold. The section may be "" but not null, because the
// test reads its first character. The text is compared exactly: "8.4" would not match "8.40".
struct Expect {
    const char* section; // "" the whole file, else a path of elements ("Podmiot2/Adres")
    const char* element;
    const char* text;    // "<none>" when the element must be absent
};

// One sale and the elements it must give. make is a plain function pointer, so its lambda can
// capture nothing. It edits a seller and an invoice that are already filled in, and a row
// therefore states just what differs from them. The name becomes part of the GoogleTest test name:
// letters and digits without blanks, unique within the suite.
struct ExpertCase {
    const char* name;
    void (*make)(KsefSeller*, KsefInvoice*);
    std::vector<Expect> expected;
};

// With a quantity of 1 the same text can serve as the net sum (fourth value) and the net unit
// price (sixth), so the two cannot disagree. The members after them keep their defaults.
KsefLine Line(const char* name, const char* net, const char* rate)
{
    return {name, "1", "szt.", net, rate, net};
}

// Sets the three buyer fields together, so a call without the last argument also clears the
// private person mark. The number is stored as typed: telling a tax number from "BRAK" or
// splitting off a prefix is left to the builder, which is what the cases test. The buyer's name
// and address stay as TestInvoice made them.
void Buyer(KsefInvoice* invoice, const char* country, const char* number, bool privatePerson = false)
{
    invoice->buyerCountry = country;
    invoice->nabywca_nip = number;
    invoice->buyerPrivate = privatePerson;
}

// Goods of annex 15 (electronics, say), net.
KsefLine Annex15(const char* net)
{
    KsefLine line = Line("Procesor", net, "23");
    // The mark belongs to the line and says nothing about the amount. The builder copies it to
    // P_12_Zal_15 and decides P_18A separately, from the gross total and the kind of buyer.
    line.splitPayment = true;
    return line;
}

// Paths start below the root element, like the sections in the rows. The path matters for
// KodKraju, which can stand both in the identification and in the address: an American firm has it
// in both, an American buyer without a number in the address alone.
const char* const kBuyerId = "Podmiot2/DaneIdentyfikacyjne";
const char* const kBuyerAddress = "Podmiot2/Adres";

// Empty on purpose: it only ties the suite to its parameter type.
class ExpertInvoices : public ::testing::TestWithParam<ExpertCase> {};

// Starts from a plain domestic sale, lets the row change it, builds the file and compares the
// listed elements. The whole file must then also pass ValidateFa3, so a row cannot succeed with
// the right elements in a file the schema check rejects.
TEST_P(ExpertInvoices, ExportsWhatTheLawAsks)
{
    const ExpertCase& c = GetParam();
    KsefSeller seller = TestSeller();
    // Rows that change just the buyer or the seller keep this line, hence the 100.00 in P_13_1 and
    // 23.00 in P_14_1 expected for the German consumer.
    KsefInvoice invoice = TestInvoice({Line("Towar", "100.00", "23")});
    // Must run before the builder is made, because the builder takes the seller in its
    // constructor.
    c.make(&seller, &invoice);
    std::string xml, reason;
    // An ASSERT, since after a refusal there is no file to look into and the reason says more than
    // a list of elements not found.
    ASSERT_TRUE(Fa3Builder(seller, TestOptions()).Build(invoice, &xml, &reason)) << reason;
    // The slash is added just for a non-empty section: "" and "P_15" give "P_15", while "FaWiersz"
    // and "P_12" give "FaWiersz/P_12". EXPECT keeps going, so one run shows every element of the
    // row that is wrong.
    for (const Expect& e : c.expected)
        EXPECT_EQ(ElementAt(xml, std::string(e.section) + (*e.section ? "/" : "") + e.element), e.text)
            << e.section << " " << e.element;
    EXPECT_EQ(ValidateFa3(xml), "");
}

// The last argument names each test after its row, so a failure reads "ConsumerWithPesel" instead
// of an index.
INSTANTIATE_TEST_SUITE_P(
    Sales, ExpertInvoices,
    ::testing::Values(
        // Consumers: no tax number goes to KSeF, whatever the NIP field holds.
        ExpertCase{"ConsumerWithEmptyNip",
                   [](KsefSeller*, KsefInvoice* i) {
                       // Private person and no number at all. 2 × 4.00 is 8.00 net, 5 % of it is
                       // 0.40, together 8.40.
                       Buyer(i, "PL", "", true);
                       i->lines = {{"Chleb", "2", "szt.", "8.00", "5", "4.00"}};
                   },
                   {{kBuyerId, "BrakID", "1"}, {kBuyerId, "NIP", "<none>"}, {kBuyerAddress, "KodKraju", "PL"},
                    {"", "P_13_3", "8.00"}, {"", "P_14_3", "0.40"}, {"", "P_15", "8.40"}}},
        ExpertCase{"ConsumerWrittenAsBrak",
                   [](KsefSeller*, KsefInvoice* i) {
                       // Here the private person mark stays false, so the word in the number field
                       // alone has to lead to BrakID. It must not end up as a foreign number
                       // either, hence the absent KodKraju and NrID in the identification.
                       Buyer(i, "PL", "BRAK");
                       i->lines = {Line("Rower", "100.00", "0")};
                   },
                   {{kBuyerId, "BrakID", "1"}, {kBuyerId, "KodKraju", "<none>"}, {kBuyerId, "NrID", "<none>"},
                    {kBuyerAddress, "KodKraju", "PL"}, {"FaWiersz", "P_12", "0 KR"}, {"", "P_13_6_1", "100.00"},
                    {"", "P_13_6_3", "<none>"}}},
        ExpertCase{"ConsumerWrittenAsNieDotyczy",
                   [](KsefSeller*, KsefInvoice* i) { Buyer(i, "PL", "NIE DOTYCZY"); },
                   {{kBuyerId, "BrakID", "1"}, {kBuyerId, "NrID", "<none>"}, {kBuyerAddress, "KodKraju", "PL"}}},
        ExpertCase{"ConsumerWithPesel",
                   [](KsefSeller*, KsefInvoice* i) { Buyer(i, "PL", "PESEL 85010112345"); },
                   {{kBuyerId, "BrakID", "1"}, {kBuyerId, "NrID", "<none>"}, {kBuyerAddress, "KodKraju", "PL"}}},
        ExpertCase{"GermanConsumer",
                   [](KsefSeller*, KsefInvoice* i) { Buyer(i, "DE", "", true); },
                   {{kBuyerId, "BrakID", "1"}, {kBuyerAddress, "KodKraju", "DE"}, {"", "P_13_1", "100.00"},
                    {"", "P_14_1", "23.00"}, {"Podmiot1", "PrefiksPodatnika", "<none>"}}},
        // Outside the EU: the country's own number as NrID, goods at 0 % exported.
        ExpertCase{"AmericanFirmWithNumber",
                   [](KsefSeller*, KsefInvoice* i) {
                       // The hyphen stays in NrID. No country code is split off, because the
                       // number has none: the country comes from buyerCountry.
                       Buyer(i, "US", "12-3456789");
                       i->lines = {Line("Maszyna", "1000.00", "0")};
                   },
                   {{kBuyerId, "KodKraju", "US"}, {kBuyerId, "NrID", "12-3456789"}, {kBuyerAddress, "KodKraju", "US"},
                    {"FaWiersz", "P_12", "0 EX"}, {"", "P_13_6_3", "1000.00"}, {"", "P_15", "1000.00"}}},
        ExpertCase{"AmericanBuyerWithoutNumber",
                   [](KsefSeller*, KsefInvoice* i) {
                       // The kind of 0 % follows the buyer's country and not the identification:
                       // with BrakID the line is still 0 EX and its net still goes to P_13_6_3.
                       Buyer(i, "US", "");
                       i->lines = {Line("Maszyna", "1000.00", "0")};
                   },
                   {{kBuyerId, "BrakID", "1"}, {kBuyerId, "KodKraju", "<none>"}, {kBuyerAddress, "KodKraju", "US"},
                    {"FaWiersz", "P_12", "0 EX"}, {"", "P_13_6_3", "1000.00"}}},
        ExpertCase{"SwissFirmWithNumber",
                   [](KsefSeller*, KsefInvoice* i) {
                       // Dots, blanks and the MWST ending reach NrID unchanged, unlike EU numbers,
                       // which lose their prefix and blanks. The leading CH is not cut off either.
                       Buyer(i, "CH", "CHE-123.456.789 MWST");
                       i->lines = {Line("Zegar", "1000.00", "0")};
                   },
                   {{kBuyerId, "KodKraju", "CH"}, {kBuyerId, "NrID", "CHE-123.456.789 MWST"},
                    {kBuyerAddress, "KodKraju", "CH"}, {"FaWiersz", "P_12", "0 EX"}}},
        ExpertCase{"SwissBuyerWithoutNumber",
                   [](KsefSeller*, KsefInvoice* i) { Buyer(i, "CH", ""); },
                   {{kBuyerId, "BrakID", "1"}, {kBuyerAddress, "KodKraju", "CH"}, {"FaWiersz", "P_12", "23"}}},
        // Intra-community supplies: the buyer's EU VAT number and the seller's PL prefix.
        ExpertCase{"SupplyToGermany",
                   [](KsefSeller*, KsefInvoice* i) {
                       // The number is split in two: DE becomes KodUE and the nine digits NrVatUE.
                       // A plain 0 turns into 0 WDT for this buyer, and that is no reverse charge,
                       // so P_18 stays 2.
                       Buyer(i, "DE", "DE123456789");
                       i->lines = {Line("Paleta", "5000.00", "0")};
                   },
                   {{"Podmiot1", "PrefiksPodatnika", "PL"}, {kBuyerId, "KodUE", "DE"},
                    {kBuyerId, "NrVatUE", "123456789"}, {kBuyerAddress, "KodKraju", "DE"},
                    {"FaWiersz", "P_12", "0 WDT"}, {"", "P_13_6_2", "5000.00"}, {"", "P_15", "5000.00"},
                    {"Adnotacje", "P_18", "2"}}},
        ExpertCase{"SupplyToFranceNumberWithBlanks",
                   [](KsefSeller*, KsefInvoice* i) {
                       // Blanks go both after the prefix and inside the number; what remains are
                       // the eleven digits 12345678901.
                       Buyer(i, "FR", "FR 12 345678901");
                       i->lines = {Line("Paleta", "5000.00", "0")};
                   },
                   {{"Podmiot1", "PrefiksPodatnika", "PL"}, {kBuyerId, "KodUE", "FR"},
                    {kBuyerId, "NrVatUE", "12345678901"}, {kBuyerAddress, "KodKraju", "FR"},
                    {"", "P_13_6_2", "5000.00"}}},
        ExpertCase{"SupplyToGreeceWithItsElPrefix",
                   [](KsefSeller*, KsefInvoice* i) {
                       // Greece has two codes: EL in VAT numbers and GR as a country. KodUE must
                       // keep the first and the address the second, so neither can be copied from
                       // the other, and the prefix check must not take them for two countries.
                       Buyer(i, "GR", "EL123456789");
                       i->lines = {Line("Paleta", "5000.00", "0")};
                   },
                   {{"Podmiot1", "PrefiksPodatnika", "PL"}, {kBuyerId, "KodUE", "EL"},
                    {kBuyerId, "NrVatUE", "123456789"}, {kBuyerAddress, "KodKraju", "GR"}}},
        ExpertCase{"SupplyToAustriaNumberWithoutPrefix",
                   [](KsefSeller*, KsefInvoice* i) {
                       // Without a prefix KodUE has to come from buyerCountry. The U is part of
                       // the Austrian number itself and must survive in NrVatUE.
                       Buyer(i, "AT", "U12345678");
                       i->lines = {Line("Paleta", "5000.00", "0")};
                   },
                   {{"Podmiot1", "PrefiksPodatnika", "PL"}, {kBuyerId, "KodUE", "AT"},
                    {kBuyerId, "NrVatUE", "U12345678"}, {kBuyerAddress, "KodKraju", "AT"},
                    {"FaWiersz", "P_12", "0 WDT"}}},
        // A plain 0 % and a named 0 WDT line share one sum.
        ExpertCase{"PlainAndNamedZeroShareTheirSum",
                   [](KsefSeller*, KsefInvoice* i) {
                       // The plain 0 has to be settled by the buyer before the lines are summed.
                       // Were it counted as domestic, 100.00 would land in P_13_6_1 and leave
                       // 200.00 in P_13_6_2, where 300.00 is expected.
                       Buyer(i, "DE", "DE123456789");
                       i->lines = {Line("Paleta", "100.00", "0"), Line("Skrzynia", "200.00", "0 WDT")};
                   },
                   {{"", "P_13_6_2", "300.00"}, {"", "P_13_6_1", "<none>"}, {"", "P_15", "300.00"}}},
        // An IT service to a German firm: taxed where the buyer is (art. 28b).
        ExpertCase{"ItServiceToGermanFirm",
                   [](KsefSeller*, KsefInvoice* i) {
                       // The same buyer as in the supply of goods, but np II sets the reverse
                       // charge note (P_18 is 1). No VAT is added, so P_15 equals the net sum in
                       // P_13_9.
                       Buyer(i, "DE", "DE123456789");
                       i->lines = {{"Wdrożenie systemu", "1", "usł.", "8000.00", "np II", "8000.00"}};
                   },
                   {{"Podmiot1", "PrefiksPodatnika", "PL"}, {kBuyerId, "KodUE", "DE"},
                    {"FaWiersz", "P_12", "np II"}, {"", "P_13_9", "8000.00"}, {"", "P_13_1", "<none>"},
                    {"", "P_15", "8000.00"}, {"Adnotacje", "P_18", "1"}}},
        ExpertCase{"AssemblyDoneAbroad",
                   [](KsefSeller*, KsefInvoice* i) {
                       Buyer(i, "DE", "DE123456789");
                       i->lines = {{"Montaż w Berlinie", "1", "usł.", "4000.00", "np I", "4000.00"}};
                   },
                   {{"Podmiot1", "PrefiksPodatnika", "<none>"}, {"FaWiersz", "P_12", "np I"},
                    {"", "P_13_8", "4000.00"}, {"", "P_15", "4000.00"}, {"Adnotacje", "P_18", "2"}}},
        ExpertCase{"DomesticReverseCharge",
                   [](KsefSeller*, KsefInvoice* i) { i->lines = {{"Złom stalowy", "2", "t", "2500.00", "oo", "1250.00"}}; },
                   {{"Podmiot1", "PrefiksPodatnika", "<none>"}, {kBuyerId, "NIP", "5213012343"},
                    {"FaWiersz", "P_12", "oo"}, {"", "P_13_10", "2500.00"}, {"", "P_14_1", "<none>"},
                    {"", "P_15", "2500.00"}, {"Adnotacje", "P_18", "1"}}},
        // Split payment: above 15 000 zł gross for a firm; 12 300.00 + 23 % = 15 129.00.
        ExpertCase{"SplitPaymentAboveTheLimit",
                   [](KsefSeller*, KsefInvoice* i) { i->lines = {Annex15("12300.00")}; },
                   {{"", "P_15", "15129.00"}, {"FaWiersz", "P_12_Zal_15", "1"}, {"Adnotacje", "P_18A", "1"}}},
        ExpertCase{"SplitPaymentBelowTheLimit",
                   [](KsefSeller*, KsefInvoice* i) { i->lines = {Annex15("12000.00")}; },
                   {{"", "P_15", "14760.00"}, {"FaWiersz", "P_12_Zal_15", "1"}, {"Adnotacje", "P_18A", "2"}}},
        // 12 195.12 + 2 804.88 (2 804.8776 rounded) is 15 000.00: not above it.
        ExpertCase{"SplitPaymentAtTheLimit",
                   [](KsefSeller*, KsefInvoice* i) { i->lines = {Annex15("12195.12")}; },
                   {{"", "P_14_1", "2804.88"}, {"", "P_15", "15000.00"}, {"Adnotacje", "P_18A", "2"}}},
        ExpertCase{"SplitPaymentNotForConsumers",
                   [](KsefSeller*, KsefInvoice* i) {
                       // The amount is the one that passes the limit for a firm, 15 129.00 gross,
                       // so the private buyer is all that keeps P_18A at 2. The line keeps its
                       // annex 15 mark.
                       Buyer(i, "PL", "", true);
                       i->lines = {Annex15("12300.00")};
                   },
                   {{"FaWiersz", "P_12_Zal_15", "1"}, {"Adnotacje", "P_18A", "2"}}},
        ExpertCase{"NoAnnex15GoodsNoMark",
                   [](KsefSeller*, KsefInvoice* i) { i->lines = {Line("Biurko", "20000.00", "23")}; },
                   {{"FaWiersz", "P_12_Zal_15", "<none>"}, {"Adnotacje", "P_18A", "2"}}},
        ExpertCase{"CashAccounting",
                   [](KsefSeller* s, KsefInvoice*) { s->cashAccounting = true; },
                   {{"Adnotacje", "P_16", "1"}, {"Adnotacje", "P_17", "2"}}},
        // 10 × 9.99 zł gross is 99.90 zł; its VAT 99.90 × 23 / 123 = 18.68; 30.00 at 8 %
        // holds 2.22.
        ExpertCase{"GrossPrices",
                   [](KsefSeller*, KsefInvoice* i) {
                       // The last two values of a line are the gross unit price and the gross sum.
                       // The net comes out of the gross: 99.90 - 18.68 = 81.22, which is not 10 ×
                       // 8.12 = 81.20. P_9B and P_11A therefore replace P_9A and P_11, and the
                       // total is 99.90 + 30.00 = 129.90.
                       i->grossPrices = true;
                       i->lines = {{"Długopis", "10", "szt.", "81.22", "23", "8.12", false, "9.99", "99.90"},
                                   {"Książka", "1", "szt.", "27.78", "8", "27.78", false, "30.00", "30.00"}};
                   },
                   {{"FaWiersz", "P_9B", "9.99"}, {"FaWiersz", "P_11A", "99.90"}, {"FaWiersz", "P_9A", "<none>"},
                    {"FaWiersz", "P_11", "<none>"}, {"", "P_13_1", "81.22"}, {"", "P_14_1", "18.68"},
                    {"", "P_13_2", "27.78"}, {"", "P_14_2", "2.22"}, {"", "P_15", "129.90"}}},
        // The same pens priced net at 8.12: 81.20 + 18.68 (18.676) = 99.88.
        ExpertCase{"NetPricesStayNet",
                   [](KsefSeller*, KsefInvoice* i) { i->lines = {{"Długopis", "10", "szt.", "81.20", "23", "8.12"}}; },
                   {{"FaWiersz", "P_9A", "8.12"}, {"FaWiersz", "P_11", "81.20"}, {"FaWiersz", "P_9B", "<none>"},
                    {"", "P_14_1", "18.68"}, {"", "P_15", "99.88"}}},
        ExpertCase{"ForeignIban",
                   [](KsefSeller* s, KsefInvoice*) { s->nr_konta = "DE89 3704 0044 0532 0130 00"; },
                   {{"RachunekBankowy", "NrRB", "DE89370400440532013000"}}},
        ExpertCase{"PolishIbanWithItsLetters",
                   [](KsefSeller* s, KsefInvoice*) { s->nr_konta = "PL61 1090 1014 0000 0712 1981 2874"; },
                   {{"RachunekBankowy", "NrRB", "61109010140000071219812874"}}}),
    [](const ::testing::TestParamInfo<ExpertCase>& p) { return p.param.name; });

// One sale the builder must turn down, with the full message. Fa3BuilderTest.cpp has a different
// struct of the same name; the unnamed namespace keeps each to its own file, so it must stay
// around both.
struct RefusalCase {
    const char* name;
    void (*make)(KsefSeller*, KsefInvoice*);
    const char* reason;
};

// A suite of its own because its rows have another parameter type than ExpertInvoices.
class ExpertRefusals : public ::testing::TestWithParam<RefusalCase> {};

// Runs the builder as the suite above does, but wants a refusal: false, the exact reason and an
// output string left alone.
TEST_P(ExpertRefusals, RefusesBeforeKsefWould)
{
    KsefSeller seller = TestSeller();
    KsefInvoice invoice = TestInvoice({Line("Towar", "100.00", "23")});
    GetParam().make(&seller, &invoice);
    // The marker text makes any write to xml visible. An empty string would not show that the
    // builder had cleared it.
    std::string xml = "untouched", reason;
    EXPECT_FALSE(Fa3Builder(seller, TestOptions()).Build(invoice, &xml, &reason));
    // Compared word for word, so a change to a message in the builder has to be made here as well.
    // Messages quote the value as it was typed, prefix and blanks included.
    EXPECT_EQ(reason, GetParam().reason);
    EXPECT_EQ(xml, "untouched");
}

// Each row spoils one thing in a sale that would otherwise pass. In C1ControlInLineName the
// literal is cut before "2 m" because a hex escape takes in all hex digits that follow it, and the
// 2 would become part of the character.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExpertRefusals,
    ::testing::Values(
        RefusalCase{"PrefixOfAnotherCountry", [](KsefSeller*, KsefInvoice* i) { Buyer(i, "FR", "DE123456789"); },
                    "numer nabywcy \"DE123456789\" ma przedrostek kraju DE (Niemcy), a kraj nabywcy to FR (Francja)"},
        RefusalCase{"PolishFirmWithForeignCountry", [](KsefSeller*, KsefInvoice* i) { Buyer(i, "CZ", "PL5213012343"); },
                    "numer nabywcy \"PL5213012343\" ma przedrostek kraju PL (Polska), a kraj nabywcy to CZ (Czechy)"},
        RefusalCase{"EuNumberTooLongForNrVatUe",
                    [](KsefSeller*, KsefInvoice* i) { Buyer(i, "DE", "12345678901234"); },
                    "nieprawidłowy numer VAT UE nabywcy: \"12345678901234\""},
        RefusalCase{"UnknownCountry", [](KsefSeller*, KsefInvoice* i) { Buyer(i, "ZZ", "123"); },
                    "nieznany kod kraju nabywcy: \"ZZ\""},
        RefusalCase{"PolishFirmBadChecksum", [](KsefSeller*, KsefInvoice* i) { Buyer(i, "PL", "5213012344"); },
                    "nieprawidłowy NIP nabywcy: \"5213012344\""},
        RefusalCase{"ServicesAbroadForPolishFirm",
                    [](KsefSeller*, KsefInvoice* i) { i->lines = {Line("Usługa", "10.00", "np II")}; },
                    "pozycja 1: stawka np II (usługi z art. 100 ust. 1 pkt 4 ustawy) wymaga nabywcy z numerem VAT UE"},
        RefusalCase{"ServicesAbroadForAmericanFirm",
                    [](KsefSeller*, KsefInvoice* i) {
                        // This buyer does have a number, but not an EU VAT number, which is what
                        // np II asks for.
                        Buyer(i, "US", "12-3456789");
                        // The first line is in order, so the message must name the second.
                        // Positions count from 1.
                        i->lines = {Line("A", "1.00", "23"), Line("Usługa", "10.00", "np II")};
                    },
                    "pozycja 2: stawka np II (usługi z art. 100 ust. 1 pkt 4 ustawy) wymaga nabywcy z numerem VAT UE"},
        RefusalCase{"ReverseChargeForConsumer",
                    [](KsefSeller*, KsefInvoice* i) {
                        // The invoice starts with a valid Polish NIP; this call takes it away, and
                        // the oo rate then has nobody to pass the tax to.
                        Buyer(i, "PL", "", true);
                        i->lines = {Line("Złom", "10.00", "oo")};
                    },
                    "pozycja 1: stawka oo (odwrotne obciążenie) wymaga nabywcy z polskim NIP"},
        // Characters XML takes and KSeF refuses.
        RefusalCase{"C1ControlInLineName",
                    [](KsefSeller*, KsefInvoice* i) { i->lines[0].nazwa = "Kabel\xC2\x96" "2 m"; },
                    "niedozwolony znak U+0096 w polu nazwa pozycji"},
        RefusalCase{"NoncharacterInBuyerName",
                    [](KsefSeller*, KsefInvoice* i) { i->nabywca_nazwa = "Firma \xEF\xB7\x90"; },
                    "niedozwolony znak U+FDD0 w polu nazwa nabywcy"},
        RefusalCase{"PlaneNoncharacterInAddress",
                    [](KsefSeller*, KsefInvoice* i) { i->nabywca_adres = "ul. Długa \xF0\x9F\xBF\xBE"; },
                    "niedozwolony znak U+1FFFE w polu adres nabywcy"},
        RefusalCase{"DelInSellerName", [](KsefSeller* s, KsefInvoice*) { s->firma = "Sklep\x7F"; },
                    "niedozwolony znak U+007F w polu nazwa sprzedawcy"},
        RefusalCase{"ForeignIbanCheckDigits",
                    [](KsefSeller* s, KsefInvoice*) { s->nr_konta = "DE88 3704 0044 0532 0130 00"; },
                    "numer rachunku sprzedawcy ma błędne cyfry kontrolne: \"DE88 3704 0044 0532 0130 00\""},
        RefusalCase{"GrossPriceWithComma",
                    [](KsefSeller*, KsefInvoice* i) {
                        // The gross sum is well formed and the unit price alone has a comma.
                        // Numbers are expected with a decimal point, and the comma is reported,
                        // not converted.
                        i->grossPrices = true;
                        i->lines = {{"Długopis", "10", "szt.", "81.22", "23", "8.12", false, "9,99", "99.90"}};
                    },
                    "pozycja 1: cena brutto nie jest liczbą: \"9,99\""}),
    [](const ::testing::TestParamInfo<RefusalCase>& p) { return p.param.name; });

} // namespace
