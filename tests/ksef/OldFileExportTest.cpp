// A data file from before the program's own additions: it migrates once, and every
// invoice of the kinds the program has always issued exports exactly as it did then.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "KsefTestSupport.h"
#include "ksef/Fa3Export.h"
#include "store/DataMigration.h"
#include "store/dbSQL.h"
#include "tests/support/DataSandbox.h"
#include "tests/support/OldDataFile.h"

namespace {

// The invoices, each of a kind issued before the buyer's country was kept: firms with a
// Polish NIP, a consumer without one, an EU firm buying at 23 %, an export to Switzerland,
// exempt and 0 % sales, cash and transfer, long invoices rounding once per rate.
const char* const kRows =
    "UPDATE config SET firma='Sklep \"Żółw\" & Syn <Łódź> ''A''', ulica_nr='ul. Świętokrzyska 5/7', "
    "kod='00-950', miasto='Łódź', nip='779-000-00-08', bank='Bank Śląski', "
    "nr_konta='44 1020 3040 5060 7080 9010 1112', m_wystawienia='Łódź' WHERE id=1;"
    "INSERT INTO documents VALUES (1, '0001/2026', '0.00', '2026-11-02', '2026-10-30', 'Łódź', '1', "
    " 'Firma \"Ósemka\" & <Spółka>', 'ul. Długa 1', '80-001', 'Gdańsk', 'PL 521-301-23-43', 'Jan Nowak', '2');"
    "INSERT INTO documents VALUES (2, '0002/2026', '0.00', '2026-11-03', '2026-11-03', 'Łódź', '0', "
    " 'Anna Kowalska', '', '05-200', 'Wólka', '', ' ', '0');"
    "INSERT INTO documents VALUES (3, '0003/2026', '0.00', '2026-11-04', '2026-11-04', '', '1', "
    " 'Müller GmbH', 'Hauptstraße 7', '10115', 'Berlin', 'DE123456789', ' ', '4');"
    "INSERT INTO documents VALUES (4, '0004/2026', '0.00', '2026-11-05', '2026-11-04', 'Łódź', '1', "
    " 'Uhren AG', 'Bahnhofstrasse 1', '8001', 'Zürich', 'CHE-123.456.789 MWST', ' ', '1');"
    "INSERT INTO documents VALUES (5, '0005/2026', '0.00', '2026-11-06', '', 'Łódź', '1', "
    " 'Przychodnia Zdrowie', 'ul. Leśna 2', '90-001', 'Łódź', '5213012343', ' ', '5');"
    "INSERT INTO documents VALUES (6, '0006/2026', '0.00', '2026-11-07', '2026-11-07', 'Łódź', '0', "
    " 'Hurtownia Śruba', 'ul. Stalowa 9', '40-001', 'Katowice', '7790000008', ' ', '0');"
    "INSERT INTO documents_zamowienie VALUES (NULL, '1', 'Kawa  ziarnista', '3', 'kg', '7.50', '23', '', '2.50');"
    "INSERT INTO documents_zamowienie VALUES (NULL, '1', 'Książka', '3', 'szt.', '99.99', '8', '', '33.33');"
    "INSERT INTO documents_zamowienie VALUES (NULL, '1', 'Gazeta', '1', 'szt.', '10.01', '5', '', '10.01');"
    "INSERT INTO documents_zamowienie VALUES (NULL, '1', 'Zboże', '4', 'kg', '12.34', '7', '', '3.085');"
    "INSERT INTO documents_zamowienie VALUES (NULL, '1', 'Stary cennik', '1', 'szt.', '10.10', '22', '', '10.10');"
    "INSERT INTO documents_zamowienie VALUES (NULL, '1', 'Kurs', '1', 'usł.', '100.00', '4', '', '100.00');"
    "INSERT INTO documents_zamowienie VALUES (NULL, '1', 'Bilet', '2', 'szt.', '10.00', '3', '', '5.00');"
    "INSERT INTO documents_zamowienie VALUES (NULL, '1', 'Statek', '1', 'szt.', '50.00', '0', '', '50.00');"
    "INSERT INTO documents_zamowienie VALUES (NULL, '2', 'Chleb', '2', 'szt.', '8.00', '5', '', '4.00');"
    "INSERT INTO documents_zamowienie VALUES (NULL, '3', 'Konsultacja', '2', 'godz.', '300.00', '23', '', '150.00');"
    "INSERT INTO documents_zamowienie VALUES (NULL, '4', 'Zegar', '1', 'szt.', '1000.00', '0', '', '1000.00');"
    "INSERT INTO documents_zamowienie VALUES (NULL, '5', 'Badanie', '1', 'usł.', '120.00', 'zw', '', '120.00');"
    "INSERT INTO documents_zamowienie VALUES (NULL, '5', 'Opatrunek', '1', 'szt.', '10.00', '8', '', '10.00');";

// Thirty lines of 1.01 at 23 %: their VAT is rounded once on the sum (6.97, not 7.20).
std::string ManyLines()
{
    std::string sql;
    for (int i = 0; i < 30; i++)
        sql += "INSERT INTO documents_zamowienie VALUES (NULL, '6', 'Śruba M6', '1', 'szt.', '1.01', '23', '', '1.01');";
    return sql;
}

std::string Golden(int64_t id)
{
    std::ifstream in(std::string(KOLVEX_SOURCE_DIR) + "/tests/ksef/golden/FA3_000" + std::to_string(id) +
                     "_2026.xml");
    std::stringstream text;
    text << in.rdbuf();
    return in ? text.str() : "<missing>";
}

TEST(OldFileExport, MigratesOnceAndExportsEveryInvoiceAsBefore)
{
    DataSandbox data;
    const std::string& path = data.Path();
    const std::string folder = path.substr(0, path.rfind('/'));
    // The eight tables and their rows only, as every file was before the program's additions.
    std::string error;
    ASSERT_TRUE(MakeOldDataFile(path, &error)) << error;
    data.Exec(std::string(kRows) + ManyLines());
    ASSERT_TRUE(DataMigration::Run(path, "2026-12-21", &error)) << error;
    {
        dbSQL db(path, dbSQL::kReadWrite);
        ASSERT_TRUE(db.IsOpen());
        EXPECT_EQ(db.fetch_row("PRAGMA user_version").Text(1, 0), std::to_string(DataMigration::Latest()));
        Fa3Builder::Options options;
        options.createdAt = "2026-12-21T10:00:00Z";
        options.zwBasis = "art. 43 ust. 1 pkt 18 ustawy o VAT";
        for (int64_t id = 1; id <= 6; id++) {
            std::string xml, reason;
            ASSERT_TRUE(Fa3Export(db, options).Build(id, &xml, &reason)) << id << ": " << reason;
            EXPECT_EQ(xml, Golden(id)) << "invoice " << id;
            EXPECT_EQ(ValidateFa3(xml), "") << id;
        }
    }
    // A second start finds nothing to do.
    ASSERT_TRUE(DataMigration::Run(path, "2026-12-22", &error)) << error;
    EXPECT_NE(access((folder + "/backup/data-2026-12-21.db").c_str(), F_OK), -1);
    EXPECT_EQ(access((folder + "/backup/data-2026-12-22.db").c_str(), F_OK), -1);
}

} // namespace
