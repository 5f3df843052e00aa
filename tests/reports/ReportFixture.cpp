/*
 * Fills a sandbox database with invoices made by a fixed formula and keeps beside them, in
 * fInvoices, the figures a report on them should show. SetUp fixes today's date and captures
 * printed pages before it stores the rows; TearDown clears the date and the file panel's responder
 * again. The rows and the expected figures come from the same loop, so a change to one side needs
 * the matching change to the other. The remaining helpers serve the checks: some write amounts as
 * the CSV file or the page shows them, the others read those files back.
 */
#include "tests/reports/ReportFixture.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/storage/BFilePanel.h"
#include "store/DateRules.h"

namespace {

struct Buyer {
    const char* name;
    const char* nip;
    const char* zero; // what a 0 % line of this buyer is
};

const Buyer kBuyers[] = {
    {"Przedsiębiorstwo Handlowe „Żuraw” Sp. z o.o.", "725-001-22-32", "0 KR"},
    {"Hurtownia \"Ala; Ola\" s.c.", "584-111-09-88", "0 KR"},
    {"=HYPERLINK(\"http://zły.example\")", "573-000-12-33", "0 KR"},
    {"Milchwerk Bayern GmbH", "DE123456789", "0 WDT"},
    {"Uhren Zürich AG", "CHE-123.456.789 MWST", "0 EX"},
    {"Usługi Remontowo-Budowlane Jerzy Gąsior", "779-202-33-15", "0 KR"},
};
const char* const kRates[] = {"23", "8", "5", "0", "zw"};
// The termin column holds the place in this list counted from 1, so '2' means 14 days.
const int kTermDays[] = {7, 14, 21, 30, 60};

std::string Money(int64_t grosze)
{
    // The sign is printed apart from the digits: -5 / 100 is 0, which alone would lose the minus
    // of -0.05.
    const long long magnitude = grosze < 0 ? -static_cast<long long>(grosze) : static_cast<long long>(grosze);
    char text[32];
    std::snprintf(text, sizeof text, "%s%lld.%02lld", grosze < 0 ? "-" : "", magnitude / 100, magnitude % 100);
    return text;
}

std::string Quote(const std::string& text)
{
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("''") : std::string(1, c);
    return out + "'";
}

std::string RunCommand(const std::string& command)
{
    std::string out;
    // A command that cannot be started gives an empty text, the same as one that prints nothing.
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t got;
        while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0)
            out.append(buffer, got);
        pclose(pipe);
    }
    return out;
}

} // namespace

int64_t ReportFixture::Expected::VatOf(const std::string& rate, int64_t net)
{
    // Rates such as "0 WDT" and "zw" fall through to 0 %. Adding 50 before the division rounds
    // half up for a net of zero or more: 13712 at 8 % is 109696, and 109746 / 100 gives 1097, that
    // is 10.97.
    const int percent = rate == "23" ? 23 : rate == "8" ? 8 : rate == "5" ? 5 : 0;
    return (net * percent + 50) / 100;
}

int64_t ReportFixture::Expected::Net() const
{
    int64_t sum = 0;
    for (const auto& [rate, amount] : net)
        sum += amount;
    return sum;
}

int64_t ReportFixture::Expected::Vat() const
{
    int64_t sum = 0;
    for (const auto& [rate, amount] : net)
        sum += VatOf(rate, amount);
    return sum;
}

