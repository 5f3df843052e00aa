// The "Zestawienia" of a fixture January, read back from their CSV files and their
// printed PDF, every total checked against sums made here line by line, and the sales
// register's per-rate totals against the invoices' own FA(3) files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <array>
#include <map>
#include <set>
#include <tuple>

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

// Drives a report window the way a user does and turns what it writes back into rows and text. The
// expected side comes from the fixture's fInvoices, from Correction, or from the FA(3) files built
// in FileFields, not from the report code.
class ReportsTest : public ReportFixture {
protected:
    // The kind's window with January typed in, as a user types it.
    CZestawienie* Open(const ReportKind& kind)
    {
        auto* window = new CZestawienie(BRect(10, 30, 750, 580), kind);
        window->Show();
        kt::RunUntilIdle();
        // The start goes in first. The current month is proposed as February, and an end of 31
        // January typed before the start was moved would lie ahead of it and be refused with an
        // alert.
        Type(window->FromField(), "1.01.2027");
        Type(window->ToField(), "31.01.2027");
        return window;
    }
    static void Type(BTextControl* field, const char* text)
    {
        // The field already holds a proposed date, so it is emptied first; Enter then hands the
        // new text to the window.
        kt::ClearText(field);
        kt::Type(field, text);
        kt::Press(field, kt::Key::Enter);
        kt::RunUntilIdle();
    }
    // "Zapisz CSV..." answered with a file of the test's folder: its rows.
    Rows SaveCsv(CZestawienie* window)
    {
        // One name for every save, so a later save in the same test replaces the earlier file.
        const std::string path = fFolder + "/zestawienie.csv";
        // The path is captured by value because the responder stays installed after this method
        // returns, until TearDown or the next save.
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
        // Counted before the click: the new job's file is numbered one higher, so the first print
        // of a test is "1-" and the job's name.
        const size_t jobs = fPrinter.Jobs().size();
        kt::Click(kt::Find<BButton>(window, "drukuj"));
        kt::RunUntilIdle();
        EXPECT_EQ(fPrinter.Jobs().size(), jobs + 1);
        const std::string pdf = fFolder + "/" + std::to_string(jobs + 1) + "-" + fPrinter.Jobs().back().name + ".pdf";
        *pages = PdfPages(pdf);
        // The pages on screen and the pages in the PDF have to agree.
        EXPECT_EQ(*pages, window->View()->CountPages());
        return PdfText(pdf);
    }
    // The rows of the CSV section titled `title`: its column names first.
    static Rows Section(const Rows& rows, const std::string& title)
    {
        Rows section;
        bool in = false;
        for (const auto& row : rows) {
            // A blank row ends the section only after something has been collected.
            if (row.size() == 1 && row[0].empty() && in && !section.empty())
                break;
            if (in)
                section.push_back(row);
            // Tested after the push above, so the title row itself stays out and the column names
            // come first. A title that is not found gives an empty section.
            if (row.size() == 1 && row[0] == title)
                in = true;
        }
        return section;
    }
    static size_t Column(const Rows& section, const std::string& title)
    {
        // at() throws when the section is empty, so a missing table stops the test here.
        const auto& names = section.at(0);
        // The title must be among the names; otherwise the result is the number of columns, which
        // is no valid index into a row.
        return size_t(std::find(names.begin(), names.end(), title) - names.begin());
    }
    // The CSV section of the only table of a report without section titles.
    static Rows Table(const Rows& rows, const std::string& firstColumn)
    {
        Rows table;
        for (const auto& row : rows) {
            if (!table.empty() && row.size() == 1 && row[0].empty())
                break; // the blank line after it
            // Starts at the row of column names and keeps it as row 0, so Column works on the
            // result just as it does on a Section.
            if (!table.empty() || row[0] == firstColumn)
                table.push_back(row);
        }
        return table;
    }
    static bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
    static int64_t Grosze(std::string text)
    {
        // Dropping the separator turns an amount with two decimals into grosze: "-37,12" becomes
        // -3712, and "100.00" becomes 10000. It suits CSV amounts and the texts in AddCorrections;
        // the blanks of a page amount would cut the number short.
        text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == ',' || c == '.'; }), text.end());
        return std::stoll(text);
    }
    // The register's sums per FA(3) field, none of them zero.
    static std::map<std::string, int64_t> ReportedFields(const Rows& rates)
    {
        std::map<std::string, int64_t> reported;
        // Row 0 holds the names and the last row the total, so both are passed over. Written as r
        // + 1 < size, the test also holds for an empty table, where size - 1 would wrap around.
        for (size_t r = 1; r + 1 < rates.size(); r++) {
            // Added up, not assigned, so that rates reported under the same field end in one sum,
            // as they do in FileFields.
            reported[rates[r][Column(rates, "Pole netto")]] += Grosze(rates[r][Column(rates, "Netto")]);
            const std::string vatField = rates[r][Column(rates, "Pole VAT")];
            // A rate without a VAT field leaves this cell empty and adds just its net.
            if (!vatField.empty())
                reported[vatField] += Grosze(rates[r][Column(rates, "VAT")]);
        }
        return NonZero(reported);
    }
    // The P_13_x and P_14_x of January's FA(3) files added up, none of them zero; *built:
    // the files made.
    std::map<std::string, int64_t> FileFields(size_t* built)
    {
        dbSQL db;
        KsefSeller seller;
        std::vector<KsefInvoice> invoices;
        std::vector<int64_t> missing;
        std::string error;
        KsefReader reader(db);
        EXPECT_TRUE(reader.ReadSeller(&seller, &error)) << error;
        KsefReader::Selection january;
        january.from = "2027-01-01";
        january.to = "2027-01-31";
        EXPECT_TRUE(reader.ReadInvoices(january, &invoices, &missing, &error)) << error;
        Fa3Builder::Options options;
        // Fixed times keep the files independent of the clock; today matches the date SetUp sets.
        options.createdAt = "2027-02-10T10:00:00Z";
        options.today = "2027-02-10";
        options.zwBasis = "art. 43 ust. 1 pkt 29 ustawy o VAT";
        const Fa3Builder builder(seller, options);
        std::map<std::string, int64_t> fromFiles;
        *built = 0;
        for (const KsefInvoice& invoice : invoices) {
            std::string xml, reason;
            // A refusal is accepted for the invoice with the unknown rate alone. For any other it
            // fails the test and prints the builder's reason.
            if (!builder.Build(invoice, &xml, &reason)) {
                EXPECT_EQ(invoice.numer, fUnknownRateNumber) << reason;
                continue;
            }
            ++*built;
            // The search text also meets fields such as P_1 or P_15, which the prefix test below
            // drops. Closing tags start with "</" and do not match.
            for (size_t at = xml.find("<P_1"); at != std::string::npos; at = xml.find("<P_1", at + 1)) {
                const size_t close = xml.find('>', at);
                const std::string field = xml.substr(at + 1, close - at - 1);
                // rfind with position 0 looks at the start of the text only, so this asks whether
                // the name begins with the prefix.
                if (field.rfind("P_13_", 0) != 0 && field.rfind("P_14_", 0) != 0)
                    continue;
                const std::string value = xml.substr(close + 1, xml.find('<', close) - close - 1);
                // Rounded, not cut: 1.15 times 100 is slightly under 115 in floating point and
                // would turn into 114.
                fromFiles[field] += std::llround(std::stod(value) * 100);
            }
        }
        return NonZero(fromFiles);
    }
    // Lets two sets of sums compare equal when one side states a field as 0.00 and the other
    // leaves it out.
    static std::map<std::string, int64_t> NonZero(std::map<std::string, int64_t> sums)
    {
        for (auto it = sums.begin(); it != sums.end();)
            it = it->second == 0 ? sums.erase(it) : std::next(it);
        return sums;
    }

    // A correction of one of January's invoices: per rate its net before and after.
    struct Correction {
        std::string number;
        // Keyed by the rate as FA(3) writes it, in grosze: first is before, second is after.
        std::map<std::string, std::pair<int64_t, int64_t>> net;
        // For 0001/KOR/2027 the 8 % net goes from 137.12 to 100.00 and the 5 % net stays, which
        // gives -37.12.
        int64_t NetDifference() const
        {
            int64_t sum = 0;
            for (const auto& [rate, amounts] : net)
                sum += amounts.second - amounts.first;
            return sum;
        }
        // Each state is rounded on its own and then subtracted. For 0001/KOR/2027 that is 8.00 -
        // 10.97 = -2.97; VatOf applied to the difference of -37.12 would give -2.96, since its
        // rounding is meant for a net of zero or more.
        int64_t VatDifference() const
        {
            int64_t sum = 0;
            for (const auto& [rate, amounts] : net)
                sum += Expected::VatOf(rate, amounts.second) - Expected::VatOf(rate, amounts.first);
            return sum;
        }
    };
    // Three corrections issued on 20 January: a price down (0001/2027), to zero
    // (0002/2027) and a line added (0003/2027); each line as {name, quantity, net, rate}.
    std::vector<Correction> AddCorrections()
    {
        using Lines = std::vector<std::array<const char*, 4>>;
        // The ids stay clear of the fixture's 1 to 133. The lines before repeat the amounts SetUp
        // computes for invoices 1 to 3, so 274.23, for example, is 2 * 13711 + 1 grosze.
        const struct {
            int id, corrected;
            const char* number;
            Lines before, after;
        } made[] = {
            {140, 1, "0001/KOR/2027", {{"Towar 0", "1", "137.12", "8"}, {"Towar 1", "1", "1048.15", "5"}},
             {{"Towar 0", "1", "100.00", "8"}, {"Towar 1", "1", "1048.15", "5"}}},
            {141, 2, "0002/KOR/2027",
             {{"Towar 0", "1", "274.23", "5"}, {"Towar 1", "1", "1185.26", "0"}, {"Towar 2", "1", "2096.29", "zw"}},
             {{"Towar 0", "0", "0.00", "5"}, {"Towar 1", "0", "0.00", "0"}, {"Towar 2", "0", "0.00", "zw"}}},
            {142, 3, "0003/KOR/2027", {{"Towar 0", "1", "411.34", "0"}},
             {{"Towar 0", "1", "411.34", "0"}, {"Montaż", "1", "50.00", "23"}}},
        };
        std::vector<Correction> corrections;
        std::string sql;
        for (const auto& one : made) {
            // Supplies the buyer, the tax number and the kind of 0 % of the invoice being
            // corrected.
            const Expected& corrected = fInvoices[size_t(one.corrected - 1)];
            const std::string id = std::to_string(one.id);
            // Doubles apostrophes for SQL. The fixture's own Quote is in an unnamed namespace of
            // another source file and cannot be called from here.
            auto quoted = [](const std::string& text) {
                std::string out = "'";
                for (char c : text)
                    out += c == '\'' ? std::string("''") : std::string(1, c);
                return out + "'";
            };
            // A correction is an ordinary documents row plus a document_corrections row, whose two
            // references both name the original invoice. It is a transfer with no payment row,
            // which matters for the check of the unpaid list.
            sql += "INSERT INTO documents (id, numer, suma_brutto, data_wystawienia, data_sprzedazy, forma_platnosci, "
                   "nabywca_nazwa, nabywca_adres, nabywca_kod, nabywca_miasto, nabywca_nip, termin) VALUES (" + id +
                   ", '" + one.number + "', '0.00', '2027-01-20', '2027-01-20', '1', " + quoted(corrected.buyer) +
                   ", 'ul. Długa 1', '00-950', 'Warszawa', " + quoted(corrected.nip) + ", '1');\n"
                   "INSERT INTO document_corrections (document_id, corrected_id, based_on_id, reason, effect, "
                   "buyer_nazwa, buyer_adres, buyer_kod, buyer_miasto, buyer_nip) VALUES (" + id + ", " +
                   std::to_string(one.corrected) + ", " + std::to_string(one.corrected) + ", 'Rabat', '1', " +
                   quoted(corrected.buyer) + ", 'ul. Długa 1', '00-950', 'Warszawa', " + quoted(corrected.nip) +
                   ");\n";
            Correction correction;
            correction.number = one.number;
            // Runs twice per correction: the lines before go to document_correction_lines, keyed
            // by document_id, and the lines after go to documents_zamowienie, keyed by
            // id_document. The flag picks the key column and the half of the pair to add to.
            for (const auto& [lines, table, after] :
                 {std::tuple<const Lines&, const char*, bool>{one.before, "document_correction_lines", false},
                  std::tuple<const Lines&, const char*, bool>{one.after, "documents_zamowienie", true}})
                for (const auto& line : lines) {
                    sql += std::string("INSERT INTO ") + table + " (" +
                           (after ? "id_document" : "document_id") + ", nazwa, ilosc, jm, suma_netto, vat, pkwiu, "
                           "netto) VALUES ('" + id + "', '" + line[0] + "', '" + line[1] + "', 'szt.', '" + line[2] +
                           "', '" + line[3] + "', '', '" + line[2] + "');\n";
                    // Invoice 3 has an EU buyer, so the stored "0" of its correction is expected
                    // under "0 WDT".
                    const std::string rate = std::string(line[3]) == "0" ? corrected.rate0 : line[3];
                    // A new entry starts as two zeros. The 23 % line added by 0003/KOR/2027
                    // therefore has 0 before and 5000 after.
                    auto& amounts = correction.net[rate];
                    (after ? amounts.second : amounts.first) += Grosze(line[2]);
                }
            corrections.push_back(correction);
        }
        fData.Exec(sql);
        return corrections;
    }
};

