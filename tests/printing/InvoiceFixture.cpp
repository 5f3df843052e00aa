/*
 * Builds a throwaway data file for a test, fills it with a seller and invoices, and runs the
 * external PDF tools whose output the page helpers read. SetUp has to succeed before a row is
 * written, because the database helpers share the one connection fDb. An ASSERT in a void helper
 * ends that helper alone, so the test body goes on after the failure.
 */
#include "InvoiceFixture.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>

#include "ksef/Fa3Export.h"
#include "ksef/api/KsefCrypto.h"
#include "store/DataFileMaker.h"
#include "store/KsefRegister.h"

void InvoiceFixture::SetUp()
{
    // mkdtemp overwrites the six X's in place, so the pattern must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/kolvex-printing-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    fFolder = pattern;
    const std::string data = File("data.db");
    std::string error;
    ASSERT_TRUE(DataFileMaker::Create(data, &error)) << error;
    fAlerts = std::make_unique<kt::AlertResponder>();
    dbSQL::SetDataFileForTests(data);
    fDb = std::make_unique<dbSQL>(data, dbSQL::kReadWrite);
    ASSERT_TRUE(fDb->IsOpen());
    SetSeller(SellerRow());
}

void InvoiceFixture::TearDown()
{
    kt::GuiTest::TearDown();
    // The connection is closed before the folder that holds its file is removed.
    fDb.reset();
    dbSQL::SetDataFileForTests("");
    fAlerts.reset();
    // With an error_code remove_all reports a failure here instead of throwing, so a leftover
    // folder does not fail the test.
    std::error_code ignored;
    std::filesystem::remove_all(fFolder, ignored);
}

void InvoiceFixture::Exec(const std::string& statement, const std::vector<dbValue>& values)
{
    ASSERT_TRUE(fDb->exec(statement, values)) << statement << ": " << fDb->LastError();
}

void InvoiceFixture::SetSeller(const SellerRow& s)
{
    // An UPDATE adds no row: once config has been emptied this changes nothing and still succeeds.
    Exec("UPDATE config SET firma=?, ulica_nr=?, kod=?, miasto=?, nip=?, bank=?, nr_konta=? "
         "WHERE id=1",
         {s.firma, s.ulica, s.kod, s.miasto, s.nip, s.bank, s.konto});
}

int64 InvoiceFixture::AddInvoice(const InvoiceRow& d, const std::vector<LineRow>& lines)
{
    // The gross total is stored as 0.00 whatever the lines are, so a page that shows 1845.00
    // cannot have taken it from this column.
    Exec("INSERT INTO documents (numer, suma_brutto, data_wystawienia, data_sprzedazy, "
         "miejsce_wystawienia, forma_platnosci, nabywca_nazwa, nabywca_adres, nabywca_kod, "
         "nabywca_miasto, nabywca_nip, nabywca_imie, termin) "
         "VALUES (?, '0.00', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
         {d.numer, d.wystawienia, d.sprzedazy, d.miejsce, d.forma, d.nazwa, d.adres, d.kod,
          d.miasto, d.nip, d.imie, d.termin});
    // Taken before the loop, whose inserts add rows of their own.
    const int64 id = fDb->insert_id();
    for (const LineRow& line : lines) {
        const dbValue price = line.cena.empty() ? dbValue(nullptr) : dbValue(line.cena);
        // The field netto fills suma_netto, the net of the whole line, while cena fills the column
        // netto.
        Exec("INSERT INTO documents_zamowienie (id_document, nazwa, ilosc, jm, suma_netto, vat, netto) "
             "VALUES (?, ?, ?, ?, ?, ?, ?)",
             {std::to_string(id), line.nazwa, line.ilosc, line.jm, line.netto, line.vat, price});
    }
    return id;
}

void InvoiceFixture::SetKsef(const std::string& environment, const std::string& zwBasis)
{
    KsefSettings settings;
    settings.environment = environment;
    settings.zwBasis = zwBasis;
    std::string error;
    ASSERT_TRUE(KsefRegister(*fDb).WriteSettings(settings, &error)) << error;
}

std::string InvoiceFixture::ExportFa3(int64 id, const std::string& zwBasis)
{
    Fa3Builder::Options options = Fa3Builder::Options::At(std::time(nullptr));
    options.zwBasis = zwBasis;
    std::string xml, reason;
    // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function returning
    // a string does not allow.
    EXPECT_TRUE(Fa3Export(*fDb, options).Build(id, &xml, &reason)) << reason;
    return xml;
}

void InvoiceFixture::RecordSent(int64 id, const std::string& environment, const std::string& status,
                                const std::string& xml, const std::string& ksefNumber, const std::string& sellerNip,
                                const std::string& issueDate)
{
    KsefRecord record;
    record.documentId = id;
    record.environment = environment;
    record.status = status;
    record.sellerNip = sellerNip;
    record.issueDate = issueDate;
    record.xml = xml;
    record.xmlSha256 = KsefCrypto::Base64(KsefCrypto::Sha256(xml));
    // For any other status the ksefNumber passed in is ignored.
    if (status == "accepted")
        record.ksefNumber = ksefNumber;
    std::string error;
    ASSERT_TRUE(KsefRegister(*fDb).Save(&record, &error)) << error;
}

std::string RunCommand(const std::string& command)
{
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return output;
    char buffer[4096];
    size_t read;
    // Appending by count keeps a short last block and any zero bytes intact.
    while ((read = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, read);
    pclose(pipe);
    return output;
}

std::string PdfText(const std::string& pdf)
{
    return RunCommand("pdftotext -layout '" + pdf + "' - 2>/dev/null");
}

int PdfPages(const std::string& pdf)
{
    const std::string info = RunCommand("pdfinfo '" + pdf + "' 2>/dev/null");
    const size_t at = info.find("Pages:");
    // Skips the six characters of "Pages:"; atoi passes over the blanks before the number.
    return at == std::string::npos ? 0 : std::atoi(info.c_str() + at + 6);
}
