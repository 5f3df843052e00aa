// The facts FA(3) needs beyond the original tables: how the data file keeps them, and how
// a file without them (its update failed) still works.
#include <gtest/gtest.h>

#include "tests/support/DataSandbox.h"
#include "tests/support/OldDataFile.h"
#include "store/DataMigration.h"
#include "store/SaleDetails.h"
#include "store/dbSQL.h"

namespace {

// Spliced after IN in the query that compares an older file with a new one. A table of facts left
// out here would not be compared.
const char* const kTables = "('client_buyer', 'product_vat', 'company_vat', 'document_sale', 'line_sale')";

TEST(SaleDetails, EveryRecordReadsAsAPolishFirmPricedNetUntilToldOtherwise)
{
    DataSandbox data;
    data.Exec("INSERT INTO clients (id, firma) VALUES (1, 'A'); INSERT INTO documents (id, numer) VALUES (1, '1/X');"
              "INSERT INTO documents_zamowienie (id, id_document, nazwa) VALUES (1, '1', 'a'), (2, '1', 'b')");
    dbSQL db(data.Path(), dbSQL::kReadWrite);
    SaleDetails details(db);
    ASSERT_TRUE(details.Available());
    ClientBuyer buyer;
    // Client 1 has no row in client_buyer yet; the read still succeeds and supplies the defaults.
    ASSERT_TRUE(details.ReadClient(1, &buyer));
    // Joins both fields into one text, so a single comparison covers them: "PL0" is Poland and not
    // a private person, "DE1" is Germany and a private person.
    EXPECT_EQ(buyer.country + std::to_string(buyer.privatePerson), "PL0");
    ASSERT_TRUE(details.WriteClient(1, {"DE", true}));
    ASSERT_TRUE(details.ReadClient(1, &buyer));
    EXPECT_EQ(buyer.country + std::to_string(buyer.privatePerson), "DE1");
    // Going back to the defaults removes the row written for DE, so a missing row and the default
    // values mean the same thing.
    ASSERT_TRUE(details.WriteClient(1, {"PL", false}));
    EXPECT_EQ(data.Value("SELECT count(*) FROM client_buyer"), "0") << "the defaults keep no row";
    ASSERT_TRUE(details.ReadClient(1, &buyer));
    EXPECT_EQ(buyer.country + std::to_string(buyer.privatePerson), "PL0");

    // Starts as true so that a read which left it untouched would fail the check below.
    bool mark = true;
    ASSERT_TRUE(details.ReadCashAccounting(&mark));
    EXPECT_FALSE(mark) << "a new file starts without cash accounting";
    ASSERT_TRUE(details.WriteCashAccounting(true) && details.ReadCashAccounting(&mark));
    EXPECT_TRUE(mark);
    ASSERT_TRUE(details.WriteProductSplitPayment(7, true) && details.ReadProductSplitPayment(7, &mark));
    EXPECT_TRUE(mark);

    // The inner braces are the buyer, country then privatePerson, and the last value is
    // grossPrices; read back and joined they give "GR01".
    ASSERT_TRUE(details.WriteDocument(1, {{"GR", false}, true}));
    DocumentSale sale;
    ASSERT_TRUE(details.ReadDocument(1, &sale));
    EXPECT_EQ(sale.buyer.country + std::to_string(sale.buyer.privatePerson) + std::to_string(sale.grossPrices),
              "GR01");
    ASSERT_TRUE(details.WriteProductSplitPayment(7, false) && details.ReadProductSplitPayment(7, &mark));
    EXPECT_FALSE(mark);
    EXPECT_EQ(data.Value("SELECT count(*) FROM product_vat"), "0");
    ASSERT_TRUE(details.WriteLine(2, {true, "9.99", "99.90"}));
    ASSERT_TRUE(details.WriteLine(1, {}));
    EXPECT_EQ(data.Value("SELECT count(*) FROM line_sale"), "1") << "a line with the defaults gets no row";
    std::vector<LineSale> lines;
    ASSERT_TRUE(details.ReadLines(1, &lines));
    // ASSERT, because the checks below index both entries and must not run on a shorter list.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_FALSE(lines[0].splitPayment);
    EXPECT_EQ(lines[0].gross, "");
    EXPECT_TRUE(lines[1].splitPayment);
    EXPECT_EQ(lines[1].unitGross + " " + lines[1].gross, "9.99 99.90");
}

TEST(SaleDetails, AFileWithoutTheTablesReadsTheDefaultsAndKeepsOnlyThem)
{
    DataSandbox data;
    data.Exec("DROP TABLE client_buyer; DROP TABLE product_vat; DROP TABLE company_vat; DROP TABLE document_sale;"
              "DROP TABLE line_sale;");
    dbSQL db(data.Path(), dbSQL::kReadWrite);
    SaleDetails details(db);
    EXPECT_FALSE(details.Available());
    // Preset to values other than the defaults, so the read has to overwrite them to pass.
    ClientBuyer buyer{"DE", true};
    EXPECT_TRUE(details.ReadClient(1, &buyer));
    EXPECT_EQ(buyer.country, "PL");
    // Writing defaults succeeds without the tables because nothing is lost: a later read gives the
    // same values. The writes below that carry anything else must fail, since the fact would
    // silently vanish.
    EXPECT_TRUE(details.WriteClient(1, {"PL", false}));
    EXPECT_TRUE(details.WriteDocument(1, {}));
    EXPECT_TRUE(details.WriteLine(1, {}));
    EXPECT_TRUE(details.WriteCashAccounting(false));
    EXPECT_FALSE(details.WriteClient(1, {"DE", false}));
    EXPECT_NE(details.Error().find("Uruchom program ponownie"), std::string::npos) << details.Error();
    // One field off the default is enough to refuse: the buyer here is the default one and only
    // grossPrices differs.
    EXPECT_FALSE(details.WriteDocument(1, {{"PL", false}, true}));
    EXPECT_FALSE(details.WriteLine(1, {true, "", ""}));
    EXPECT_FALSE(details.WriteProductSplitPayment(1, true));
}

// Whatever program deletes a record, its facts go with it, so an id given again starts
// with the defaults.
TEST(SaleDetails, DeletedRecordsTakeTheirFactsAlong)
{
    DataSandbox data;
    // Everything is plain SQL, so the clean-up has to come from the file's own rules and not from
    // SaleDetails. Each table of facts holds one row before the deletes.
    data.Exec("INSERT INTO clients (id, firma) VALUES (1, 'A'); INSERT INTO products (id, kod) VALUES (1, 'P');"
              "INSERT INTO documents (id, numer) VALUES (1, '1/X');"
              "INSERT INTO documents_zamowienie (id, id_document) VALUES (1, '1');"
              "INSERT INTO client_buyer (client_id, country) VALUES (1, 'DE');"
              "INSERT INTO product_vat (product_id, split_payment) VALUES (1, 1);"
              "INSERT INTO document_sale (document_id, gross_prices) VALUES (1, 1);"
              "INSERT INTO line_sale (line_id, gross) VALUES (1, '9.99');"
              "DELETE FROM clients; DELETE FROM products; DELETE FROM documents_zamowienie; DELETE FROM documents;");
    // Counts cannot be negative, so a sum of 0 proves all four tables empty; without the clean-up
    // it would be 4.
    EXPECT_EQ(data.Value("SELECT (SELECT count(*) FROM client_buyer) + (SELECT count(*) FROM product_vat) + "
                         "(SELECT count(*) FROM document_sale) + (SELECT count(*) FROM line_sale)"),
              "0");
}

// A file made before these facts gets them once, with the same tables as a new file.
TEST(SaleDetails, AnOlderFileGetsTheSameTablesAsANewOne)
{
    DataSandbox made, older;
    std::string error;
    ASSERT_TRUE(MakeOldDataFile(older.Path(), &error)) << error;
    ASSERT_TRUE(DataMigration::Run(older.Path(), "2026-12-21", &error)) << error;
    // Compares the type, name and SQL text of each object, sorted by name so that the order of
    // creation does not matter. The tbl_name condition finds the tables with their indexes and
    // triggers; the name patterns add triggers that sit on other tables.
    const std::string query = std::string("SELECT group_concat(type || ':' || name || ':' || sql, ';') FROM "
                                          "(SELECT * FROM sqlite_master WHERE tbl_name IN ") +
                              kTables + " OR name LIKE '%_forget' OR name LIKE '%sale_final%' ORDER BY name)";
    EXPECT_EQ(older.Value(query), made.Value(query));
    // Guards the comparison above: if the query matched nothing, both files would give "<NULL>"
    // and count as equal.
    EXPECT_NE(made.Value(query), "<NULL>");
    // The migration must also add the single company_vat row, with cash accounting off, not just
    // the empty table.
    EXPECT_EQ(older.Value("SELECT cash_accounting FROM company_vat WHERE id=1"), "0");
    EXPECT_EQ(older.Value("PRAGMA user_version"), std::to_string(DataMigration::Latest()));
}

} // namespace