// Checks the register three ways: sums per rate in the CSV, one mark per invoice, and the same
// totals on the printed pages.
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
            // VAT is rounded per invoice and rate, then added. Two nets of 0.10 at 5 % give 0.02,
            // whereas 5 % of their sum of 0.20 gives 0.01, so tax taken from the column's net
            // would not match.
            const int64_t tax = Expected::VatOf(rate, amount);
            expected[rate][0] += amount;
            expected[rate][1] += tax;
            expected[rate][2] += amount + tax;
            counted[rate]++;
            net += amount;
            vat += tax;
        }
    const Rows rates = Section(csv, "Sumy według stawek VAT");
    // An assertion that stops the test, because the loop below leaves out exactly the first and
    // the last row.
    ASSERT_EQ(rates.size(), expected.size() + 2) << "the names, a row per rate, the total";
    const size_t rateColumn = Column(rates, "Stawka"), netColumn = Column(rates, "Netto"),
                 vatColumn = Column(rates, "VAT"), grossColumn = Column(rates, "Brutto"),
                 countColumn = Column(rates, "Faktur");
    // The map sorts its keys as text, so the order of the rows has to be recorded separately.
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
    // The grand total counts invoices, not rate rows: the counts per rate add up to 260, since an
    // invoice with three rates appears in three of them.
    EXPECT_EQ(total[countColumn], "130") << "the invoice whose rate FA(3) does not know is not counted";

    // Each invoice once, with its KSeF number or the mark of one outside KSeF.
    const Rows invoices = Section(csv, "Faktury");
    const size_t numberColumn = Column(invoices, "Nr faktury"), markColumn = Column(invoices, "KSeF / oznaczenie");
    // An invoice has a row for each of its rates. Sets gather the marks of those rows, and
    // comparing with a set of one shows that they agree.
    std::map<std::string, std::set<std::string>> marks;
    for (size_t r = 1; r < invoices.size(); r++)
        marks[invoices[r][numberColumn]].insert(invoices[r][markColumn]);
    // Has to come before the lookups below, because operator[] adds an entry for a number that is
    // missing. The one extra is the invoice with the unknown rate.
    EXPECT_EQ(marks.size(), fInvoices.size() + 1);
    EXPECT_EQ(marks[fAcceptedNumber], std::set<std::string>{fKsefNumber});
    EXPECT_EQ(marks[fSentNumber], std::set<std::string>{"wysłana"});
    // A failed sending and an invoice with no KSeF row at all carry the same mark here; the
    // invoice list tells them apart.
    EXPECT_EQ(marks[fFailedNumber], std::set<std::string>{"BFK"});
    EXPECT_EQ(marks["0001/2027"], std::set<std::string>{"BFK"});
    // count does not add the number it looks for.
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
    // "(cd.)" marks a heading repeated on a following page; either table may be the one that runs
    // over.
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
    // Open has already set this day in the dotted form; the ISO form has to be taken as well.
    Type(window->FromField(), "2027-01-01"); // the whole of January
    const Rows rates = Section(SaveCsv(window), "Sumy według stawek VAT");
    size_t built = 0;
    // FileFields also sets built, so the count is checked in a separate statement after this one.
    EXPECT_EQ(ReportedFields(rates), FileFields(&built));
    EXPECT_EQ(built, fInvoices.size());
}

