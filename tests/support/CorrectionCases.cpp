/*
 * Holds a fixed table of invoice corrections and turns any one of them into SQL text. The buyers
 * and lines below are building blocks that All() combines into states, so changing one changes
 * every case that uses it. Sql() writes the seller, the invoice and then the corrections, passing
 * each document through DocumentSql() and LineSql() and each correction through CorrectionSql() as
 * well. Nothing here runs the SQL or computes an amount: the expected values are plain texts to
 * compare with.
 */
#include "tests/support/CorrectionCases.h"

namespace CorrectionCases {
namespace {

// The text goes in unescaped, so it must hold no apostrophe, which would end the SQL literal
// early, and it must not be null.
std::string Quoted(const char* text) { return std::string("'") + text + "'"; }

// `table` carries more than a name: it is the table, an opening parenthesis and the first column,
// such as "documents_zamowienie (id_document", and the rest of the column list is appended here.
// That lets two tables with differently named key columns share one statement.
std::string LineSql(const std::string& table, int64_t document, const Line& line)
{
    return "INSERT INTO " + table + ", nazwa, ilosc, jm, suma_netto, vat, pkwiu, netto) VALUES (" +
           Quoted(std::to_string(document).c_str()) + ", " + Quoted(line.name) + ", " + Quoted(line.quantity) +
           ", 'szt.', " + Quoted(line.net) + ", " + Quoted(line.rate) + ", '', " + Quoted(line.price) + ");\n";
}

std::string DocumentSql(int64_t id, const std::string& numer, const char* issued, const State& state)
{
    // suma_brutto is '0.00' whatever the lines come to, so it is no total to check against. Postal
    // code, city and sale date are the same for every buyer and document.
    std::string sql = "INSERT INTO documents (id, numer, suma_brutto, data_wystawienia, data_sprzedazy, "
                      "miejsce_wystawienia, forma_platnosci, nabywca_nazwa, nabywca_adres, nabywca_kod, "
                      "nabywca_miasto, nabywca_nip, termin) VALUES (" +
                      std::to_string(id) + ", " + Quoted(numer.c_str()) + ", '0.00', " + Quoted(issued) +
                      ", '2026-12-01', 'Poznań', '0', " + Quoted(state.buyer.name) + ", " +
                      Quoted(state.buyer.street) + ", '61-001', 'Poznań', " + Quoted(state.buyer.nip) + ", '0');\n";
    // These are the lines the document itself shows; for a correction that is its state after the
    // change.
    for (const Line& line : state.lines)
        sql += LineSql("documents_zamowienie (id_document", id, line);
    return sql;
}

// Correction id of invoice 1, its "before" being basis's after.
std::string CorrectionSql(int64_t id, int64_t basis, const State& before, const State& after)
{
    // The number runs one behind the id, as document 1 is the invoice: id 2 gives 0001/KOR/2027
    // and id 3 gives 0002/KOR/2027. The zeros are a fixed prefix, so the number has four digits
    // only up to id 10.
    std::string sql = DocumentSql(id, "000" + std::to_string(id - 1) + "/KOR/2027", "2027-01-02", after);
    // corrected_id stays 1 however long the chain is, while based_on_id names the document
    // directly before. The buyer_ columns take the earlier buyer; the new one is already in the
    // documents row.
    sql += "INSERT INTO document_corrections (document_id, corrected_id, based_on_id, reason, effect, buyer_nazwa, "
           "buyer_adres, buyer_kod, buyer_miasto, buyer_nip) VALUES (" +
           std::to_string(id) + ", 1, " + std::to_string(basis) + ", 'Zwrot towaru', '2', " + Quoted(before.buyer.name) +
           ", " + Quoted(before.buyer.street) + ", '61-001', 'Poznań', " + Quoted(before.buyer.nip) + ");\n";
    // The earlier lines are stored under the correction's own id, so one correction carries both
    // of its states.
    for (const Line& line : before.lines)
        sql += LineSql("document_correction_lines (document_id", id, line);
    return sql;
}

const Buyer kBuyer = {"Meble Kowalski sp. z o.o.", "ul. Długa 5", "5213012343"};
// Differs from kBuyer in the NIP alone, as kMoved does in the street alone, so a case can test one
// change by itself.
const Buyer kOtherNip = {"Meble Kowalski sp. z o.o.", "ul. Długa 5", "5260250995"};
const Buyer kMoved = {"Meble Kowalski sp. z o.o.", "ul. Krótka 9", "5213012343"};
// The DE in front of the number is what the Wdt case expects back as KodUE.
const Buyer kGerman = {"Möbel GmbH", "Hauptstraße 1", "DE123456789"};

const char* const kAccepted = "7790000008-20261201-0A1B2C3D4E5F-7A";

// Line texts as the editor stores them: quantity, net amount, rate, unit price.
const Line kChairs = {"Krzesło dębowe", "4", "1000.00", "23", "250.00"};
// The net amount is a text of its own and must be kept equal to quantity times unit price by hand:
// 3 × 250.00 = 750.00.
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
// Only quantity and net drop to zero; the rate and unit price stay as in kLamp.
const Line kLampZero = {"Lampa", "0", "0.00", "23", "49.99"};
const Line kCourse = {"Szkolenie", "1", "10.00", "zw", "10.00"};
const Line kCourseZero = {"Szkolenie", "0", "0.00", "zw", "10.00"};
const Line kExport = {"Maszyna", "1", "1000.00", "0", "1000.00"};
const Line kExportLess = {"Maszyna", "1", "800.00", "0", "800.00"};

} // namespace

const std::vector<Case>& All()
{
    // Built on the first call and shared by all later ones. Expected sums are after minus before,
    // and P_15 adds up net and VAT: in ToZero, -99.98 - 23.00 - 10.00 = -132.98. The two counts at
    // the end are the lines before and after the last correction. With several corrections only
    // the last step counts: TwoInARow expects 500.00 - 750.00 = -250.00, not the difference from
    // the invoice.
    static const std::vector<Case> cases = {
        // 4 → 3 chairs: net -250.00, VAT 230.00 → 172.50.
        Case{"QuantityDown",
             {kBuyer, {kChairs}},
             {{kBuyer, {kThreeChairs}}},
             kAccepted,
             {{"P_13_1", "-250.00"}, {"P_14_1", "-57.50"}, {"P_15", "-307.50"}, {"Podmiot2K", "<none>"}, {"P_8B", "4"}},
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
             {{"P_13_1", "-100.00"}, {"P_14_1", "-23.00"}, {"P_13_2", "100.00"}, {"P_14_2", "8.00"}, {"P_15", "-15.00"}},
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
             {{"P_13_1", "0.00"}, {"P_14_1", "0.00"}, {"P_13_3", "5.00"}, {"P_14_3", "0.25"}, {"P_15", "5.25"}},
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
        Case{"BuyerNipOnly", {kBuyer, {kChairs}}, {{kOtherNip, {kChairs}}}, kAccepted, {}, 0, 0, "korektę do zera"},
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
             {{"P_13_6_2", "-200.00"}, {"P_13_6_1", "<none>"}, {"P_12", "0 WDT"}, {"P_15", "-200.00"}, {"KodUE", "DE"}},
             1,
             1},
    };
    return cases;
}

std::string Sql(const Case& c)
{
    // An UPDATE, so the config row with id 1 must already exist; the documents ids used below must
    // still be free.
    std::string sql = "UPDATE config SET firma='Sklep Żółw', ulica_nr='ul. Polna 3', kod='60-001', miasto='Poznań', "
                      "nip='7790000008' WHERE id=1;\n";
    sql += DocumentSql(1, "0007/2026", "2026-12-01", c.invoice);
    // Without a number no ksef_invoices row is written at all. Corrections never get one here.
    if (c.ksefNumber)
        sql += std::string("INSERT INTO ksef_invoices (document_id, environment, status, ksef_number) VALUES "
                           "(1, 'test', 'accepted', '") +
               c.ksefNumber + "');\n";
    // Points into c rather than copying. The loop variable must stay a reference, or `before`
    // would point at a copy that is gone by the next round.
    const State* before = &c.invoice;
    int64_t id = 1;
    // For two corrections the calls are (2, 1, invoice, first) and then (3, 2, first, second): id
    // is the last document written and becomes the basis of the next.
    for (const State& after : c.corrections) {
        sql += CorrectionSql(id + 1, id, *before, after);
        before = &after;
        id++;
    }
    return sql;
}

// Must follow the numbering in Sql(): two corrections give 3, and a case with none would give 1,
// the invoice itself.
int64_t LastId(const Case& c) { return 1 + int64_t(c.corrections.size()); }

} // namespace CorrectionCases
