// The "Zestawienia" of a fixture January, read back from their CSV files and their
// printed PDF, every total checked against sums made here line by line, and the sales
// register's per-rate totals against the invoices' own FA(3) files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <set>

#include "ksef/Fa3Builder.h"
#include "ksef/KsefReader.h"
#include "platform/interface/BButton.h"
#include "platform/interface/BTextControl.h"
#include "platform/storage/BFilePanel.h"
#include "reports/CZestawienie.h"
#include "reports/ReportView.h"
#include "store/DateRules.h"
#include "store/dbSQL.h"
#include "tests/reports/ReportFixture.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

class ReportsTest : public ReportFixture {
protected:
    // The kind's window with January typed in, as a user types it.
    CZestawienie* Open(const ReportKind& kind)
    {
        auto* window = new CZestawienie(BRect(10, 30, 750, 580), kind);
        window->Show();
        kt::RunUntilIdle();
        Type(window->FromField(), "1.01.2027");
        Type(window->ToField(), "31.01.2027");
        return window;
    }
    static void Type(BTextControl* field, const char* text)
    {
        kt::ClearText(field);
        kt::Type(field, text);
        kt::Press(field, kt::Key::Enter);
        kt::RunUntilIdle();
    }
    // "Zapisz CSV..." answered with a file of the test's folder: its rows.
    Rows SaveCsv(CZestawienie* window)
    {
        const std::string path = fFolder + "/zestawienie.csv";
        BFilePanel::SetResponder([path](const BFilePanel::Shown& shown) {
            EXPECT_NE(shown.name.find(".csv"), std::string::npos) << shown.name;
            return path;
        });
        kt::Click(kt::Find<BButton>(window, "csv"));
        kt::RunUntilIdle();
        return CsvRows(ReadFile(path));
    }
    // "Drukuj": the PDF's text, and its pages in *pages.
    std::string Print(CZestawienie* window, int* pages)
    {
        const size_t jobs = fPrinter.Jobs().size();
        kt::Click(kt::Find<BButton>(window, "drukuj"));
        kt::RunUntilIdle();
        EXPECT_EQ(fPrinter.Jobs().size(), jobs + 1);
        const std::string pdf = fFolder + "/" + std::to_string(jobs + 1) + "-" + fPrinter.Jobs().back().name + ".pdf";
        *pages = PdfPages(pdf);
        EXPECT_EQ(*pages, window->View()->CountPages());
        return PdfText(pdf);
    }
    // The rows of the CSV section titled `title`: its column names first.
    static Rows Section(const Rows& rows, const std::string& title)
    {
        Rows section;
        bool in = false;
        for (const auto& row : rows) {
            if (row.size() == 1 && row[0].empty() && in && !section.empty())
                break;
            if (in)
                section.push_back(row);
            if (row.size() == 1 && row[0] == title)
                in = true;
        }
        return section;
    }
    static size_t Column(const Rows& section, const std::string& title)
    {
        const auto& names = section.at(0);
        return size_t(std::find(names.begin(), names.end(), title) - names.begin());
    }
    // The CSV section of the only table of a report without section titles.
    static Rows Table(const Rows& rows, const std::string& firstColumn)
    {
        Rows table;
        for (const auto& row : rows) {
            if (!table.empty() && row.size() == 1 && row[0].empty())
                break; // the blank line after it
            if (!table.empty() || row[0] == firstColumn)
                table.push_back(row);
        }
        return table;
    }
    static bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
};

