// A data file as the program left it before corrections: the data file step adds them once
// (after the day's copy), changes no invoice's FA(3) by a byte, and kolvex-ksef then exports
// a correction like an invoice.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "KsefTestSupport.h"
#include "SqlOnFile.h"
#include "ksef/Fa3Builder.h"
#include "ksef/KsefExporter.h"
#include "ksef/KsefReader.h"
#include "store/DataFileMaker.h"
#include "store/DataMigration.h"
#include "store/dbSQL.h"
#include "store/migrations/MigrationStep.h"

namespace {

// Each test gets its own folder and data file, so no test sees another's rows. SetUp only names
// the file: a test must call MakeFileOfTheStepsBefore before anything reads fData.
class CorrectionMigration : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fDir = MakeTempFolder();
        fData = fDir + "/data.db";
    }
    void TearDown() override { std::system(("rm -rf '" + fDir + "'").c_str()); }

    std::string Value(const std::string& path, const std::string& query)
    {
        // The file is opened read-only and anew for each query, so a look neither changes it nor
        // holds it open while the migration runs. The queries used here give a single value, found
        // at row 1, column 0.
        dbSQL db(path, dbSQL::kReadOnly);
        return db.fetch_row(query).Text(1, 0);
    }

    // The file as the program made it before corrections: the eight tables and the first
    // two steps, with a few invoices (every rate, an exemption, a buyer from the EU).
    void MakeFileOfTheStepsBefore()
    {
        // The steps' SQL is run directly here, so user_version has to be set by hand to say that
        // two steps are done. The test of the copy later looks for that same 2. An ASSERT leaves
        // only this helper on failure, not the test that called it.
        ASSERT_EQ(
            ExecOnFile(fData,
                std::string(DataFileMaker::Schema()) + KsefRegisterStep() + ExemptionBasisStep() +
                    "PRAGMA user_version=2;"
                    "UPDATE ksef_settings SET zw_basis='art. 43 ust. 1 pkt 37 ustawy o VAT';"
                    "UPDATE config SET firma='Sklep Żółw', ulica_nr='ul. Polna 3', kod='60-001', "
                    "miasto='Poznań', nip='7790000008' WHERE id=1;"
                    "INSERT INTO documents (id, numer, data_wystawienia, data_sprzedazy, "
                    "miejsce_wystawienia, forma_platnosci, nabywca_nazwa, nabywca_adres, "
                    "nabywca_kod, "
                    "nabywca_miasto, nabywca_nip, termin) VALUES "
                    "(1, '0001/2026', '2026-05-04', '2026-05-03', 'Poznań', '0', 'Piekarnia Kłos', "
                    "'ul. Krótka 1', '61-001', 'Poznań', '5265877635', '0'),"
                    "(2, '0002/2026', '2026-06-01', '2026-06-01', 'Poznań', '0', 'Möbel GmbH', "
                    "'Hauptstraße 1', '10115', 'Berlin', 'DE123456789', '0');"
                    "INSERT INTO documents_zamowienie (id_document, nazwa, ilosc, jm, suma_netto, "
                    "vat, "
                    "pkwiu, netto) VALUES ('1', 'Mąka', '10', 'kg', '25.00', '23', '', '2.50'),"
                    "('1', 'Chleb', '3', 'szt.', '12.00', '5', '', '4.00'),"
                    "('1', 'Kurs', '1', 'usł.', '100.00', 'zw', '', '100.00'),"
                    "('1', 'Książka', '1', 'szt.', '40.00', '8', '', '40.00'),"
                    "('2', 'Maszyna', '1', 'szt.', '1000.00', '0', '', '1000.00')"),
            "");
    }

    // Every invoice's FA(3) as the export makes it, created at one fixed moment.
    std::vector<std::string> ExportAll()
    {
        dbSQL db(fData, dbSQL::kReadOnly);
        KsefReader reader(db);
        KsefSeller seller;
        KsefReader::Selection all;
        // Every document is selected, so no id is asked for by name and the list of missing ones
        // is not looked at.
        all.all = true;
        std::vector<KsefInvoice> invoices;
        std::vector<int64_t> missing;
        std::string error;
        // The seller is read first, and the invoices only if that worked, so error still tells of
        // the call that failed. EXPECT is used because gtest's ASSERT macros can't stand in a
        // function that returns a value.
        EXPECT_TRUE(reader.ReadSeller(&seller, &error) &&
                    reader.ReadInvoices(all, &invoices, &missing, &error))
            << error;
        Fa3Builder::Options options;
        // The creation time is part of what is exported, so it must be the same in both runs; with
        // the clock's time the files could not be compared byte for byte.
        options.createdAt = "2026-07-15T12:00:00Z";
        options.zwBasis = "art. 43 ust. 1 pkt 37 ustawy o VAT";
        std::vector<std::string> files;
        for (const KsefInvoice& invoice : invoices) {
            std::string xml, reason;
            EXPECT_TRUE(Fa3Builder(seller, options).Build(invoice, &xml, &reason)) << reason;
            files.push_back(xml);
        }
        return files;
    }

    std::string fDir, fData;
};

