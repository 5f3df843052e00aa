#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/print/ScriptedPrintService.h"
#include "tests/support/DataSandbox.h"
#include "tests/support/TestSupport.h"

// A firm's January 2027 for the reports: 130 invoices over six buyers (Polish, an EU and
// a Swiss one, and names a CSV file must quote or keep from being a formula), lines at 23,
// 8, 5, 0 % and zw, cash and transfers, some marked paid or unpaid, some known to KSeF;
// one invoice with a rate FA(3) does not know; two invoices just outside the month.
// Beside the data, the figures worked out here on their own, line by line, for the
// reports to be checked against. Today is 2027-02-10.
class ReportFixture : public kt::GuiTest {
protected:
    struct Expected {
        std::string number, buyer, nip, issued, due, rate0; // rate0: "0 KR", "0 WDT", "0 EX"
        bool cash = false, paid = false;
        std::map<std::string, int64_t> net; // per rate as FA(3) writes it ("23", "0 WDT", "zw")
        int64_t Net() const;
        int64_t Vat() const;
        int64_t Gross() const { return Net() + Vat(); }
        // The VAT of one rate: on the rate's net, half a grosz up.
        static int64_t VatOf(const std::string& rate, int64_t net);
    };

    void SetUp() override;
    void TearDown() override;

    // "1 234,56" and "1234,56" for grosze.
    static std::string PageAmount(int64_t grosze);
    static std::string CsvAmount(int64_t grosze);
    // The CSV's rows split at ";" (quotes undone); the byte-order mark and CR LF checked.
    static std::vector<std::vector<std::string>> CsvRows(const std::string& text);
    static std::string ReadFile(const std::string& path);
    // pdftotext -layout of a file, no-break spaces as blanks.
    static std::string PdfText(const std::string& path);
    static int PdfPages(const std::string& path);

    DataSandbox fData;
    kt::AlertResponder fAlerts;
    ScriptedPrintService fPrinter;
    std::string fFolder; // for the PDF and CSV files
    std::vector<Expected> fInvoices; // January's, the one with the unknown rate left out
    std::string fUnknownRateNumber;
    std::string fAcceptedNumber, fKsefNumber, fSentNumber, fFailedNumber;
};