TEST_F(ReportsTest, TheSalesRegisterSumsEachRateAsItsInvoicesDoOnPaperAndInTheFile)
{
    CZestawienie* window = Open(ReportKind::CurrentMonth());
    const Rows csv = SaveCsv(window);
    ASSERT_FALSE(csv.empty());
    EXPECT_EQ(csv[0][0], "Podsumowanie - bieżący miesiąc");

    // Independently: each rate's net, VAT on that net per invoice, gross.
    std::map<std::string, std::array<int64_t, 3>> expected;
    std::map<std::string, size_t> counted;
    int64_t net = 0, vat = 0;
    for (const Expected& invoice : fInvoices)
        for (const auto& [rate, amount] : invoice.net) {
            const int64_t tax = Expected::VatOf(rate, amount);
            expected[rate][0] += amount;
            expected[rate][1] += tax;
            expected[rate][2] += amount + tax;
            counted[rate]++;
            net += amount;
            vat += tax;
        }
    const Rows rates = Section(csv, "Sumy według stawek VAT");
    ASSERT_EQ(rates.size(), expected.size() + 2) << "the names, a row per rate, the total";
    const size_t rateColumn = Column(rates, "Stawka"), netColumn = Column(rates, "Netto"),
                 vatColumn = Column(rates, "VAT"), grossColumn = Column(rates, "Brutto"),
                 countColumn = Column(rates, "Faktur");
    std::vector<std::string> order;
    for (size_t r = 1; r + 1 < rates.size(); r++) {
        const auto& row = rates[r];
        const std::string& rate = row[rateColumn];
        order.push_back(rate);
        ASSERT_TRUE(expected.count(rate)) << rate;
        EXPECT_EQ(row[netColumn], CsvAmount(expected[rate][0])) << rate;
        EXPECT_EQ(row[vatColumn], CsvAmount(expected[rate][1])) << rate;
        EXPECT_EQ(row[grossColumn], CsvAmount(expected[rate][2])) << rate;
        EXPECT_EQ(row[countColumn], std::to_string(counted[rate])) << rate;
    }
    EXPECT_EQ(order, (std::vector<std::string>{"23", "8", "5", "0 KR", "0 WDT", "0 EX", "zw"})) << "FA(3)'s order";
    const auto& total = rates.back();
    EXPECT_EQ(total[0], "Razem");
    EXPECT_EQ(total[netColumn], CsvAmount(net));
    EXPECT_EQ(total[vatColumn], CsvAmount(vat));
    EXPECT_EQ(total[grossColumn], CsvAmount(net + vat));
    EXPECT_EQ(total[countColumn], "130") << "the invoice whose rate FA(3) does not know is not counted";

    // Each invoice once, with its KSeF number or the mark of one outside KSeF.
    const Rows invoices = Section(csv, "Faktury");
    const size_t numberColumn = Column(invoices, "Nr faktury"), markColumn = Column(invoices, "KSeF / oznaczenie");
    std::map<std::string, std::set<std::string>> marks;
    for (size_t r = 1; r < invoices.size(); r++)
        marks[invoices[r][numberColumn]].insert(invoices[r][markColumn]);
    EXPECT_EQ(marks.size(), fInvoices.size() + 1);
    EXPECT_EQ(marks[fAcceptedNumber], std::set<std::string>{fKsefNumber});
    EXPECT_EQ(marks[fSentNumber], std::set<std::string>{"wysłana"});
    EXPECT_EQ(marks[fFailedNumber], std::set<std::string>{"BFK"});
    EXPECT_EQ(marks["0001/2027"], std::set<std::string>{"BFK"});
    EXPECT_FALSE(marks.count("0200/2026") || marks.count("0001/2027-02")) << "outside the period";
    EXPECT_TRUE(std::any_of(csv.begin(), csv.end(), [this](const std::vector<std::string>& row) {
        return Has(row[0], "Faktura " + fUnknownRateNumber + " pominięta w sumach") && Has(row[0], "\"12\"");
    })) << "the invoice left out is named, with why";

    // On paper: several pages, each numbered; the same totals.
    int pages = 0;
    const std::string text = Print(window, &pages);
    EXPECT_GT(pages, 2);
    EXPECT_TRUE(Has(text, "Strona 1 z " + std::to_string(pages))) << text.substr(0, 400);
    EXPECT_TRUE(Has(text, "Strona " + std::to_string(pages) + " z " + std::to_string(pages)));
    EXPECT_TRUE(Has(text, "Sumy według stawek VAT (cd.)") || Has(text, "Faktury (cd.)"));
    for (const auto& [rate, sums] : expected)
        EXPECT_TRUE(Has(text, PageAmount(sums[0])) && Has(text, PageAmount(sums[1])) && Has(text, PageAmount(sums[2])))
            << rate;
    for (const std::string& line : {PageAmount(net), PageAmount(vat), PageAmount(net + vat)})
        EXPECT_TRUE(Has(text, line)) << line;
    for (const Expected& invoice : fInvoices)
        EXPECT_TRUE(Has(text, invoice.number)) << invoice.number;
}

