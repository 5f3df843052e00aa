/*
 * Runs the invoice exporter on a real data file in a temporary folder and checks its exit code,
 * its messages and the XML files it leaves. The fixture's SetUp() makes a fresh data file with
 * four invoices for each test, two that export as they are and two that are refused; a test may
 * spoil or add rows with Sql() before it calls Export(). Export() replaces fStderr on every run,
 * so messages have to be checked before the next one. Exit code 0 means that all went through, 1
 * that something was refused or not found, and 2 a wrong command line.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <dirent.h>
#include <fstream>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "KsefTestSupport.h"
#include "SqlOnFile.h"
#include "ksef/Fa3Export.h"
#include "ksef/KsefExporter.h"
#include "store/DataFileMaker.h"
#include "store/dbSQL.h"

namespace {

// The exports below run at noon UTC on 15 July 2026.
std::time_t Now()
{
    // Zeroed first, so the fields not set below hold no garbage. Years count from 1900 and months
    // from 0, which makes 6 July.
    std::tm noon{};
    noon.tm_year = 2026 - 1900;
    noon.tm_mon = 6;
    noon.tm_mday = 15;
    noon.tm_hour = 12;
    // timegm reads the fields as UTC, where mktime would use the local zone and make the result
    // depend on the machine.
    return timegm(&noon);
}

// A data file with a valid seller and a few invoices, written with raw SQLite.
class KsefExport : public ::testing::Test {
protected:
    // The steps depend on each other: the folder comes first, then the data file, and only then
    // the UPDATE, which needs the config row with id 1 to exist already. A failed ASSERT here
    // makes GoogleTest skip the test body.
    void SetUp() override
    {
        fDir = MakeTempFolder();
        fData = fDir + "/data.db";
        fOut = fDir + "/out";
        mkdir(fOut.c_str(), 0755);
        std::string error;
        ASSERT_TRUE(DataFileMaker::Create(fData, &error)) << error;
        // The seller has to pass the exporter's own checks, or every invoice would be refused. The
        // NIP's check digit holds: 7·6 + 7·5 + 9·7 = 140, and 140 mod 11 is 8, its last digit. The
        // account number is stored with spaces, as a user may type it.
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

    // Also called directly by RefusalsWriteNothing, between its cases. Everything a test makes
    // lies under fDir, so removing that one folder is enough.
    void TearDown() override { std::system(("rm -rf '" + fDir + "'").c_str()); }

    // ExecOnFile returns an empty string on success. An EXPECT lets the test go on after a failed
    // statement, with that statement printed.
    void Sql(const std::string& statement) { EXPECT_EQ(ExecOnFile(fData, statement), "") << statement; }

    // The issue date serves as the sale date too, and the buyer has no NIP. The stored gross is
    // '0.00' on purpose of no test: the expected P_15 values come from the lines. Texts are pasted
    // between apostrophes, so they must not contain one.
    void AddInvoice(int64_t id, const char* number, const char* issued, const char* form, const char* term)
    {
        Sql("INSERT INTO documents (id, numer, suma_brutto, data_wystawienia, data_sprzedazy, "
            "miejsce_wystawienia, forma_platnosci, nabywca_nazwa, nabywca_adres, nabywca_kod, "
            "nabywca_miasto, nabywca_nip, nabywca_imie, termin) VALUES (" +
            std::to_string(id) + ", '" + number + "', '0.00', '" + issued + "', '" + issued +
            "', 'Poznań', '" + form + "', 'Klient', 'ul. Krótka 1', '61-001', 'Poznań', '', ' ', '" +
            term + "')");
    }

    // The id is NULL, so SQLite assigns the next one. Net and price are given separately and
    // nothing here multiplies them, so the caller has to keep quantity × price equal to net where
    // that matters.
    void AddLine(int64_t document, const char* name, const char* quantity, const char* unit,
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
        // The defaults go in front of the test's own arguments, so a later --out from the test
        // takes effect instead of this one.
        args.insert(args.begin(), {"--data", fData, "--out", fOut});
        FILE* err = tmpfile();
        int code = KsefExporter(err, Now()).Run(args);
        // The stream was just written and is now read, and C requires a repositioning between the
        // two; it also brings the reading back to the start.
        std::rewind(err);
        fStderr.clear();
        char buffer[512];
        // A message longer than the buffer comes in several pieces, which are joined again here.
        while (std::fgets(buffer, sizeof buffer, err))
            fStderr += buffer;
        std::fclose(err);
        return code;
    }

    // A file that cannot be opened gives "<missing>", while an empty one gives an empty string, so
    // the two cannot be confused.
    std::string Read(const std::string& name)
    {
        std::ifstream in(fOut + "/" + name);
        std::stringstream text;
        text << in.rdbuf();
        return in ? text.str() : "<missing>";
    }

    // access() follows links, so a link whose target is gone counts as not existing.
    bool Exists(const std::string& name) { return access((fOut + "/" + name).c_str(), F_OK) == 0; }

    // Every name in the output folder, hidden ones included.
    std::set<std::string> Listing()
    {
        // A folder that cannot be opened gives the same empty set as an empty one.
        std::set<std::string> names;
        DIR* dir = opendir(fOut.c_str());
        while (dirent* entry = dir ? readdir(dir) : nullptr)
            names.insert(entry->d_name);
        if (dir)
            closedir(dir);
        names.erase(".");
        names.erase("..");
        return names;
    }

    std::string fDir, fData, fOut, fStderr;
};

TEST_F(KsefExport, WritesValidFilesAndRefusesTheRest)
{
    // The code is 1 because invoices 3 and 4 are refused, yet 1 and 2 are still written: one
    // refusal does not stop the run.
    EXPECT_EQ(Export({"--all"}), 1);
    std::string first = Read("FA3_0001_2026.xml");
    EXPECT_EQ(ValidateFa3(first), "");
    // 10 x 2.50 at 23 % and 2 x 4.00 at 5 %, hand-computed.
    EXPECT_EQ(ElementText(first, "P_13_1"), "25.00");
    EXPECT_EQ(ElementText(first, "P_14_1"), "5.75");
    EXPECT_EQ(ElementText(first, "P_13_3"), "8.00");
    EXPECT_EQ(ElementText(first, "P_14_3"), "0.40");
    // Net 33.00 and VAT 5.75 + 0.40 = 6.15 make 39.15, although the stored gross is '0.00'.
    EXPECT_EQ(ElementText(first, "P_15"), "39.15");
    EXPECT_EQ(ElementText(first, "Termin"), "2026-05-18"); // 14 days
    EXPECT_EQ(ElementText(first, "NrRB"), "11222233334444555566667777");
    // A payment form stored as '0', cash, is written as code 1 in the XML.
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
    // The last argument, "3", is the ID of the invoice whose only line is at the zw rate; without
    // a basis that invoice is refused.
    EXPECT_EQ(Export({"--zw-basis", "art. 43 ust. 1 pkt 29 ustawy o VAT", "3"}), 0) << fStderr;
    std::string xml = Read("FA3_0003_2026.xml");
    EXPECT_EQ(ElementText(xml, "P_13_7"), "100.00");
    EXPECT_EQ(ElementText(xml, "P_19A"), "art. 43 ust. 1 pkt 29 ustawy o VAT");
    EXPECT_EQ(ValidateFa3(xml), "");
}

// The basis kept in "Ustawienia KSeF..." serves when the option gives none; the option
// still overrides it.
TEST_F(KsefExport, TheStoredBasisServesUnlessTheOptionGivesAnother)
{
    // No INSERT is needed, as a new data file already has its settings row; with no row the UPDATE
    // would change nothing and the export below would be refused.
    Sql("UPDATE ksef_settings SET zw_basis='art. 113 ust. 1 ustawy o VAT'");
    EXPECT_EQ(Export({"3"}), 0) << fStderr;
    EXPECT_EQ(ElementText(Read("FA3_0003_2026.xml"), "P_19A"), "art. 113 ust. 1 ustawy o VAT");
    // The second run writes to the same file name, so this also shows that an earlier export is
    // replaced.
    EXPECT_EQ(Export({"--zw-basis", "art. 43 ust. 1 pkt 29 ustawy o VAT", "3"}), 0) << fStderr;
    EXPECT_EQ(ElementText(Read("FA3_0003_2026.xml"), "P_19A"), "art. 43 ust. 1 pkt 29 ustawy o VAT");
}

TEST_F(KsefExport, DateRangeSelectsByIssueDate)
{
    // May holds invoices 1 and 2. The two that would be refused are dated in June, so the exit
    // code of 0 also shows that they were not tried.
    EXPECT_EQ(Export({"--from", "2026-05-01", "--to", "2026-05-31"}), 0) << fStderr;
    EXPECT_TRUE(Exists("FA3_0001_2026.xml"));
    EXPECT_TRUE(Exists("FA3_0002_2026.xml"));
    EXPECT_FALSE(Exists("FA3_0003_2026.xml"));
}

TEST_F(KsefExport, UnknownIdIsReported)
{
    // The known ID is still exported; the unknown one only adds a message and turns the exit code
    // to 1.
    EXPECT_EQ(Export({"2", "99"}), 1);
    EXPECT_TRUE(Exists("FA3_0002_2026.xml"));
    EXPECT_NE(fStderr.find("ID 99: nie ma takiej faktury"), std::string::npos) << fStderr;
}

TEST_F(KsefExport, BadSellerNipRefusesEveryInvoice)
{
    // The check digit fails: the weighted sum of the first nine digits is 230, and 230 mod 11 is
    // 10, which no single digit can match. The seller is common to all invoices, so both are
    // refused.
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
    // The times and size are taken before this. With the write permission gone, an ordinary user's
    // attempt to open the file for writing would fail, and the export has to succeed all the same.
    chmod(fData.c_str(), 0444);
    EXPECT_EQ(Export({"1"}), 0) << fStderr;
    ASSERT_EQ(stat(fData.c_str(), &after), 0);
    EXPECT_EQ(before.st_mtime, after.st_mtime);
    EXPECT_EQ(before.st_size, after.st_size);
}

TEST_F(KsefExport, ProgressShownAboveHundredInvoices)
{
    // One transaction around all the inserts, since SQLite would otherwise commit each of them to
    // disk on its own. The IDs start at 10 to keep clear of the fixture's four invoices.
    std::string many = "BEGIN;";
    for (int id = 10; id < 160; id++)
        many += "INSERT INTO documents (id, numer, data_wystawienia, forma_platnosci, nabywca_nazwa, nabywca_miasto, "
                "termin) VALUES (" + std::to_string(id) + ", '" + std::to_string(id) + "/X', '2026-07-01', '0', 'K', "
                "'Berlin', '0');";
    Sql(many + "COMMIT;");
    EXPECT_EQ(Export({"--from", "2026-07-01", "--to", "2026-07-01"}), 0) << fStderr;
    // IDs 10 to 159 make 150 invoices: one report comes at 100 and another at the end, though 150
    // is not a full hundred.
    EXPECT_NE(fStderr.find("kolvex-ksef: 100 / 150\n"), std::string::npos) << fStderr;
    EXPECT_NE(fStderr.find("kolvex-ksef: 150 / 150\n"), std::string::npos) << fStderr;
    EXPECT_TRUE(Exists("FA3_159_X.xml"));
}


TEST_F(KsefExport, UsageErrors)
{
    // Export() adds --data and --out to each case, so the empty one means that no invoices were
    // chosen. Others mix --all with an ID, give only half of a date range, leave an option without
    // its value, or name days that do not exist, such as 30 February. The number of twenty digits
    // does not fit in 64 bits, and 0 is not accepted as an ID.
    const std::vector<std::vector<std::string>> cases = {
        {}, {"--all", "1"}, {"--from", "2026-01-01"}, {"--from", "1.1.2026", "--to", "2026-02-01"},
        {"--bogus"}, {"1;DROP TABLE documents"}, {"--zw-basis"}, {"--zero-rate", "ZZ", "--all"},
        {"--zero-rate"}, {"99999999999999999999"}, {"--from", "2026-02-30", "--to", "2026-03-01"},
        {"--from", "2026-01-01", "--to", "2026-13-01"}, {"0"}};
    for (const auto& args : cases) {
        EXPECT_EQ(Export(args), 2) << (args.empty() ? "(none)" : args[0]);
        EXPECT_NE(fStderr.find("użycie: kolvex-ksef"), std::string::npos);
    }
}

// The facts kept beside the original tables reach their own invoice and line, whether a
// few invoices are exported or many (then their tables are read whole).
TEST_F(KsefExport, EachInvoiceAndLineGetsItsOwnFacts)
{
    // IDs 10 to 619 make 610 invoices, enough for the run over many; the second run below asks for
    // just two of them.
    std::string many = "BEGIN;";
    for (int id = 10; id < 620; id++)
        many += "INSERT INTO documents (id, numer, data_wystawienia, forma_platnosci, nabywca_nazwa, nabywca_miasto, "
                "termin) VALUES (" + std::to_string(id) + ", '" + std::to_string(id) + "/X', '2026-07-01', '0', 'K', "
                "'Berlin', '0');"
                "INSERT INTO documents_zamowienie (id_document, nazwa, ilosc, jm, suma_netto, vat, netto) VALUES ('" +
                std::to_string(id) + "', 'Towar', '10', 'szt.', '81.22', '23', '8.12');";
    // Only invoice 300 gets the extra facts, and its line ID is looked up, as SQLite assigned it.
    // The figures fit together: 99.90 / 1.23 = 81.2195, so net 81.22, and 9.99 / 1.23 gives the
    // unit price 8.12. Note that 10 × 8.12 is 81.20, so the net has to come from the stored sum.
    Sql(many + "INSERT INTO document_sale (document_id, buyer_country, buyer_private, gross_prices) VALUES "
               "(300, 'DE', 1, 1);"
               "INSERT INTO line_sale (line_id, split_payment, unit_gross, gross) SELECT id, 1, '9.99', '99.90' "
               "FROM documents_zamowienie WHERE id_document='300';"
               "COMMIT;");
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--from", "2026-07-01", "--to", "2026-07-01"},
                                                 std::vector<std::string>{"299", "300"}}) {
        EXPECT_EQ(Export(args), 0) << fStderr;
        // Invoice 299 is the neighbour without extra facts: it shows that those of 300 do not
        // spill over to another invoice.
        const std::string marked = Read("FA3_300_X.xml"), plain = Read("FA3_299_X.xml");
        EXPECT_EQ(ElementText(marked, "BrakID"), "1");
        EXPECT_NE(marked.find("<KodKraju>DE</KodKraju>"), std::string::npos);
        EXPECT_EQ(ElementText(marked, "P_11A"), "99.90");
        EXPECT_EQ(ElementText(marked, "P_12_Zal_15"), "1");
        EXPECT_EQ(ElementText(plain, "P_11"), "81.22");
        EXPECT_EQ(ElementText(plain, "P_12_Zal_15"), "<none>");
        EXPECT_EQ(ValidateFa3(marked), "");
    }
}

// Ids beyond 32 bits (2^31 + 1, 2^32 + 1 whose low half is 1, 5·10^9): each invoice's
// own line goes into its own file.
TEST_F(KsefExport, IdsAboveThirtyTwoBitsKeepTheirOwnLines)
{
    // The fixture's invoice 1 has the lines "Mąka" and "Chleb", so an ID cut to its low 32 bits
    // would bring those names into the file of 4294967297.
    const struct {
        int64_t id;
        const char* number;
        const char* line;
    } invoices[] = {{2147483649, "0101/2026", "Pierwsza"},
                    {4294967297, "0102/2026", "Druga"},
                    {5000000000, "0103/2026", "Trzecia"}};
    for (const auto& invoice : invoices) {
        AddInvoice(invoice.id, invoice.number, "2026-07-01", "0", "0");
        AddLine(invoice.id, invoice.line, "1", "szt.", "1.00", "23", "1.00");
    }
    EXPECT_EQ(Export({"--from", "2026-07-01", "--to", "2026-07-01"}), 0) << fStderr;
    for (const auto& invoice : invoices) {
        std::string xml = Read(KsefExporter::FileNameFor(invoice.number));
        EXPECT_EQ(ElementText(xml, "P_7"), invoice.line) << invoice.number;
        // The first and the last match are at the same place, so the element occurs once.
        EXPECT_EQ(xml.find("<FaWiersz>"), xml.rfind("<FaWiersz>")) << invoice.number; // one line
        EXPECT_EQ(ValidateFa3(xml), "");
    }
    // The second ID is the largest signed 64-bit number: it is a valid argument, so the result is
    // "not found" and code 1, not a usage error.
    EXPECT_EQ(Export({"4294967297", "9223372036854775807"}), 1);
    EXPECT_EQ(ElementText(Read("FA3_0102_2026.xml"), "P_7"), "Druga");
    EXPECT_NE(fStderr.find("ID 9223372036854775807: nie ma takiej faktury\n"), std::string::npos) << fStderr;

    dbSQL db(fData, dbSQL::kReadOnly);
    std::string xml, reason;
    // Builds the same invoice without the exporter. Both get the same time from Now(), so the two
    // texts can be compared whole.
    ASSERT_TRUE(Fa3Export(db, Fa3Builder::Options::At(Now())).Build(5000000000, &xml, &reason)) << reason;
    EXPECT_EQ(xml, Read("FA3_0103_2026.xml"));
}

// Each refusal: one line naming the invoice and why, no file, exit status 1.
TEST_F(KsefExport, RefusalsWriteNothing)
{
    // Each statement spoils one thing in invoice 1. The date is one day after Now(). With both
    // lines at -100.00 the total is -123.00 at 23 % and -105.00 at 5 %, so -228.00. In the
    // overflow case each net still has 16 digits and only the total of the invoice is too long.
    // The account differs from the good one in its check digits alone.
    const struct {
        const char* spoil;
        const char* line;
    } cases[] = {
        {"UPDATE documents SET data_wystawienia='2026-07-16' WHERE id=1",
         "Faktura 0001/2026 (ID 1): data wystawienia 2026-07-16 jest późniejsza niż dzisiejsza (2026-07-15)\n"},
        {"UPDATE documents SET nabywca_nazwa='' WHERE id=1", "Faktura 0001/2026 (ID 1): brak nazwy nabywcy\n"},
        {"UPDATE documents_zamowienie SET suma_netto='-100.00' WHERE id_document='1'",
         "Faktura 0001/2026 (ID 1): ujemna kwota należności ogółem: -228.00 (zmniejszenie wartości sprzedaży "
         "zapisuje się fakturą korygującą)\n"},
        {"UPDATE documents_zamowienie SET suma_netto='9999999999999999.99' WHERE id_document='1'",
         "Faktura 0001/2026 (ID 1): kwota należności ogółem (P_15) przekracza 16 cyfr przed przecinkiem\n"},
        {"UPDATE config SET nr_konta='12 2222 3333 4444 5555 6666 7777' WHERE id=1",
         "Faktura 0001/2026 (ID 1): numer rachunku sprzedawcy ma błędne cyfry kontrolne: \"12 2222 3333 4444 "
         "5555 6666 7777\"\n"},
    };
    for (const auto& c : cases) {
        TearDown(); // a fresh data file and folder for each case
        SetUp();
        Sql(c.spoil);
        EXPECT_EQ(Export({"1"}), 1) << c.spoil;
        // Listing() includes hidden names, so a temporary file left after a refusal would fail
        // here too.
        EXPECT_EQ(Listing(), std::set<std::string>()) << c.spoil;
        // Compared whole, not searched: there must be one line for the refusal, then the summary,
        // and nothing else.
        EXPECT_EQ(fStderr, std::string(c.line) + "kolvex-ksef: zapisano plików: 0 w " + fOut + "\n");
    }
}

TEST_F(KsefExport, ZeroRateFollowsTheBuyerUnlessTold)
{
    AddInvoice(7, "0007/2026", "2026-07-01", "0", "0");
    // The CZ prefix of the buyer's number is what makes the zero rate "0 WDT" below. It is split
    // off in the XML: the country goes to KodKraju and NrVatUE keeps the digits.
    Sql("UPDATE documents SET nabywca_nip='CZ7770000005', nabywca_miasto='Praha', nabywca_kod='110 00' "
        "WHERE id=7");
    AddLine(7, "Maszyna", "1", "szt.", "500.00", "0", "500.00");
    EXPECT_EQ(Export({"7"}), 0) << fStderr;
    std::string xml = Read("FA3_0007_2026.xml");
    EXPECT_EQ(ElementText(xml, "P_12"), "0 WDT");
    EXPECT_EQ(ElementText(xml, "P_13_6_2"), "500.00");
    EXPECT_EQ(ElementText(xml, "NrVatUE"), "7770000005");
    EXPECT_NE(WithoutIndent(xml).find("<Adres><KodKraju>CZ</KodKraju><AdresL1>ul. Krótka 1</AdresL1>"
                                      "<AdresL2>110 00 Praha</AdresL2>"),
              std::string::npos);
    EXPECT_EQ(ValidateFa3(xml), "");
    // The option wins over the choice made from the buyer, and is accepted in lower case. The
    // amount has to move from P_13_6_2 to P_13_6_3, not appear in both.
    EXPECT_EQ(Export({"--zero-rate", "ex", "7"}), 0) << fStderr;
    xml = Read("FA3_0007_2026.xml");
    EXPECT_EQ(ElementText(xml, "P_12"), "0 EX");
    EXPECT_EQ(ElementText(xml, "P_13_6_3"), "500.00");
    EXPECT_EQ(ElementText(xml, "P_13_6_2"), "<none>");
    EXPECT_EQ(ValidateFa3(xml), "");
}

// A link planted under the old temporary name, or at the file's own name, is never
// written through: the files it points to stay as they were.
TEST_F(KsefExport, NeverWritesThroughAPlantedLink)
{
    // The unnamed streams are destroyed at the end of each statement, which flushes and closes the
    // files before the export starts.
    std::ofstream(fDir + "/victim") << "keep";
    std::ofstream(fDir + "/victim2") << "keep too";
    ASSERT_EQ(symlink((fDir + "/victim").c_str(), (fOut + "/FA3_0001_2026.xml.part").c_str()), 0);
    ASSERT_EQ(symlink((fDir + "/victim2").c_str(), (fOut + "/FA3_0002_2026.xml").c_str()), 0);
    EXPECT_EQ(Export({"1", "2"}), 0) << fStderr;
    std::ifstream victim(fDir + "/victim"), victim2(fDir + "/victim2");
    std::string text, text2;
    std::getline(victim, text);
    std::getline(victim2, text2);
    EXPECT_EQ(text, "keep");
    EXPECT_EQ(text2, "keep too");
    struct stat file;
    // lstat looks at the name itself, where stat would follow a link and report its target as a
    // regular file. This shows that the link was replaced by a real file.
    ASSERT_EQ(lstat((fOut + "/FA3_0002_2026.xml").c_str(), &file), 0);
    EXPECT_TRUE(S_ISREG(file.st_mode));
    EXPECT_EQ(ValidateFa3(Read("FA3_0001_2026.xml")), "");
    EXPECT_EQ(ValidateFa3(Read("FA3_0002_2026.xml")), "");
    // No temporary file is left beside them.
    EXPECT_EQ(Listing(), (std::set<std::string>{"FA3_0001_2026.xml", "FA3_0001_2026.xml.part",
                                                "FA3_0002_2026.xml"}));
}

TEST_F(KsefExport, CreatesAMissingOutputFolder)
{
    // Two levels are missing, so the parent has to be created as well. Exists() and Read() look
    // only in fOut, hence the full path in the check below.
    const std::string folder = fDir + "/nowy/ksef";
    EXPECT_EQ(Export({"--out", folder, "2"}), 0) << fStderr;
    EXPECT_EQ(access((folder + "/FA3_0002_2026.xml").c_str(), R_OK), 0);
    EXPECT_NE(fStderr.find("kolvex-ksef: zapisano plików: 1 w " + folder + "\n"), std::string::npos) << fStderr;

    std::ofstream(fDir + "/plik") << "x";
    // A plain file stands where the folder should be: the run stops with a single message, without
    // the usual summary line.
    EXPECT_EQ(Export({"--out", fDir + "/plik", "2"}), 1);
    EXPECT_EQ(fStderr, "kolvex-ksef: to nie jest katalog: " + fDir + "/plik\n");
}

// The tool as a process: standard output carries no statement log unless --verbose.
TEST_F(KsefExport, StatementLogOnlyWithVerbose)
{
    // Export() sees only the stream handed to the exporter; what goes to standard output can be
    // checked only by running the program itself.
    const std::string tool = std::string(KOLVEX_BINARY_DIR) + "/kolvex-ksef";
    const std::string common = "'" + tool + "' --data '" + fData + "' --out '" + fOut + "' 2";
    const std::string out = fDir + "/stdout", err = fDir + "/stderr";
    auto slurp = [](const std::string& path) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    ASSERT_EQ(std::system((common + " >'" + out + "' 2>'" + err + "'").c_str()), 0) << slurp(err);
    EXPECT_EQ(slurp(out), "");
    EXPECT_NE(slurp(err).find("kolvex-ksef: zapisano plików: 1 w "), std::string::npos) << slurp(err);
    // The redirections empty both files first, so the checks below see this run alone.
    ASSERT_EQ(std::system((common + " --verbose >'" + out + "' 2>'" + err + "'").c_str()), 0);
    EXPECT_NE(slurp(out).find("SQL fetch_row Query: SELECT"), std::string::npos) << slurp(out);
    // Even with --verbose the log stays on standard output and does not mix with the messages.
    EXPECT_EQ(slurp(err).find("SQL"), std::string::npos);
}

TEST(KsefFileName, ReplacesSlashesAndPathCharacters)
{
    // Dots may stay: with the slashes replaced, "1/../../etc" becomes one plain name and cannot
    // lead out of the folder. Backslashes and line breaks turn into "_" in the same way.
    EXPECT_EQ(KsefExporter::FileNameFor("0007/2026"), "FA3_0007_2026.xml");
    EXPECT_EQ(KsefExporter::FileNameFor("1/../../etc"), "FA3_1_.._.._etc.xml");
    EXPECT_EQ(KsefExporter::FileNameFor("1\\a\nb"), "FA3_1_a_b.xml");
}

} // namespace