// Takes the list through its CSV as parsed rows, then as raw text, then through its print.
TEST_F(ReportsTest, TheInvoiceListAddsUpAndItsFileIsSafeForASpreadsheet)
{
    CZestawienie* window = Open(ReportKind::InvoiceList());
    const Rows csv = SaveCsv(window);
    const Rows table = Table(csv, "Nr faktury");
    // The three extra rows are the column names, the invoice with the unknown rate and the total.
    ASSERT_EQ(table.size(), fInvoices.size() + 3) << "the names, every invoice, the total";
    const size_t gross = Column(table, "Brutto"), net = Column(table, "Netto"), vat = Column(table, "VAT"),
                 buyer = Column(table, "Nabywca"), payment = Column(table, "Zapłata"), ksef = Column(table, "KSeF");
    int64_t netSum = 0, vatSum = 0;
    std::map<std::string, std::vector<std::string>> byNumber;
    for (size_t r = 1; r + 1 < table.size(); r++)
        byNumber[table[r][0]] = table[r];
    for (const Expected& invoice : fInvoices) {
        const auto& row = byNumber[invoice.number];
        // operator[] returns an empty row for a number that is not in the file; this stops the
        // test before its cells are read.
        ASSERT_FALSE(row.empty()) << invoice.number;
        EXPECT_EQ(row[gross], CsvAmount(invoice.Gross())) << invoice.number;
        // A name starting with "=" is written with an apostrophe in front, which is taken off
        // before comparing. The exact text is checked further down.
        EXPECT_EQ(row[buyer].substr(row[buyer][0] == '\'' ? 1 : 0), invoice.buyer);
        netSum += invoice.Net();
        vatSum += invoice.Vat();
    }
    // Without a known rate the invoice has a dash for its amount, and the totals below leave it
    // out.
    EXPECT_EQ(byNumber[fUnknownRateNumber][gross], "—");
    const auto& total = table.back();
    EXPECT_EQ(total[net], CsvAmount(netSum));
    EXPECT_EQ(total[vat], CsvAmount(vatSum));
    EXPECT_EQ(total[gross], CsvAmount(netSum + vatSum));

    // A formula is not a formula; a ";" and quotes survive; payment and KSeF as the list says them.
    EXPECT_EQ(byNumber["0002/2027"][buyer], "'=HYPERLINK(\"http://zły.example\")");
    EXPECT_EQ(byNumber["0001/2027"][buyer], "Hurtownia \"Ala; Ola\" s.c.");
    // Seven is one of the invoices SetUp marks as paid on 20 January.
    EXPECT_EQ(byNumber["0007/2027"][payment], "zapłacona 2027-01-20");
    // Invoice 4 has no payment row; being cash, it shows its own date of issue, day 1 + 4.
    EXPECT_EQ(byNumber["0004/2027"][payment], "zapłacona 2027-01-05") << "cash, on the day of issue";
    // Due on 16 January: 15 days to the end of the month and 10 in February.
    EXPECT_EQ(byNumber["0001/2027"][payment], "po terminie (25 dni)") << "issued 01-02, 14 days";
    EXPECT_EQ(byNumber[fAcceptedNumber][ksef], fKsefNumber);
    EXPECT_EQ(byNumber[fSentNumber][ksef], "wysłana");
    EXPECT_EQ(byNumber[fFailedNumber][ksef], "błąd wysyłki");
    // Invoice 8 is stored as rejected, while 9 has no KSeF row.
    EXPECT_EQ(byNumber["0008/2027"][ksef], "odrzucona");
    EXPECT_EQ(byNumber["0009/2027"][ksef], "poza KSeF");
    // Read without CsvRows, which would undo the quoting this check is about.
    const std::string raw = ReadFile(fFolder + "/zestawienie.csv");
    EXPECT_TRUE(Has(raw, ";\"Hurtownia \"\"Ala; Ola\"\" s.c.\";")) << "quoted as spreadsheets read it";

    int pages = 0;
    const std::string text = Print(window, &pages);
    EXPECT_GT(pages, 1);
    for (const std::string& amount : {PageAmount(netSum), PageAmount(vatSum), PageAmount(netSum + vatSum)})
        EXPECT_TRUE(Has(text, amount)) << amount;
    // The first 20 characters reach up to and including the second hyphen. The rest is printed on
    // the next line, where the layout text has other cells in between.
    EXPECT_TRUE(Has(text, fKsefNumber.substr(0, 20))) << "a KSeF number whole, over two lines";
}

