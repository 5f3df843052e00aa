// startup_bench: the time from constructing the main window to its three lists being
// filled, on 100,000 invoices (3 lines each), 10,000 clients and 10,000 products, beside
// the floor: the same SQL statements straight through SQLite, no window, no logging.
// The program's statement log goes to /dev/null while timed. Peak memory (RSS) of the
// process is reported with the window's figures.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/CMainWindow.h"
#include "bench/startup/BigData.h"
#include "bench/support/BenchDataFile.h"
#include "bench/support/QuietStdout.h"
#include "platform/app/BApplication.h"
#include "store/dbSQL.h"

namespace {

// The big data file, made once in a temporary folder removed at exit.
bool MakeDefaultBigData(const std::string& path, std::string* error)
{
    if (MakeBigData(path, BigDataSize(), error))
        return true;
    *error = "make_big_data: " + *error;
    return false;
}

const BenchDataFile& Data()
{
    static BenchDataFile data("startup", MakeDefaultBigData);
    return data;
}

double PeakRssMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

void BM_MainWindowStart(benchmark::State& state)
{
    dbSQL::SetDataFileForTests(Data().Path());
    for (auto _ : state) {
        CMainWindow* window = nullptr;
        {
            QuietStdout quiet;
            auto start = std::chrono::steady_clock::now();
            window = new CMainWindow();
            auto end = std::chrono::steady_clock::now();
            state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        }
        delete window;
    }
    dbSQL::SetDataFileForTests("");
    state.counters["peak_rss_MB"] = PeakRssMegabytes();
}
BENCHMARK(BM_MainWindowStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

struct CloseDb {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};

// One statement's whole result as texts, as the program's result table holds it.
std::vector<std::string> FetchAll(sqlite3* db, const std::string& sql, int* columns)
{
    std::vector<std::string> cells;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), int(sql.size()), &statement, nullptr) != SQLITE_OK)
        std::abort();
    *columns = sqlite3_column_count(statement);
    while (sqlite3_step(statement) == SQLITE_ROW) {
        for (int c = 0; c < *columns; ++c) {
            const unsigned char* text = sqlite3_column_text(statement, c);
            cells.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
        }
    }
    sqlite3_finalize(statement);
    return cells;
}

void BM_Floor(benchmark::State& state)
{
    sqlite3* raw = nullptr;
    sqlite3_open_v2(Data().Path().c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    std::unique_ptr<sqlite3, CloseDb> db(raw);
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        int columns = 0;
        std::vector<std::string> invoices =
            FetchAll(db.get(),
                     "SELECT id, numer, data_wystawienia, suma_brutto, nabywca_nazwa, termin "
                     "FROM documents ORDER BY id",
                     &columns);
        size_t days = 0;
        for (size_t cell = 5; cell < invoices.size(); cell += size_t(columns)) {
            int dayColumns = 0;
            days += FetchAll(db.get(), "SELECT ile FROM dni WHERE id=" + invoices[cell],
                             &dayColumns)
                        .size();
        }
        std::vector<std::string> clients =
            FetchAll(db.get(), "SELECT symbol, firma, miasto, nip, id FROM clients", &columns);
        std::vector<std::string> products = FetchAll(
            db.get(), "SELECT kod, nazwa, netto, vat, id, pkwiu FROM products", &columns);
        benchmark::DoNotOptimize(days + clients.size() + products.size());
        auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
}
BENCHMARK(BM_Floor)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    benchmark::Initialize(&argc, argv);
    std::string signature = "application/x-vnd.kolvex-startup-bench-" + std::to_string(getpid());
    auto application = std::make_unique<BApplication>(signature.c_str());
    Data();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    application.reset();
    return 0;
}
