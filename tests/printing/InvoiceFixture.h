#pragma once
// Invoices in a fresh data file for the page and print tests.
#include <memory>
#include <string>
#include <vector>

#include "tests/support/TestSupport.h"
#include "store/dbSQL.h"

struct SellerRow {
    std::string firma = "Kolvex Sp. z o.o.";
    std::string ulica = "ul. Długa 5";
    std::string kod = "00-950";
    std::string miasto = "Warszawa";
    std::string nip = "525-000-00-00";
    std::string bank = "Bank Polski";
    std::string konto = "12 3456 7890 1234 5678 9012 3456";
};

struct InvoiceRow {
    std::string numer = "0007/2024";
    std::string miejsce = "Kraków";
    std::string wystawienia = "2024-01-25";
    std::string sprzedazy = "2024-01-24";
    std::string nazwa = "Żółta Łódź S.A.";
    std::string adres = "ul. Śliska 3";
    std::string kod = "30-001";
    std::string miasto = "Kraków";
    std::string nip = "676-000-00-00";
    std::string imie = "Jan Kowalski";
    std::string termin = "2"; // 14 dni
    std::string forma = "1";  // Przelew
};

struct LineRow {
    std::string nazwa, ilosc, jm, netto, vat;
    std::string cena = ""; // the unit net price (column netto); empty leaves it NULL
};

// A temporary folder (removed after the test) holding a new data file that
// dbSQL::open() uses; alerts are answered without a window.
class InvoiceFixture : public kt::GuiTest {
protected:
    void SetUp() override;
    void TearDown() override;

    void SetSeller(const SellerRow& seller);
    int64 AddInvoice(const InvoiceRow& invoice, const std::vector<LineRow>& lines);
    // The register's settings: where invoices go, and the basis of a VAT exemption.
    void SetKsef(const std::string& environment, const std::string& zwBasis);
    // The FA(3) of document id as the export makes it now ("zw" lines on zwBasis).
    std::string ExportFa3(int64 id, const std::string& zwBasis);
    // Records that document id went to KSeF's environment as xml, with status; an
    // acceptance carries ksefNumber. The seller's NIP and date the code is made of as given.
    void RecordSent(int64 id, const std::string& environment, const std::string& status, const std::string& xml,
                    const std::string& ksefNumber, const std::string& sellerNip, const std::string& issueDate);
    void Exec(const std::string& statement, const std::vector<dbValue>& values = {});
    std::string File(const std::string& name) const { return fFolder + "/" + name; }

    std::string fFolder;
    std::unique_ptr<dbSQL> fDb;
    std::unique_ptr<kt::AlertResponder> fAlerts;
};

// Output of a command (standard output only); empty when it cannot run.
std::string RunCommand(const std::string& command);
// pdftotext -layout of a PDF file.
std::string PdfText(const std::string& pdf);
// The number of pages of a PDF file, by pdfinfo (0 when it cannot tell).
int PdfPages(const std::string& pdf);