// Works out which invoices are owed, then walks the rows in file order to check both the amounts
// and the sorting.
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
        // Skipped before perBuyer is touched, so a buyer who owes nothing gets no entry and is not
        // expected in the second table.
        if (invoice.paid)
            continue;
        unpaid++;
        total += invoice.Gross();
        perBuyer[invoice.buyer].first += invoice.Gross();
        // ISO dates compare correctly as text. An invoice due today is not yet overdue.
        perBuyer[invoice.buyer].second += invoice.due < "2027-02-10" ? invoice.Gross() : 0;
    }
    ASSERT_EQ(invoices.size(), unpaid + 1 /* unknown rate */ + 1 /* names */ + 2 /* totals */);
    // Larger than any lateness here, so the first overdue row passes.
    int64_t last = 1 << 30;
    std::string lastDue;
    bool notYetDue = false;
    // Two total rows close this table, hence r + 2.
    for (size_t r = 1; r + 2 < invoices.size(); r++) {
        const auto& row = invoices[r];
        if (row[0] == fUnknownRateNumber)
            continue;
        const Expected* invoice = byNumber[row[0]];
        // A number the fixture does not know, such as one from outside January, yields a null
        // pointer from the lookup above.
        ASSERT_NE(invoice, nullptr) << row[0];
        EXPECT_FALSE(invoice->paid) << row[0];
        EXPECT_EQ(row[due], invoice->due);
        EXPECT_EQ(row[owed], CsvAmount(invoice->Gross()));
        int64_t late = 0;
        DaysBetween(invoice->due, "2027-02-10", &late);
        // An invoice that is not overdue has an empty cell, read here as 0.
        const int64_t shown = row[days].empty() ? 0 : std::stoll(row[days]);
        EXPECT_EQ(shown, late > 0 ? late : 0) << row[0];
        // The rows form two groups: the overdue with lateness falling, then the others with due
        // dates rising. Once notYetDue is set, another overdue row is an error. Equal values may
        // follow each other in both groups, and the empty lastDue sorts before any date.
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
    // The first of the two closing rows carries the sum of the known amounts.
    EXPECT_EQ(invoices[invoices.size() - 2][owed], CsvAmount(total));

    const Rows buyers = Section(csv, "Razem według nabywców");
    // The 2 stands for the column names and the total.
    ASSERT_EQ(buyers.size(), perBuyer.size() + 1 /* Stara Firma */ + 2);
    for (size_t r = 1; r + 1 < buyers.size(); r++) {
        // Takes off the apostrophe put before a name that begins like a formula; perBuyer holds
        // the plain name.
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

// Corrections of the period stand with their signed differences per rate, added into
// the per-rate and grand totals as their FA(3) KOR files state them; the list of invoices
// shows each correction's difference; the unpaid list names them and owes nothing on them.
TEST_F(ReportsTest, CorrectionsAddTheirSignedDifferencesIntoEveryTotal)
{
    // The rows must be stored before a window is opened, as the reports take their figures from
    // the database.
    const std::vector<Correction> corrections = AddCorrections();
    // Independently: the invoices' sums per rate, then each correction's after minus before.
    std::map<std::string, std::array<int64_t, 2>> expected; // net, VAT
    int64_t net = 0, vat = 0;
    for (const Expected& invoice : fInvoices)
        for (const auto& [rate, amount] : invoice.net) {
            expected[rate][0] += amount;
            expected[rate][1] += Expected::VatOf(rate, amount);
        }
    for (const Correction& correction : corrections)
        for (const auto& [rate, amounts] : correction.net) {
            expected[rate][0] += amounts.second - amounts.first;
            expected[rate][1] += Expected::VatOf(rate, amounts.second) - Expected::VatOf(rate, amounts.first);
        }
    // Both differences are already in the sums per rate, so the grand totals follow from them.
    for (const auto& [rate, sums] : expected) {
        net += sums[0];
        vat += sums[1];
    }

    CZestawienie* window = Open(ReportKind::CurrentMonth());
    const Rows csv = SaveCsv(window);
    const Rows rates = Section(csv, "Sumy według stawek VAT");
    // The corrections use rates January already has, so the number of rows stays the same.
    ASSERT_EQ(rates.size(), expected.size() + 2);
    for (size_t r = 1; r + 1 < rates.size(); r++) {
        const std::string& rate = rates[r][Column(rates, "Stawka")];
        ASSERT_TRUE(expected.count(rate)) << rate;
        EXPECT_EQ(rates[r][Column(rates, "Netto")], CsvAmount(expected[rate][0])) << rate;
        EXPECT_EQ(rates[r][Column(rates, "VAT")], CsvAmount(expected[rate][1])) << rate;
        EXPECT_EQ(rates[r][Column(rates, "Brutto")], CsvAmount(expected[rate][0] + expected[rate][1])) << rate;
    }
    EXPECT_EQ(rates.back()[Column(rates, "Netto")], CsvAmount(net));
    EXPECT_EQ(rates.back()[Column(rates, "VAT")], CsvAmount(vat));
    EXPECT_EQ(rates.back()[Column(rates, "Brutto")], CsvAmount(net + vat));
    // 130 invoices and 3 corrections; the invoice with the unknown rate is again not counted.
    EXPECT_EQ(rates.back()[Column(rates, "Faktur")], "133, w tym korekt: 3");

    // Each correction's own rows: the rate's signed difference, named with what it corrects.
    const Rows invoices = Section(csv, "Faktury");
    const size_t number = Column(invoices, "Nr faktury"), rateColumn = Column(invoices, "Stawka");
    for (const Correction& correction : corrections) {
        std::map<std::string, std::array<int64_t, 2>> stated;
        // The cell holds the correction's number followed by the number it corrects. The trailing
        // "000" fits invoices 1 to 3.
        for (size_t r = 1; r < invoices.size(); r++)
            if (invoices[r][number].rfind(correction.number + " (koryguje 000", 0) == 0)
                stated[invoices[r][rateColumn]] = {Grosze(invoices[r][Column(invoices, "Netto")]),
                                                   Grosze(invoices[r][Column(invoices, "VAT")])};
        // A rate whose net did not change still has a row: 0003/KOR/2027 leaves "0 WDT" at 411.34
        // and shows a difference of zero.
        ASSERT_EQ(stated.size(), correction.net.size()) << correction.number;
        for (const auto& [rate, amounts] : correction.net) {
            EXPECT_EQ(stated[rate][0], amounts.second - amounts.first) << correction.number << " " << rate;
            EXPECT_EQ(stated[rate][1], Expected::VatOf(rate, amounts.second) - Expected::VatOf(rate, amounts.first))
                << correction.number << " " << rate;
        }
    }
    size_t built = 0;
    EXPECT_EQ(ReportedFields(rates), FileFields(&built)) << "the KOR files' P_13_x and P_14_x are differences";
    // Shows that the files of the corrections were built too and took part in the comparison
    // above.
    EXPECT_EQ(built, fInvoices.size() + corrections.size());

    int pages = 0;
    std::string text = Print(window, &pages);
    for (const std::string& amount : {PageAmount(net), PageAmount(vat), PageAmount(net + vat)})
        EXPECT_TRUE(Has(text, amount)) << amount;
    for (const Correction& correction : corrections) {
        EXPECT_TRUE(Has(text, correction.number)) << correction.number;
        for (const auto& [rate, amounts] : correction.net) {
            // A difference of zero is not looked for, since "0,00" may stand anywhere on the page.
            if (amounts.second != amounts.first) {
                EXPECT_TRUE(Has(text, PageAmount(amounts.second - amounts.first))) << correction.number << " " << rate;
            }
        }
    }
    // This window is finished with before the pointer is used for the next report.
    kt::CloseWindow(window);
    kt::RunUntilIdle();

    // The list of invoices: a correction's difference, in the totals.
    window = Open(ReportKind::InvoiceList());
    const Rows table = Table(SaveCsv(window), "Nr faktury");
    ASSERT_EQ(table.size(), fInvoices.size() + corrections.size() + 3);
    std::map<std::string, std::vector<std::string>> byNumber;
    // Cuts the cell at its first blank, so "0001/KOR/2027 (koryguje ...)" is filed under the bare
    // number. An ordinary number has no blank and stays whole.
    for (size_t r = 1; r + 1 < table.size(); r++)
        byNumber[table[r][0].substr(0, table[r][0].find(' '))] = table[r];
    for (const Correction& correction : corrections) {
        const auto& row = byNumber[correction.number];
        ASSERT_FALSE(row.empty()) << correction.number;
        // The list has one row per document, so the differences of all its rates are added
        // together here.
        EXPECT_EQ(row[Column(table, "Netto")], CsvAmount(correction.NetDifference())) << correction.number;
        EXPECT_EQ(row[Column(table, "VAT")], CsvAmount(correction.VatDifference())) << correction.number;
        EXPECT_EQ(row[Column(table, "Brutto")], CsvAmount(correction.NetDifference() + correction.VatDifference()));
    }
    EXPECT_EQ(table.back()[Column(table, "Netto")], CsvAmount(net));
    EXPECT_EQ(table.back()[Column(table, "VAT")], CsvAmount(vat));
    EXPECT_EQ(table.back()[Column(table, "Brutto")], CsvAmount(net + vat));
    text = Print(window, &pages);
    for (const std::string& amount : {PageAmount(net), PageAmount(vat), PageAmount(net + vat)})
        EXPECT_TRUE(Has(text, amount)) << amount;
    kt::CloseWindow(window);
    kt::RunUntilIdle();

    // The unpaid: named below the rows, no row or total of their own.
    window = Open(ReportKind::Unpaid());
    const Rows unpaid = SaveCsv(window);
    size_t unpaidInvoices = 0;
    for (const Expected& invoice : fInvoices)
        unpaidInvoices += invoice.paid ? 0 : 1;
    // The corrections are unpaid transfers by their data, yet the number of rows is the same as
    // without them.
    EXPECT_EQ(Section(unpaid, "Faktury niezapłacone").size(), unpaidInvoices + 1 + 1 + 2)
        << "the names, the unpaid, the one of an unknown rate, the two totals";
    // The note is the last row of the file, below the table of buyers.
    EXPECT_TRUE(Has(unpaid.back()[0], "0001/KOR/2027 (koryguje 0001/2027)")) << unpaid.back()[0];
}

// Covers the dates each report proposes, then what a typed date does: accepted, refused, or
// rewritten in ISO form.
TEST_F(ReportsTest, ThePeriodIsProposedTypedAndRefusedWhenItIsNoPeriod)
{
    // With today at 2027-02-10, the 30 days include both ends: 20 in January and 10 in February.
    // The unpaid start at 2026-12-31, the date of the invoice just before January.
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
        // Made directly, because Open would type January over the proposed dates.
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
    // Well formed, but February has no such day. The alert names the expected format.
    Type(window->ToField(), "30.02.2027");
    ASSERT_EQ(fAlerts.Count(), 1u);
    EXPECT_TRUE(Has(fAlerts.Last().text, "RRRR-MM-DD")) << fAlerts.Last().text;
    // A real date, but before the start of 1 January, so the second alert has a different text.
    // The alerts are counted from the start of the test.
    Type(window->ToField(), "2026-12-01");
    ASSERT_EQ(fAlerts.Count(), 2u);
    EXPECT_TRUE(Has(fAlerts.Last().text, "późniejsza")) << fAlerts.Last().text;
    EXPECT_EQ(window->View()->CountPages(), january) << "the last good report stays";
    Type(window->ToField(), "5.1.2027");
    // The accepted date is put back into the field in ISO form, with zeros filled in.
    EXPECT_EQ(kt::Text(window->ToField()), "2027-01-05");
    // Up to 5 January there are 24 of the 130 invoices, so fewer pages are needed.
    EXPECT_LT(window->View()->CountPages(), january);
    // Escape closes the window, so the pointer is used after this for nothing but the check below.
    kt::Press(window->ToField(), kt::Key::Escape);
    kt::RunUntilIdle();
    EXPECT_FALSE(kt::IsLive(window));
}

} // namespace
