// Each report of the "Zestawienia" over a month of 100,000 invoices of 3 lines (23, 8 and
// 0 %), a third of them marked paid: read, added up as FA(3) states it, laid out on pages
// in the fonts they print in, and written as CSV. The floor reads the same rows with raw
// SQLite and adds up each invoice's net per rate.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <map>
#include <sqlite3.h>
#include <string>

#include "bench/support/BenchDataFile.h"
#include "reports/ReportCsv.h"
#include "reports/ReportKind.h"
#include "reports/ReportPages.h"
#include "reports/ReportReader.h"
#include "reports/ReportView.h"
#include "store/dbSQL.h"

namespace {

const int kInvoices = 100000;
// Fixture dates run from 2027-01-01 to 2027-01-28, so this period takes in every invoice, and
// Report relies on that when it compares the count it read with kInvoices.
const ReportPeriod kJanuary{"2027-01-01", "2027-01-31"};

// The file member is initialised before the constructor body runs, so its path is ready when the
// body opens it with raw SQLite and fills it.
struct Fixture {
    BenchDataFile file{"reports"};

    Fixture()
    {
        sqlite3* db;
        sqlite3_open(file.Path().c_str(), &db);
        // The trailing BEGIN puts all the inserts into one transaction, closed by the COMMIT
        // below. Without it SQLite would commit each row by itself, and filling the file would
        // take far longer.
        sqlite3_exec(db, "UPDATE config SET firma='Hurtownia Łąka', nip='7790000008' WHERE id=1; BEGIN;", nullptr,
                     nullptr, nullptr);
        sqlite3_stmt *invoice, *line, *payment;
        sqlite3_prepare_v2(db,
                           "INSERT INTO documents (id, numer, suma_brutto, data_wystawienia, data_sprzedazy, "
                           "forma_platnosci, nabywca_nazwa, nabywca_nip, termin) VALUES (?, ?, '0.00', ?, ?, '1', ?, "
                           "'5213012343', '2')",
                           -1, &invoice, nullptr);
        sqlite3_prepare_v2(db,
                           "INSERT INTO documents_zamowienie (id_document, nazwa, ilosc, jm, suma_netto, vat, netto) "
                           "VALUES (?, 'Towar', '2', 'szt.', ?, ?, '5.00')",
                           -1, &line, nullptr);
        sqlite3_prepare_v2(db, "INSERT INTO invoice_payments (document_id, paid, paid_on) VALUES (?, 1, '2027-01-20')",
                           -1, &payment, nullptr);
        for (int id = 1; id <= kInvoices; id++) {
            const std::string number = std::to_string(id) + "/2027";
            // id % 28 is 0 to 27, so the day is 1 to 28 and needs a leading zero while the
            // remainder is below 9: id 8 gives 2027-01-09, id 9 gives 2027-01-10, id 28 gives
            // 2027-01-01.
            const std::string day = "2027-01-" + std::string(id % 28 < 9 ? "0" : "") + std::to_string(1 + id % 28);
            const std::string buyer = "Klient " + std::to_string(id % 500);
            sqlite3_bind_int(invoice, 1, id);
            sqlite3_bind_text(invoice, 2, number.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(invoice, 3, day.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(invoice, 4, day.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(invoice, 5, buyer.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_step(invoice);
            // A reset makes the statement ready to run again but keeps its bindings, so each round
            // binds every parameter anew.
            sqlite3_reset(invoice);
            for (const char* rate : {"23", "8", "0"}) {
                // Nets run from 10.25 to 9009.25: id 1 gives 11.25 and id 9000 wraps round to
                // 10.25. The three lines of an invoice share one net and differ in rate.
                const std::string net = std::to_string(10 + id % 9000) + ".25";
                // The temporary string is gone before sqlite3_step runs, so SQLite has to take its
                // own copy. The rate below is a literal that outlives the statement and needs
                // none.
                sqlite3_bind_text(line, 1, std::to_string(id).c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(line, 2, net.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(line, 3, rate, -1, SQLITE_STATIC);
                sqlite3_step(line);
                sqlite3_reset(line);
            }
            if (id % 3 == 0) {
                sqlite3_bind_int(payment, 1, id);
                sqlite3_step(payment);
                sqlite3_reset(payment);
            }
        }
        // Statements are finalized before the close, because sqlite3_close refuses a connection
        // that still has open ones.
        sqlite3_finalize(invoice);
        sqlite3_finalize(line);
        sqlite3_finalize(payment);
        sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
};

Fixture& Data()
{
    // Built on the first call and shared by all the benchmarks, which only read it.
    static Fixture fixture;
    return fixture;
}

// The floor: the invoices of the month, their lines and the payments, every cell read, each
// invoice's net added up per rate.
void BM_Floor(benchmark::State& state)
{
    // The connection is opened outside the timed loop, while Report opens its own in every
    // iteration.
    sqlite3* db;
    sqlite3_open_v2(Data().file.Path().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    // The dates repeat kJanuary as literals, so a change of the period must be made here and in
    // the lines query too.
    const char* const invoices =
        "SELECT id, numer, data_wystawienia, data_sprzedazy, forma_platnosci, nabywca_nazwa, nabywca_nip, termin "
        "FROM documents WHERE data_wystawienia BETWEEN '2027-01-01' AND '2027-01-31' ORDER BY id";
    // The cast makes invoice ids compare and sort as numbers; as text, 10 would come before 9.
    const char* const lines =
        "SELECT CAST(id_document AS INTEGER), suma_netto, vat FROM documents_zamowienie WHERE CAST(id_document AS "
        "INTEGER) IN (SELECT id FROM documents WHERE data_wystawienia BETWEEN '2027-01-01' AND '2027-01-31') "
        "ORDER BY CAST(id_document AS INTEGER), id";
    const char* const payments = "SELECT document_id, paid, paid_on FROM invoice_payments";
    for (auto _ : state) {
        size_t bytes = 0;
        std::map<std::string, double> perRate;
        for (const char* query : {invoices, lines, payments}) {
            sqlite3_stmt* statement;
            sqlite3_prepare_v2(db, query, -1, &statement, nullptr);
            // Comparing pointers is enough here, since the loop goes over copies of these same
            // three pointers.
            const bool isLines = query == lines;
            while (sqlite3_step(statement) == SQLITE_ROW) {
                // Asking for the byte count makes SQLite fetch the cell and turn a number into
                // text, so integer columns cost a conversion too.
                for (int c = 0; c < sqlite3_column_count(statement); c++)
                    bytes += sqlite3_column_bytes(statement, c);
                if (isLines)
                    perRate[reinterpret_cast<const char*>(sqlite3_column_text(statement, 2))] +=
                        sqlite3_column_double(statement, 1);
            }
            sqlite3_finalize(statement);
        }
        benchmark::DoNotOptimize(bytes);
        benchmark::DoNotOptimize(perRate);
    }
    sqlite3_close(db);
}

// One report as its window makes it, then its pages and its CSV text.
void Report(benchmark::State& state, const ReportKind& kind)
{
    // Declared outside the loop so that the last iteration's sizes reach the counters.
    size_t pages = 0, csv = 0;
    for (auto _ : state) {
        dbSQL db(Data().file.Path(), dbSQL::kReadOnly);
        ReportReader reader(db);
        std::vector<ReportInvoice> invoices;
        std::string error;
        // A short read would make the timing look better than it is, so any count other than
        // kInvoices ends the benchmark with an error and without counters.
        if (!reader.Read(kJanuary, "2027-02-10", &invoices, &error) || invoices.size() != size_t(kInvoices)) {
            state.SkipWithError(("the report read " + std::to_string(invoices.size()) + " invoices " + error).c_str());
            return;
        }
        const ReportContext context{reader.SellerName(), kJanuary, "2027-02-10", reader.Environment()};
        const ReportTable table = kind.Build(invoices, context);
        pages = ReportPages::Lay(table, ReportView::TextWidth).size();
        csv = ReportCsv::Text(table).size();
    }
    state.counters["pages"] = double(pages);
    // Megabytes here are millions of bytes: 2,500,000 bytes show as 2.5.
    state.counters["csv_MB"] = double(csv) / 1e6;
}

void BM_InvoiceList(benchmark::State& state) { Report(state, ReportKind::InvoiceList()); }
void BM_Unpaid(benchmark::State& state) { Report(state, ReportKind::Unpaid()); }
void BM_SalesRegister(benchmark::State& state) { Report(state, ReportKind::CurrentMonth()); }

// The iteration counts are fixed, so the library does not repeat these long runs to find a count
// of its own.
BENCHMARK(BM_Floor)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_InvoiceList)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Unpaid)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SalesRegister)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    // The pages are measured in the fonts they print in, which Qt's font machinery gives.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // Filling the file here keeps its cost out of the first benchmark that calls Data().
    Data();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