// The order matters: the export is taken first, then the migration runs on the same file, then the
// export is taken again and compared.
TEST_F(CorrectionMigration, TheStepComesOnceAfterTheCopyAndChangesNoInvoicesFile)
{
    MakeFileOfTheStepsBefore();
    const std::vector<std::string> before = ExportAll();
    // Without this count, two exports that both came back empty would compare as equal and prove
    // nothing.
    ASSERT_EQ(before.size(), 2u);
    std::string error;
    ASSERT_TRUE(DataMigration::Run(fData, "2026-07-15", &error)) << error;
    // Comparing with Latest() and not with a fixed number keeps this true when more steps are
    // added.
    EXPECT_EQ(Value(fData, "PRAGMA user_version"), std::to_string(DataMigration::Latest()));
    // The copy is named by the day given to Run. Its version is still 2, which shows it was taken
    // before the step changed the file.
    EXPECT_EQ(Value(fDir + "/backup/data-2026-07-15.db", "PRAGMA user_version"), "2")
        << "the copy is of the file before";
    EXPECT_EQ(Value(fData, "SELECT count(*) FROM document_corrections"), "0");
    EXPECT_EQ(ExportAll(), before) << "byte for byte";

    // A new file has the same tables, indexes and triggers.
    const std::string made = fDir + "/new.db";
    ASSERT_TRUE(DataFileMaker::Create(made, &error)) << error;
    // The objects are joined in order of name, so the order in which they were created makes no
    // difference, but their SQL text must match exactly. SQLite's automatic indexes have a NULL
    // sql, which makes the whole joined text NULL, and group_concat leaves them out.
    const char* objects =
        "SELECT group_concat(type || ':' || name || ':' || sql, ';') FROM (SELECT * FROM "
        "sqlite_master WHERE tbl_name LIKE 'document_correction%' OR name LIKE 'correction%' "
        "OR name LIKE 'document_correction%' ORDER BY name)";
    EXPECT_EQ(Value(made, objects), Value(fData, objects));
    // A filter that matched nothing would make both sides equal, so the list must not be empty.
    EXPECT_NE(Value(made, objects), "");
}

// kolvex-ksef writes a correction's file like an invoice's, named by its number.
TEST_F(CorrectionMigration, TheExportWritesACorrection)
{
    MakeFileOfTheStepsBefore();
    std::string error;
    // The migration has to come before the insert below, since it adds the correction tables that
    // the insert fills.
    ASSERT_TRUE(DataMigration::Run(fData, "2026-07-15", &error)) << error;
    // Document 3 corrects invoice 2 and copies its buyer and sale date. Its own line holds the
    // state after, 900.00, and document_correction_lines holds the state before, 1000.00.
    ASSERT_EQ(
        ExecOnFile(fData,
            "INSERT INTO documents (id, numer, data_wystawienia, data_sprzedazy, "
            "miejsce_wystawienia, "
            "forma_platnosci, nabywca_nazwa, nabywca_adres, nabywca_kod, nabywca_miasto, "
            "nabywca_nip, "
            "termin) SELECT 3, '0001/KOR/2026', '2026-07-15', data_sprzedazy, miejsce_wystawienia, "
            "forma_platnosci, nabywca_nazwa, nabywca_adres, nabywca_kod, nabywca_miasto, "
            "nabywca_nip, "
            "termin FROM documents WHERE id=2;"
            "INSERT INTO documents_zamowienie (id_document, nazwa, ilosc, jm, suma_netto, vat, "
            "pkwiu, "
            "netto) VALUES ('3', 'Maszyna', '1', 'szt.', '900.00', '0', '', '900.00');"
            "INSERT INTO document_corrections (document_id, corrected_id, based_on_id, reason, "
            "effect, "
            "buyer_nazwa, buyer_adres, buyer_kod, buyer_miasto, buyer_nip) SELECT 3, 2, 2, "
            "'Rabat', '1', "
            "nabywca_nazwa, nabywca_adres, nabywca_kod, nabywca_miasto, nabywca_nip FROM documents "
            "WHERE id=2;"
            "INSERT INTO document_correction_lines (document_id, nazwa, ilosc, jm, suma_netto, "
            "vat, "
            "pkwiu, netto) VALUES (3, 'Maszyna', '1', 'szt.', '1000.00', '0', '', '1000.00')"),
        "");
    // A tm counts years from 1900 and months from 0, so month 6 is July. timegm reads the fields
    // as UTC, so the moment is 2026-07-15 12:00 UTC in whatever time zone the test runs.
    std::tm noon{};
    noon.tm_year = 2026 - 1900;
    noon.tm_mon = 6;
    noon.tm_mday = 15;
    noon.tm_hour = 12;
    FILE* err = tmpfile();
    EXPECT_EQ(KsefExporter(err, timegm(&noon)).Run({"--data", fData, "--out", fDir + "/out", "3"}),
              0);
    std::fclose(err);
    // The slashes of number 0001/KOR/2026 become underscores in the file's name. If the file were
    // not there, the text would be empty and the element checks below would fail.
    std::ifstream in(fDir + "/out/FA3_0001_KOR_2026.xml");
    std::stringstream text;
    text << in.rdbuf();
    const std::string xml = text.str();
    EXPECT_EQ(ValidateFa3(xml), "");
    EXPECT_EQ(ElementText(xml, "RodzajFaktury"), "KOR");
    // A correction states the difference, not the new amount: 900.00 - 1000.00 = -100.00. At rate
    // 0 there is no VAT to add, so the total in P_15 is the same figure.
    EXPECT_EQ(ElementText(xml, "P_13_6_2"), "-100.00");
    EXPECT_EQ(ElementText(xml, "P_15"), "-100.00");
    EXPECT_EQ(ElementText(xml, "NrFaKorygowanej"), "0002/2026");
}

} // namespace
