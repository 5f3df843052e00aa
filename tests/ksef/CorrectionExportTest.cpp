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

namespace {

struct Line {
    const char* name;
    const char* quantity;
    const char* net; // suma_netto
    const char* rate;
    const char* price; // netto
};

struct Buyer {
    const char* name;
    const char* street;
    const char* nip;
};

const Buyer kBuyer = {"Meble Kowalski sp. z o.o.", "ul. Długa 5", "5213012343"};

// A state of the invoice: its buyer and lines (the invoice itself, or a correction's after).
struct State {
    Buyer buyer;
    std::vector<Line> lines;
};

struct Case {
    const char* name;
    State invoice;
    std::vector<State> corrections; // each built on the one before
    const char* ksefNumber;         // the invoice's number in KSeF test, or null (never sent)
    // Elements of the last correction, "<none>" where absent, worked out by hand; or the
    // refusal (a part of its text) when expected is empty.
    std::vector<std::pair<std::string, std::string>> expected;
    int linesBefore, linesAfter;
    const char* refusal = nullptr;
};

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
        Sql("UPDATE config SET firma='Sklep Żółw', ulica_nr='ul. Polna 3', kod='60-001', "
            "miasto='Poznań', "
            "nip='7790000008' WHERE id=1");
    }
    void TearDown() override { std::system(("rm -rf '" + fDir + "'").c_str()); }

    void Sql(const std::string& statement) { EXPECT_EQ(ExecOnFile(fData, statement), "") << statement; }

    static std::string Quoted(const char* text) { return std::string("'") + text + "'"; }

    void AddDocument(int id, const std::string& numer, const char* issued, const State& state)
    {
        Sql("INSERT INTO documents (id, numer, suma_brutto, data_wystawienia, data_sprzedazy, "
            "miejsce_wystawienia, "
            "forma_platnosci, nabywca_nazwa, nabywca_adres, nabywca_kod, nabywca_miasto, "
            "nabywca_nip, termin) "
            "VALUES (" +
            std::to_string(id) + ", " + Quoted(numer.c_str()) + ", '0.00', " + Quoted(issued) +
            ", '2026-12-01', "
            "'Poznań', '0', " +
            Quoted(state.buyer.name) + ", " + Quoted(state.buyer.street) +
            ", '61-001', "
            "'Poznań', " +
            Quoted(state.buyer.nip) + ", '0')");
        for (const Line& line : state.lines)
            AddLine("documents_zamowienie (id_document", std::to_string(id), line);
    }

    void AddLine(const std::string& table, const std::string& document, const Line& line)
    {
        Sql("INSERT INTO " + table + ", nazwa, ilosc, jm, suma_netto, vat, pkwiu, netto) VALUES (" +
            Quoted(document.c_str()) + ", " + Quoted(line.name) + ", " + Quoted(line.quantity) +
            ", 'szt.', " + Quoted(line.net) + ", " + Quoted(line.rate) + ", '', " +
            Quoted(line.price) + ")");
    }

    // Correction `id` of invoice 1, its "before" being `basis`'s after.
    void AddCorrection(int id, int basis, const State& before, const State& after)
    {
        AddDocument(id, "000" + std::to_string(id - 1) + "/KOR/2027", "2027-01-02", after);
        Sql("INSERT INTO document_corrections (document_id, corrected_id, based_on_id, reason, "
            "effect, buyer_nazwa, "
            "buyer_adres, buyer_kod, buyer_miasto, buyer_nip) VALUES (" +
            std::to_string(id) + ", 1, " + std::to_string(basis) + ", 'Zwrot towaru', '2', " +
            Quoted(before.buyer.name) + ", " + Quoted(before.buyer.street) +
            ", '61-001', 'Poznań', " + Quoted(before.buyer.nip) + ")");
        for (const Line& line : before.lines)
            AddLine("document_correction_lines (document_id", std::to_string(id), line);
    }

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
    AddDocument(1, "0007/2026", "2026-12-01", c.invoice);
    if (c.ksefNumber)
        Sql(std::string(
                "INSERT INTO ksef_invoices (document_id, environment, status, ksef_number) VALUES "
                "(1, 'test', 'accepted', '") +
            c.ksefNumber + "')");
    const State* before = &c.invoice;
    int id = 1;
    for (const State& after : c.corrections) {
        AddCorrection(id + 1, id, *before, after);
        before = &after;
        id++;
    }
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

const char* const kAccepted = "7790000008-20261201-0A1B2C3D4E5F-7A";

// Line texts as the editor stores them: quantity, net amount, rate, unit price.
const Line kChairs = {"Krzesło dębowe", "4", "1000.00", "23", "250.00"};
const Line kThreeChairs = {"Krzesło dębowe", "3", "750.00", "23", "250.00"};
const Line kTwoChairs = {"Krzesło dębowe", "2", "500.00", "23", "250.00"};
const Line kService = {"Montaż", "1", "1200.00", "23", "1200.00"};
const Line kServiceDiscounted = {"Montaż", "1", "1000.00", "23", "1000.00"};
const Line kBook = {"Katalog", "1", "100.00", "23", "100.00"};
const Line kBookAtEight = {"Katalog", "1", "100.00", "8", "100.00"};
const Line kScrews = {"Śruby", "1", "10.00", "23", "10.00"};
const Line kNuts = {"Nakrętki", "1", "20.00", "23", "20.00"};
const Line kBread = {"Chleb", "1", "5.00", "5", "5.00"};
const Line kLamp = {"Lampa", "2", "99.98", "23", "49.99"};
const Line kLampZero = {"Lampa", "0", "0.00", "23", "49.99"};
const Line kCourse = {"Szkolenie", "1", "10.00", "zw", "10.00"};
const Line kCourseZero = {"Szkolenie", "0", "0.00", "zw", "10.00"};
const Line kExport = {"Maszyna", "1", "1000.00", "0", "1000.00"};
const Line kExportLess = {"Maszyna", "1", "800.00", "0", "800.00"};