// The register's per-rate totals are the invoices' own P_13_x and P_14_x added up.
TEST_F(ReportsTest, TheRegistersFieldTotalsAreTheSumsOfTheInvoicesFa3Fields)
{
    CZestawienie* window = Open(ReportKind::Last30Days());
    Type(window->FromField(), "2027-01-01"); // the whole of January
    const Rows rates = Section(SaveCsv(window), "Sumy według stawek VAT");
    ASSERT_GT(rates.size(), 2u);
    std::map<std::string, int64_t> reported;
    auto grosze = [](std::string text) {
        text.erase(std::remove(text.begin(), text.end(), ','), text.end());
        return std::stoll(text);
    };
    for (size_t r = 1; r + 1 < rates.size(); r++) {
        reported[rates[r][Column(rates, "Pole netto")]] += grosze(rates[r][Column(rates, "Netto")]);
        const std::string vatField = rates[r][Column(rates, "Pole VAT")];
        if (!vatField.empty())
            reported[vatField] += grosze(rates[r][Column(rates, "VAT")]);
    }

    dbSQL db;
    KsefSeller seller;
    std::vector<KsefInvoice> invoices;
    std::vector<int64_t> missing;
    std::string error;
    KsefReader reader(db);
    ASSERT_TRUE(reader.ReadSeller(&seller, &error)) << error;
    KsefReader::Selection january;
    january.from = "2027-01-01";
    january.to = "2027-01-31";
    ASSERT_TRUE(reader.ReadInvoices(january, &invoices, &missing, &error)) << error;
    Fa3Builder::Options options;
    options.createdAt = "2027-02-10T10:00:00Z";
    options.today = "2027-02-10";
    options.zwBasis = "art. 43 ust. 1 pkt 29 ustawy o VAT";
    const Fa3Builder builder(seller, options);
    std::map<std::string, int64_t> fromFiles;
    size_t built = 0;
    for (const KsefInvoice& invoice : invoices) {
        std::string xml, reason;
        if (!builder.Build(invoice, &xml, &reason)) {
            EXPECT_EQ(invoice.numer, fUnknownRateNumber) << reason;
            continue;
        }
        built++;
        for (size_t at = xml.find("<P_1"); at != std::string::npos; at = xml.find("<P_1", at + 1)) {
            const size_t close = xml.find('>', at);
            const std::string field = xml.substr(at + 1, close - at - 1);
            if (field.rfind("P_13_", 0) != 0 && field.rfind("P_14_", 0) != 0)
                continue;
            const std::string value = xml.substr(close + 1, xml.find('<', close) - close - 1);
            fromFiles[field] += std::llround(std::stod(value) * 100);
        }
    }
    EXPECT_EQ(built, fInvoices.size());
    EXPECT_EQ(reported, fromFiles);
}

TEST_F(ReportsTest, TheInvoiceListAddsUpAndItsFileIsSafeForASpreadsheet)
{
    CZestawienie* window = Open(ReportKind::InvoiceList());
    const Rows csv = SaveCsv(window);
    const Rows table = Table(csv, "Nr faktury");
    ASSERT_EQ(table.size(), fInvoices.size() + 3) << "the names, every invoice, the total";
    const size_t gross = Column(table, "Brutto"), net = Column(table, "Netto"), vat = Column(table, "VAT"),
                 buyer = Column(table, "Nabywca"), payment = Column(table, "Zapłata"), ksef = Column(table, "KSeF");
    int64_t netSum = 0, vatSum = 0;
    std::map<std::string, std::vector<std::string>> byNumber;
    for (size_t r = 1; r + 1 < table.size(); r++)
        byNumber[table[r][0]] = table[r];
    for (const Expected& invoice : fInvoices) {
        const auto& row = byNumber[invoice.number];
        ASSERT_FALSE(row.empty()) << invoice.number;
        EXPECT_EQ(row[gross], CsvAmount(invoice.Gross())) << invoice.number;
        EXPECT_EQ(row[buyer].substr(row[buyer][0] == '\'' ? 1 : 0), invoice.buyer);
        netSum += invoice.Net();
        vatSum += invoice.Vat();
    }
    EXPECT_EQ(byNumber[fUnknownRateNumber][gross], "—");
    const auto& total = table.back();
    EXPECT_EQ(total[net], CsvAmount(netSum));
    EXPECT_EQ(total[vat], CsvAmount(vatSum));
    EXPECT_EQ(total[gross], CsvAmount(netSum + vatSum));

    // A formula is not a formula; a ";" and quotes survive; payment and KSeF as the list says them.
    EXPECT_EQ(byNumber["0002/2027"][buyer], "'=HYPERLINK(\"http://zły.example\")");
    EXPECT_EQ(byNumber["0001/2027"][buyer], "Hurtownia \"Ala; Ola\" s.c.");
    EXPECT_EQ(byNumber["0007/2027"][payment], "zapłacona 2027-01-20");
    EXPECT_EQ(byNumber["0004/2027"][payment], "zapłacona 2027-01-05") << "cash, on the day of issue";
    EXPECT_EQ(byNumber["0001/2027"][payment], "po terminie (25 dni)") << "issued 01-02, 14 days";
    EXPECT_EQ(byNumber[fAcceptedNumber][ksef], fKsefNumber);
    EXPECT_EQ(byNumber[fSentNumber][ksef], "wysłana");
    EXPECT_EQ(byNumber[fFailedNumber][ksef], "błąd wysyłki");
    EXPECT_EQ(byNumber["0008/2027"][ksef], "odrzucona");
    EXPECT_EQ(byNumber["0009/2027"][ksef], "poza KSeF");
    const std::string raw = ReadFile(fFolder + "/zestawienie.csv");
    EXPECT_TRUE(Has(raw, ";\"Hurtownia \"\"Ala; Ola\"\" s.c.\";")) << "quoted as spreadsheets read it";

    int pages = 0;
    const std::string text = Print(window, &pages);
    EXPECT_GT(pages, 1);
    for (const std::string& amount : {PageAmount(netSum), PageAmount(vatSum), PageAmount(netSum + vatSum)})
        EXPECT_TRUE(Has(text, amount)) << amount;
    EXPECT_TRUE(Has(text, fKsefNumber.substr(0, 20))) << "a KSeF number whole, over two lines";
}