void ReportFixture::SetUp()
{
    SetTodayForTests("2027-02-10");
    fPrinter.Install();
    fFolder = fData.Path().substr(0, fData.Path().rfind('/'));
    fPrinter.CapturePdfIn(fFolder);
    fData.Exec("UPDATE config SET firma='Zakład Usług Technicznych „Wiśniewski i Syn” Sp. j.', ulica_nr='ul. Źródlana 14/3', "
               "kod='31-542', miasto='Kraków', nip='676-123-45-65', nr_konta='61 1090 1014 0000 0712 1981 2874', "
               "bank='Bank' WHERE id=1");
    std::string sql;
    for (int i = 1; i <= 130; i++) {
        const Buyer& buyer = kBuyers[i % 6];
        Expected invoice;
        char number[16];
        std::snprintf(number, sizeof number, "%04d/2027", i);
        invoice.number = number;
        invoice.buyer = buyer.name;
        invoice.nip = buyer.nip;
        invoice.rate0 = buyer.zero;
        // The days run from 1 to 28, so the whole loop stays inside January.
        invoice.issued = FormatDate(2027, 1, 1 + i % 28);
        invoice.cash = i % 4 == 0;
        const int term = 1 + i % 5;
        invoice.due = GetDateSet(invoice.issued, kTermDays[term - 1]);
        sql += "INSERT INTO documents (id, numer, suma_brutto, data_wystawienia, data_sprzedazy, forma_platnosci, "
               "nabywca_nazwa, nabywca_adres, nabywca_kod, nabywca_miasto, nabywca_nip, termin) VALUES (" +
               std::to_string(i) + ", '" + invoice.number + "', '0.00', '" + invoice.issued + "', '" + invoice.issued +
               "', '" + (invoice.cash ? "0" : "1") + "', " + Quote(buyer.name) + ", 'ul. Długa 1', '00-950', " +
               "'Warszawa', " + Quote(buyer.nip) + ", '" + std::to_string(term) + "');\n";
        for (int j = 0; j < 1 + i % 3; j++) {
            // At most three neighbours from a list of five, so no invoice has the same rate twice.
            const std::string rate = kRates[(i + j) % 5];
            // Between 1 and 2000000 grosze, so no line is worth zero. Invoice 1 gets 13712 and
            // 104815; AddCorrections in ReportsTest.cpp repeats such amounts as texts (137.12,
            // 1048.15) and has to follow a change here.
            const int64_t net = (int64_t(i) * 13711 + int64_t(j) * 91103) % 2000000 + 1;
            // The row stores a plain "0", while the expected net is filed under the buyer's own
            // kind of 0 %.
            invoice.net[rate == "0" ? buyer.zero : rate] += net;
            sql += "INSERT INTO documents_zamowienie (id_document, nazwa, ilosc, jm, suma_netto, vat, pkwiu, netto) "
                   "VALUES ('" + std::to_string(i) + "', 'Towar " + std::to_string(j) + "', '1', 'szt.', '" + Money(net) +
                   "', '" + rate + "', '', '" + Money(net) + "');\n";
        }
        // Marked: every seventh paid on 20 January; cash every eleventh unpaid.
        if (i % 7 == 0)
            sql += "INSERT INTO invoice_payments (document_id, paid, paid_on) VALUES (" + std::to_string(i) +
                   ", 1, '2027-01-20');\n";
        else if (invoice.cash && i % 11 == 0)
            sql += "INSERT INTO invoice_payments (document_id, paid) VALUES (" + std::to_string(i) + ", 0);\n";
        // Cash without a payment row counts as paid, so among the cash invoices just 44 and 88 are
        // unpaid. A transfer is paid only where the number divides by seven.
        invoice.paid = i % 7 == 0 || (invoice.cash && i % 11 != 0);
        fInvoices.push_back(invoice);
    }
    // Invoice id n stands at index n - 1.
    fAcceptedNumber = fInvoices[2].number; // id 3
    fSentNumber = fInvoices[4].number;     // id 5
    fFailedNumber = fInvoices[5].number;   // id 6
    fKsefNumber = "6761234565-20270103-79EDCDF940DE-B9";
    sql += "INSERT INTO ksef_invoices (document_id, environment, status, ksef_number, error_text) VALUES "
           "(3, 'test', 'accepted', '" + fKsefNumber + "', NULL), (5, 'test', 'sent', NULL, NULL), "
           "(6, 'test', 'unsent', NULL, 'Brak połączenia z internetem'), (8, 'test', 'rejected', NULL, 'kod 450');\n";
    // A rate FA(3) does not know; and the days either side of January.
    fUnknownRateNumber = "0131/2027";
    // None of these three enters fInvoices, so tests that count rows add the first one by hand.
    sql += "INSERT INTO documents (id, numer, data_wystawienia, forma_platnosci, nabywca_nazwa, nabywca_nip, termin) "
           "VALUES (131, '0131/2027', '2027-01-15', '1', 'Stara Firma', '725-001-22-32', '1'), "
           "(132, '0200/2026', '2026-12-31', '1', 'Przed', '725-001-22-32', '1'), "
           "(133, '0001/2027-02', '2027-02-01', '1', 'Po', '725-001-22-32', '1');\n"
           "INSERT INTO documents_zamowienie (id_document, nazwa, ilosc, suma_netto, vat, netto) VALUES "
           "('131', 'Stary towar', '1', '10.00', '12', '10.00'), ('132', 'Przed', '1', '99.00', '23', '99.00'), "
           "('133', 'Po', '1', '77.00', '23', '77.00');\n";
    fData.Exec(sql);
}

