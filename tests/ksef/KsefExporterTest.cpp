#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sqlite3.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "KsefTestSupport.h"
#include "ksef/KsefExporter.h"
#include "store/DataFileMaker.h"

namespace {

// A data file with a valid seller and a few invoices, written with raw SQLite.
class KsefExport : public ::testing::Test {
protected:
    void SetUp() override
    {
        fDir = MakeTempFolder();
        fData = fDir + "/data.db";
        fOut = fDir + "/out";
        mkdir(fOut.c_str(), 0755);
        std::string error;
        ASSERT_TRUE(DataFileMaker::Create(fData, &error)) << error;
        Sql("UPDATE config SET firma='Hurtownia Łąka', ulica_nr='ul. Polna 3', kod='60-001', "
            "miasto='Poznań', nip='7790000008', bank='PKO', nr_konta='11 2222 3333 4444 5555 6666 7777', "
            "m_wystawienia='Poznań' WHERE id=1");
        // 1: transfer, term id 2 (14 days); 2: cash; 3: zw line; 4: unknown rate.
        AddInvoice(1, "0001/2026", "2026-05-04", "1", "2");
        AddLine(1, "Mąka", "10", "kg", "25.00", "23", "2.50");
        AddLine(1, "Chleb", "2", "szt.", "8.00", "5", "4.00");
        AddInvoice(2, "0002/2026", "2026-05-20", "0", "0");
        AddLine(2, "Kawa", "1", "szt.", "30.00", "8", "30.00");
        AddInvoice(3, "0003/2026", "2026-06-01", "1", "1");
        AddLine(3, "Szkolenie", "1", "usł.", "100.00", "zw", "100.00");
        AddInvoice(4, "0004/2026", "2026-06-02", "1", "1");
        AddLine(4, "Towar", "1", "szt.", "10.00", "12", "10.00");
    }

    void TearDown() override { std::system(("rm -rf '" + fDir + "'").c_str()); }

    void Sql(const std::string& statement)
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(fData.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        char* message = nullptr;
        EXPECT_EQ(sqlite3_exec(db, statement.c_str(), nullptr, nullptr, &message), SQLITE_OK)
            << (message ? message : "") << " in " << statement;
        sqlite3_free(message);
        sqlite3_close(db);
    }

    void AddInvoice(int id, const char* number, const char* issued, const char* form, const char* term)
    {
        Sql("INSERT INTO documents (id, numer, suma_brutto, data_wystawienia, data_sprzedazy, "
            "miejsce_wystawienia, forma_platnosci, nabywca_nazwa, nabywca_adres, nabywca_kod, "
            "nabywca_miasto, nabywca_nip, nabywca_imie, termin) VALUES (" +
            std::to_string(id) + ", '" + number + "', '0.00', '" + issued + "', '" + issued +
            "', 'Poznań', '" + form + "', 'Klient', 'ul. Krótka 1', '61-001', 'Poznań', '', ' ', '" +
            term + "')");
    }

    void AddLine(int document, const char* name, const char* quantity, const char* unit,
                 const char* net, const char* rate, const char* price)
    {
        Sql(std::string("INSERT INTO documents_zamowienie (id, id_document, nazwa, ilosc, jm, suma_netto, vat, pkwiu, netto) "
                        "VALUES (NULL, '") +
            std::to_string(document) + "', '" + name + "', '" + quantity + "', '" + unit + "', '" + net +
            "', '" + rate + "', '', '" + price + "')");
    }

    // Runs the exporter; returns its exit code and keeps what it said on stderr.
    int Export(std::vector<std::string> args)
    {
        args.insert(args.begin(), {"--data", fData, "--out", fOut});
        FILE* err = tmpfile();
        int code = KsefExporter(err).Run(args);
        std::rewind(err);
        fStderr.clear();
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, err))
            fStderr += buffer;
        std::fclose(err);
        return code;
    }

    std::string Read(const std::string& name)
    {
        std::ifstream in(fOut + "/" + name);
        std::stringstream text;
        text << in.rdbuf();
        return in ? text.str() : "<missing>";
    }

    bool Exists(const std::string& name) { return access((fOut + "/" + name).c_str(), F_OK) == 0; }

    std::string fDir, fData, fOut, fStderr;
};

TEST_F(KsefExport, WritesValidFilesAndRefusesTheRest)
{
    EXPECT_EQ(Export({"--all"}), 1);
    std::string first = Read("FA3_0001_2026.xml");
    EXPECT_EQ(ValidateFa3(first), "");
    // 10 x 2.50 at 23 % and 2 x 4.00 at 5 %, hand-computed.
    EXPECT_EQ(ElementText(first, "P_13_1"), "25.00");
    EXPECT_EQ(ElementText(first, "P_14_1"), "5.75");
    EXPECT_EQ(ElementText(first, "P_13_3"), "8.00");
    EXPECT_EQ(ElementText(first, "P_14_3"), "0.40");
    EXPECT_EQ(ElementText(first, "P_15"), "39.15");
    EXPECT_EQ(ElementText(first, "Termin"), "2026-05-18"); // 14 days
    EXPECT_EQ(ElementText(first, "NrRB"), "11222233334444555566667777");
    EXPECT_EQ(ElementText(Read("FA3_0002_2026.xml"), "FormaPlatnosci"), "1");
    EXPECT_FALSE(Exists("FA3_0003_2026.xml"));
    EXPECT_FALSE(Exists("FA3_0004_2026.xml"));
    EXPECT_NE(fStderr.find("Faktura 0003/2026 (ID 3): pozycja ze stawką zw wymaga podstawy zwolnienia (--zw-basis)\n"),
              std::string::npos) << fStderr;
    EXPECT_NE(fStderr.find("Faktura 0004/2026 (ID 4): pozycja 1: stawka VAT nieznana w FA(3): \"12\"\n"),
              std::string::npos) << fStderr;
}