TEST_F(ReportsTest, TheUnpaidAreListedLongestOverdueFirstWithTotalsPerBuyer)
{
    CZestawienie* window = Open(ReportKind::Unpaid());
    const Rows csv = SaveCsv(window);
    const Rows invoices = Section(csv, "Faktury niezapłacone");
    const size_t days = Column(invoices, "Po terminie"), owed = Column(invoices, "Do zapłaty"),
                 due = Column(invoices, "Termin");
    std::map<std::string, const Expected*> byNumber;
    std::map<std::string, std::pair<int64_t, int64_t>> perBuyer; // total, overdue
    int64_t total = 0;
    size_t unpaid = 0;
    for (const Expected& invoice : fInvoices) {
        byNumber[invoice.number] = &invoice;
        if (invoice.paid)
            continue;
        unpaid++;
        total += invoice.Gross();
        perBuyer[invoice.buyer].first += invoice.Gross();
        perBuyer[invoice.buyer].second += invoice.due < "2027-02-10" ? invoice.Gross() : 0;
    }
    ASSERT_EQ(invoices.size(), unpaid + 1 /* unknown rate */ + 1 /* names */ + 2 /* totals */);
    int64_t last = 1 << 30;
    std::string lastDue;
    bool notYetDue = false;
    for (size_t r = 1; r + 2 < invoices.size(); r++) {
        const auto& row = invoices[r];
        if (row[0] == fUnknownRateNumber)
            continue;
        const Expected* invoice = byNumber[row[0]];
        ASSERT_NE(invoice, nullptr) << row[0];
        EXPECT_FALSE(invoice->paid) << row[0];
        EXPECT_EQ(row[due], invoice->due);
        EXPECT_EQ(row[owed], CsvAmount(invoice->Gross()));
        int64_t late = 0;
        DaysBetween(invoice->due, "2027-02-10", &late);
        const int64_t shown = row[days].empty() ? 0 : std::stoll(row[days]);
        EXPECT_EQ(shown, late > 0 ? late : 0) << row[0];
        if (late > 0) {
            EXPECT_FALSE(notYetDue) << row[0] << ": the overdue come first";
            EXPECT_LE(late, last) << row[0] << ": the longest overdue first";
            last = late;
        } else {
            EXPECT_GE(invoice->due, lastDue) << row[0] << ": then by due date";
            lastDue = invoice->due;
            notYetDue = true;
        }
    }
    EXPECT_EQ(invoices[invoices.size() - 2][owed], CsvAmount(total));

    const Rows buyers = Section(csv, "Razem według nabywców");
    ASSERT_EQ(buyers.size(), perBuyer.size() + 1 /* Stara Firma */ + 2);
    for (size_t r = 1; r + 1 < buyers.size(); r++) {
        const std::string name = buyers[r][0].substr(buyers[r][0][0] == '\'' ? 1 : 0);
        if (name == "Stara Firma")
            continue;
        ASSERT_TRUE(perBuyer.count(name)) << name;
        EXPECT_EQ(buyers[r][Column(buyers, "Do zapłaty")], CsvAmount(perBuyer[name].first)) << name;
        EXPECT_EQ(buyers[r][Column(buyers, "Po terminie")], CsvAmount(perBuyer[name].second)) << name;
    }
    EXPECT_EQ(buyers.back()[Column(buyers, "Do zapłaty")], CsvAmount(total));

    int pages = 0;
    const std::string text = Print(window, &pages);
    EXPECT_TRUE(Has(text, PageAmount(total)));
    for (const auto& [name, sums] : perBuyer)
        EXPECT_TRUE(Has(text, PageAmount(sums.first))) << name;
}