void ReportFixture::TearDown()
{
    // Both settings are made outside the fixture object and would otherwise reach the next test.
    BFilePanel::SetResponder(nullptr);
    SetTodayForTests("");
    kt::GuiTest::TearDown();
}

std::string ReportFixture::CsvAmount(int64_t grosze)
{
    std::string text = Money(grosze);
    text[text.find('.')] = ',';
    return text;
}

std::string ReportFixture::PageAmount(int64_t grosze)
{
    // The minus is put in front before grouping, so it is not counted as a digit.
    if (grosze < 0)
        return "-" + PageAmount(-grosze);
    std::string whole = std::to_string(grosze / 100), grouped;
    for (size_t i = 0; i < whole.size(); i++) {
        // A blank goes in wherever a multiple of three digits is left: 1234567 has the whole part
        // "12345", gets its blank before the "3" and ends as "12 345,67".
        if (i > 0 && (whole.size() - i) % 3 == 0)
            grouped += ' ';
        grouped += whole[i];
    }
    return grouped + "," + CsvAmount(grosze).substr(CsvAmount(grosze).size() - 2);
}

std::vector<std::vector<std::string>> ReportFixture::CsvRows(const std::string& text)
{
    EXPECT_EQ(text.substr(0, 3), "\xEF\xBB\xBF") << "the byte-order mark";
    // There is at least one cell in each row from the start, so callers may read row[0] without a
    // check.
    std::vector<std::vector<std::string>> rows(1, std::vector<std::string>(1));
    bool quoted = false;
    for (size_t i = 3; i < text.size(); i++) {
        const char c = text[i];
        if (quoted) {
            // A doubled quote inside a quoted cell stands for one quote; the index moves past
            // both.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"')
                rows.back().back() += text[++i];
            else if (c == '"')
                quoted = false;
            else
                rows.back().back() += c;
        } else if (c == '"') {
            quoted = true;
        } else if (c == ';') {
            rows.back().emplace_back();
        } else if (c == '\r') {
            EXPECT_EQ(text[i + 1], '\n') << "lines end with CR LF";
        } else if (c == '\n') {
            rows.emplace_back(1);
        } else {
            rows.back().back() += c;
        }
    }
    // The line end that closes the file opens one more empty row, dropped here. Blank lines
    // further up stay as rows of one empty cell, which Section and Table in the tests use as the
    // end of a table. A file that could not be read ends up with no rows.
    if (rows.back().size() == 1 && rows.back()[0].empty())
        rows.pop_back();
    return rows;
}

std::string ReportFixture::ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string ReportFixture::PdfText(const std::string& path)
{
    std::string text = RunCommand("pdftotext -layout '" + path + "' - 2>/dev/null");
    // The two bytes are a UTF-8 no-break space. PageAmount groups with plain blanks, so amounts
    // would not be found without this.
    for (size_t at; (at = text.find("\xC2\xA0")) != std::string::npos;)
        text.replace(at, 2, " ");
    return text;
}

int ReportFixture::PdfPages(const std::string& path)
{
    const std::string info = RunCommand("pdfinfo '" + path + "' 2>/dev/null");
    const size_t at = info.find("Pages:");
    // The 6 skips "Pages:"; atoi passes over the blanks after it. Without that line the count is
    // 0.
    return at == std::string::npos ? 0 : std::atoi(info.c_str() + at + 6);
}