TEST_F(KsefExport, ExemptBasisLetsTheExemptInvoiceThrough)
{
    EXPECT_EQ(Export({"--zw-basis", "art. 43 ust. 1 pkt 29 ustawy o VAT", "3"}), 0) << fStderr;
    std::string xml = Read("FA3_0003_2026.xml");
    EXPECT_EQ(ElementText(xml, "P_13_7"), "100.00");
    EXPECT_EQ(ElementText(xml, "P_19A"), "art. 43 ust. 1 pkt 29 ustawy o VAT");
    EXPECT_EQ(ValidateFa3(xml), "");
}

TEST_F(KsefExport, DateRangeSelectsByIssueDate)
{
    EXPECT_EQ(Export({"--from", "2026-05-01", "--to", "2026-05-31"}), 0) << fStderr;
    EXPECT_TRUE(Exists("FA3_0001_2026.xml"));
    EXPECT_TRUE(Exists("FA3_0002_2026.xml"));
    EXPECT_FALSE(Exists("FA3_0003_2026.xml"));
}

TEST_F(KsefExport, UnknownIdIsReported)
{
    EXPECT_EQ(Export({"2", "99"}), 1);
    EXPECT_TRUE(Exists("FA3_0002_2026.xml"));
    EXPECT_NE(fStderr.find("ID 99: nie ma takiej faktury"), std::string::npos) << fStderr;
}

TEST_F(KsefExport, BadSellerNipRefusesEveryInvoice)
{
    Sql("UPDATE config SET nip='1234567890' WHERE id=1");
    EXPECT_EQ(Export({"1", "2"}), 1);
    EXPECT_FALSE(Exists("FA3_0001_2026.xml"));
    EXPECT_FALSE(Exists("FA3_0002_2026.xml"));
    EXPECT_NE(fStderr.find("Faktura 0001/2026 (ID 1): nieprawidłowy NIP sprzedawcy: \"1234567890\""),
              std::string::npos) << fStderr;
}

TEST_F(KsefExport, NeverWritesTheDataFile)
{
    struct stat before, after;
    ASSERT_EQ(stat(fData.c_str(), &before), 0);
    chmod(fData.c_str(), 0444);
    EXPECT_EQ(Export({"1"}), 0) << fStderr;
    ASSERT_EQ(stat(fData.c_str(), &after), 0);
    EXPECT_EQ(before.st_mtime, after.st_mtime);
    EXPECT_EQ(before.st_size, after.st_size);
}

TEST_F(KsefExport, ProgressShownAboveHundredInvoices)
{
    std::string many = "BEGIN;";
    for (int id = 10; id < 160; id++)
        many += "INSERT INTO documents (id, numer, data_wystawienia, forma_platnosci, nabywca_nazwa, termin) VALUES (" +
                std::to_string(id) + ", '" + std::to_string(id) + "/X', '2026-07-01', '0', 'K', '0');";
    Sql(many + "COMMIT;");
    EXPECT_EQ(Export({"--from", "2026-07-01", "--to", "2026-07-01"}), 0) << fStderr;
    EXPECT_NE(fStderr.find("kolvex-ksef: 100 / 150\n"), std::string::npos) << fStderr;
    EXPECT_NE(fStderr.find("kolvex-ksef: 150 / 150\n"), std::string::npos) << fStderr;
    EXPECT_TRUE(Exists("FA3_159_X.xml"));
}


TEST_F(KsefExport, UsageErrors)
{
    const std::vector<std::vector<std::string>> cases = {
        {}, {"--all", "1"}, {"--from", "2026-01-01"}, {"--from", "1.1.2026", "--to", "2026-02-01"},
        {"--bogus"}, {"1;DROP TABLE documents"}, {"--zw-basis"}};
    for (const auto& args : cases) {
        EXPECT_EQ(Export(args), 2) << (args.empty() ? "(none)" : args[0]);
        EXPECT_NE(fStderr.find("użycie: kolvex-ksef"), std::string::npos);
    }
}

TEST(KsefFileName, ReplacesSlashesAndPathCharacters)
{
    EXPECT_EQ(KsefExporter::FileNameFor("0007/2026"), "FA3_0007_2026.xml");
    EXPECT_EQ(KsefExporter::FileNameFor("1/../../etc"), "FA3_1_.._.._etc.xml");
    EXPECT_EQ(KsefExporter::FileNameFor("1\\a\nb"), "FA3_1_a_b.xml");
}

} // namespace