// A correction invoice is not added up as if it were an invoice of its own (its signed
// difference is not stated by these reports yet): each report names it below its rows and
// its totals stay those of the invoices.
TEST_F(ReportsTest, ACorrectionIsNamedAndLeftOutOfEveryTotal)
{
    for (const ReportKind* kind : {&ReportKind::InvoiceList(), &ReportKind::Unpaid(), &ReportKind::CurrentMonth()}) {
        SCOPED_TRACE(kind->title);
        CZestawienie* before = Open(*kind);
        const Rows invoicesOnly = SaveCsv(before);
        kt::CloseWindow(before);
        kt::RunUntilIdle();
        fData.Exec("INSERT OR REPLACE INTO documents (id, numer, suma_brutto, data_wystawienia, forma_platnosci, "
                   "nabywca_nazwa, nabywca_nip, termin) VALUES (140, '0001/KOR/2027', '-12.30', '2027-01-20', '1', "
                   "'Przed', '725-001-22-32', '1');"
                   "INSERT OR REPLACE INTO documents_zamowienie (id, id_document, nazwa, ilosc, suma_netto, vat, netto) "
                   "VALUES (9000, '140', 'Zwrot', '1', '90.00', '23', '90.00');"
                   "INSERT OR REPLACE INTO document_corrections (document_id, corrected_id, based_on_id, reason, effect) "
                   "VALUES (140, 1, 1, 'zwrot', '1')");
        CZestawienie* after = Open(*kind);
        Rows withCorrection = SaveCsv(after);
        kt::CloseWindow(after);
        kt::RunUntilIdle();
        ASSERT_FALSE(withCorrection.empty());
        EXPECT_EQ(withCorrection.back()[0],
                  "Faktury korygujące tego okresu nie są jeszcze ujęte w tym zestawieniu: 0001/KOR/2027.");
        withCorrection.pop_back();
        EXPECT_EQ(withCorrection, invoicesOnly) << "every row and total as without it";
        fData.Exec("DELETE FROM document_corrections; DELETE FROM documents WHERE id=140");
    }
}

TEST_F(ReportsTest, ThePeriodIsProposedTypedAndRefusedWhenItIsNoPeriod)
{
    const struct {
        const ReportKind& kind;
        const char* from;
        const char* to;
    } proposed[] = {
        {ReportKind::CurrentMonth(), "2027-02-01", "2027-02-28"},
        {ReportKind::Last30Days(), "2027-01-12", "2027-02-10"},
        {ReportKind::InvoiceList(), "2027-01-01", "2027-12-31"},
        {ReportKind::Unpaid(), "2026-12-31", "2027-02-10"}, // from the first invoice
    };
    for (const auto& p : proposed) {
        auto* window = new CZestawienie(BRect(10, 30, 750, 580), p.kind);
        window->Show();
        kt::RunUntilIdle();
        EXPECT_EQ(kt::Text(window->FromField()), p.from) << p.kind.title;
        EXPECT_EQ(kt::Text(window->ToField()), p.to) << p.kind.title;
        EXPECT_STREQ(window->Title(), p.kind.title);
        kt::CloseWindow(window);
        kt::RunUntilIdle();
    }

    CZestawienie* window = Open(ReportKind::InvoiceList());
    const int32 january = window->View()->CountPages();
    Type(window->ToField(), "30.02.2027");
    ASSERT_EQ(fAlerts.Count(), 1u);
    EXPECT_TRUE(Has(fAlerts.Last().text, "RRRR-MM-DD")) << fAlerts.Last().text;
    Type(window->ToField(), "2026-12-01");
    ASSERT_EQ(fAlerts.Count(), 2u);
    EXPECT_TRUE(Has(fAlerts.Last().text, "późniejsza")) << fAlerts.Last().text;
    EXPECT_EQ(window->View()->CountPages(), january) << "the last good report stays";
    Type(window->ToField(), "5.1.2027");
    EXPECT_EQ(kt::Text(window->ToField()), "2027-01-05");
    EXPECT_LT(window->View()->CountPages(), january);
    kt::Press(window->ToField(), kt::Key::Escape);
    kt::RunUntilIdle();
    EXPECT_FALSE(kt::IsLive(window));
}

} // namespace