const Buyer kOtherNip = {"Meble Kowalski sp. z o.o.", "ul. Długa 5", "5260250995"};
const Buyer kMoved = {"Meble Kowalski sp. z o.o.", "ul. Krótka 9", "5213012343"};
const Buyer kGerman = {"Möbel GmbH", "Hauptstraße 1", "DE123456789"};

INSTANTIATE_TEST_SUITE_P(
    Cases, CorrectionExport,
    ::testing::Values(
        // 4 → 3 chairs: net -250.00, VAT 230.00 → 172.50.
        Case{"QuantityDown",
             {kBuyer, {kChairs}},
             {{kBuyer, {kThreeChairs}}},
             kAccepted,
             {{"P_13_1", "-250.00"},
              {"P_14_1", "-57.50"},
              {"P_15", "-307.50"},
              {"Podmiot2K", "<none>"},
              {"P_8B", "4"}},
             1,
             1},
        // 1200.00 → 1000.00: VAT 276.00 → 230.00.
        Case{"PriceDown",
             {kBuyer, {kService}},
             {{kBuyer, {kServiceDiscounted}}},
             kAccepted,
             {{"P_13_1", "-200.00"}, {"P_14_1", "-46.00"}, {"P_15", "-246.00"}},
             1,
             1},
        // 100.00 at 23 % (VAT 23.00) becomes 100.00 at 8 % (VAT 8.00).
        Case{"RateTwentyThreeToEight",
             {kBuyer, {kBook}},
             {{kBuyer, {kBookAtEight}}},
             kAccepted,
             {{"P_13_1", "-100.00"},
              {"P_14_1", "-23.00"},
              {"P_13_2", "100.00"},
              {"P_14_2", "8.00"},
              {"P_15", "-15.00"}},
             1,
             1},
        // 30.00 (VAT 6.90) → 10.00 (VAT 2.30).
        Case{"LineRemoved",
             {kBuyer, {kScrews, kNuts}},
             {{kBuyer, {kScrews}}},
             kAccepted,
             {{"P_13_1", "-20.00"}, {"P_14_1", "-4.60"}, {"P_15", "-24.60"}},
             2,
             1},
        // 23 % unchanged, 5.00 at 5 % (VAT 0.25) added.
        Case{"LineAdded",
             {kBuyer, {kScrews}},
             {{kBuyer, {kScrews, kBread}}},
             kAccepted,
             {{"P_13_1", "0.00"},
              {"P_14_1", "0.00"},
              {"P_13_3", "5.00"},
              {"P_14_3", "0.25"},
              {"P_15", "5.25"}},
             1,
             2},
        // 99.98 at 23 % (VAT 22.9954 → 23.00) and 10.00 zw, all to 0.
        Case{"ToZero",
             {kBuyer, {kLamp, kCourse}},
             {{kBuyer, {kLampZero, kCourseZero}}},
             kAccepted,
             {{"P_13_1", "-99.98"},
              {"P_14_1", "-23.00"},
              {"P_13_7", "-10.00"},
              {"P_15", "-132.98"},
              {"P_19", "1"},
              {"P_19A", "art. 43 ust. 1 pkt 37 ustawy o VAT"}},
             2,
             2},
        // KSeF takes no correction of the buyer's NIP: it is corrected to zero instead.
        Case{"BuyerNipOnly",
             {kBuyer, {kChairs}},
             {{kOtherNip, {kChairs}}},
             kAccepted,
             {},
             0,
             0,
             "korektę do zera"},
        // The address only: Podmiot2K states the buyer as the invoice had it; nothing to pay.
        Case{"BuyerAddressOnly",
             {kBuyer, {kChairs}},
             {{kMoved, {kChairs}}},
             kAccepted,
             {{"P_13_1", "0.00"},
              {"P_14_1", "0.00"},
              {"P_15", "0.00"},
              {"Podmiot2K/AdresL1", "ul. Długa 5"},
              {"Podmiot2K/NIP", "5213012343"},
              {"Podmiot2/AdresL1", "ul. Krótka 9"}},
             1,
             1},
        // The second correction's "before" is the first one's after: 3 → 2 chairs.
        Case{"TwoInARow",
             {kBuyer, {kChairs}},
             {{kBuyer, {kThreeChairs}}, {kBuyer, {kTwoChairs}}},
             kAccepted,
             {{"P_13_1", "-250.00"}, {"P_14_1", "-57.50"}, {"P_15", "-307.50"}, {"P_8B", "3"}},
             1,
             1},
        Case{"NeverSent",
             {kBuyer, {kChairs}},
             {{kBuyer, {kThreeChairs}}},
             nullptr,
             {{"P_13_1", "-250.00"}, {"P_14_1", "-57.50"}, {"P_15", "-307.50"}},
             1,
             1},
        // An intra-community supply stays one: 0 WDT, sums in P_13_6_2.
        Case{"Wdt",
             {kGerman, {kExport}},
             {{kGerman, {kExportLess}}},
             kAccepted,
             {{"P_13_6_2", "-200.00"},
              {"P_13_6_1", "<none>"},
              {"P_12", "0 WDT"},
              {"P_15", "-200.00"},
              {"KodUE", "DE"}},
             1,
             1}),
    [](const ::testing::TestParamInfo<Case>& p) { return p.param.name; });

} // namespace
