// startup_bench: the main window built and shown until its three lists are filled, on
// 10,000, 100,000 and 1,000,000 invoices (3 lines each) with 10,000 clients and 10,000
// products, beside two floors (the first also timed in each run of the window, its time
// and the ratio as counters):
//  - the bare Qt window with three plain-model views that reads the same rows with one
//    query per list (the due dates with the invoice query) and fills each model in one reset;
//  - the statements the lists run (one term query per invoice) straight through SQLite,
//    no window, no logging.
// BM_ProcessStart times what a user waits for, as whole processes: the program's start
// (kolvex_start_once: the application object's start-up with the data file's check, the
// day's copy and the update, the main window shown with its lists, the end) beside the
// floor's process (startup_floor), one after the other in each run; warm (a later start of
// the day: the day's copy exists), the day's first start (no copy yet) and cold (the data
// file's pages dropped from the page cache before each of the two).
// Each data file is made once per run; medians of 5 runs. The program's statement log goes
// to /dev/null while timed. Counters: the peak resident set while the window was built
// (peak_rss_MB),
// the heap it holds once built (heap_MB) and, per invoice, what it holds beyond the same
// window on a register with no invoices and the same clients and products
// (heap_B_per_invoice).
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/CMainWindow.h"
#include "bench/support/BenchDataFile.h"
#include "bench/support/GuiBenchMain.h"
#include "bench/support/BigData.h"
#include "bench/support/ListFloor.h"
#include "bench/support/MemoryProbe.h"
#include "bench/support/QuietStdout.h"
#include "platform/app/BApplication.h"
#include "store/DataBackup.h"
#include "store/DateRules.h"
#include "store/dbSQL.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

const std::string& DataPath(int64_t invoices)
{
    BigDataSize size;
    size.invoices = int(invoices);
    return BigDataFile(size).Path();
}

// What one built list holds: counters of memory taken while `build` ran.
struct MemoryUse {
    double peakRss = 0;
    double heap = 0;
};

template <typename Build> MemoryUse Measure(Build build)
{
    memory_probe::TrimHeap();
    const size_t before = memory_probe::HeapInUse();
    memory_probe::ResetPeakRss();
    build();
    MemoryUse use;
    use.peakRss = memory_probe::PeakRssMegabytes();
    const size_t after = memory_probe::HeapInUse();
    use.heap = after > before ? double(after - before) : 0.0;
    return use;
}

// The heap a window made by `start` holds on a register with no invoices; measured on a
// second one, so that what the first leaves for good (font and style caches) is not counted.
template <typename Start> double EmptyRegisterHeap(Start start)
{
    double heap = 0;
    for (int round = 0; round < 2; round++) {
        auto window = decltype(start(std::string()))();
        heap = Measure([&] { window = start(DataPath(0)); }).heap;
        window.reset();
        SettleQt();
    }
    return heap;
}

void Report(benchmark::State& state, const MemoryUse& use, double emptyHeap)
{
    state.counters["peak_rss_MB"] = use.peakRss;
    state.counters["heap_MB"] = use.heap / (1024.0 * 1024.0);
    state.counters["heap_B_per_invoice"] = (use.heap - emptyHeap) / double(state.range(0));
}

// Builds the main window on the data file at `path`, shown until its lists are filled.
std::unique_ptr<CMainWindow> StartMainWindow(const std::string& path)
{
    dbSQL::SetDataFileForTests(path);
    QuietStdout quiet;
    auto window = std::make_unique<CMainWindow>();
    window->Show();
    SettleQt();
    dbSQL::SetDataFileForTests("");
    return window;
}

// Fills the bare Qt window from the data file at `path`.
std::unique_ptr<ListFloor> StartFloor(const std::string& path)
{
    auto floor = std::make_unique<ListFloor>();
    floor->Load(path);
    return floor;
}

// The window, then the bare Qt window in the same run (so that both meet the same load on
// the machine): the window's time is the benchmark's, the floor's and the ratio are counters.
void BM_MainWindowStart(benchmark::State& state)
{
    static const double emptyHeap = EmptyRegisterHeap(StartMainWindow);
    const std::string& path = DataPath(state.range(0));
    MemoryUse largest;
    double seconds = 0, floorSeconds = 0;
    for (auto _ : state) {
        std::unique_ptr<CMainWindow> window;
        MemoryUse use = Measure([&] {
            const auto start = Clock::now();
            window = StartMainWindow(path);
            seconds = Seconds(start);
        });
        state.SetIterationTime(seconds);
        largest.peakRss = std::max(largest.peakRss, use.peakRss);
        largest.heap = std::max(largest.heap, use.heap);
        window.reset();
        SettleQt();

        const auto start = Clock::now();
        StartFloor(path).reset();
        floorSeconds = Seconds(start);
        SettleQt();
    }
    Report(state, largest, emptyHeap);
    state.counters["qt_floor_ms"] = floorSeconds * 1000.0;
    state.counters["ratio"] = seconds / floorSeconds;
}

void BM_QtFloor(benchmark::State& state)
{
    static const double emptyHeap = EmptyRegisterHeap(StartFloor);
    const std::string& path = DataPath(state.range(0));
    MemoryUse largest;
    for (auto _ : state) {
        std::unique_ptr<ListFloor> floor;
        double seconds = 0;
        MemoryUse use = Measure([&] {
            const auto start = Clock::now();
            floor = StartFloor(path);
            seconds = Seconds(start);
        });
        state.SetIterationTime(seconds);
        largest.peakRss = std::max(largest.peakRss, use.peakRss);
        largest.heap = std::max(largest.heap, use.heap);
        floor.reset();
        SettleQt();
    }
    Report(state, largest, emptyHeap);
}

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

void BM_StatementsFloor(benchmark::State& state)
{
    sqlite3* raw = nullptr;
    sqlite3_open_v2(DataPath(state.range(0)).c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    std::unique_ptr<sqlite3, CloseDb> db(raw);
    for (auto _ : state) {
        const auto start = Clock::now();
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
        state.SetIterationTime(Seconds(start));
    }
}

// Runs program with its arguments and waits for it; its wall time in seconds (aborts when it
// does not end well).
double RunProcess(const char* program, const std::vector<std::string>& arguments)
{
    std::vector<char*> argv{const_cast<char*>(program)};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const auto start = Clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, program, nullptr, nullptr, argv.data(), environ) != 0)
        std::abort();
    int status = 0;
    waitpid(pid, &status, 0);
    const double seconds = Seconds(start);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        std::abort();
    return seconds;
}

enum StartKind { kWarm, kFirstOfDay, kCold };

void BM_ProcessStart(benchmark::State& state)
{
    const std::string& path = DataPath(state.range(0));
    const auto kind = static_cast<StartKind>(state.range(1));
    const std::string today = GetDate();
    const std::string dayCopy = DataBackup::FolderFor(path) + "/data-" + today + ".db";
    std::vector<std::string> arguments{path};
    if (kind == kCold)
        arguments.push_back("--cold");
    double seconds = 0, floorSeconds = 0;
    for (auto _ : state) {
        std::error_code ignored;
        if (kind == kFirstOfDay) {
            std::filesystem::remove(dayCopy, ignored);
        } else {
            std::string error;
            if (!DataBackup::RunOncePerDay(path, today, &error))
                state.SkipWithError(error.c_str());
        }
        seconds = RunProcess(KOLVEX_START_ONCE, arguments);
        state.SetIterationTime(seconds);
        floorSeconds = RunProcess(KOLVEX_STARTUP_FLOOR, arguments);
    }
    state.counters["floor_ms"] = floorSeconds * 1000.0;
    state.counters["ratio"] = seconds / floorSeconds;
}

// Each size: the window and its floors side by side, so that they see the same load on
// the machine.
void RegisterSizes()
{
    for (int64_t invoices : {10000, 100000, 1000000, 3000000}) {
        for (int64_t kind : {kWarm, kFirstOfDay, kCold}) {
            if (kind != kWarm && invoices != 1000000)
                continue;
            benchmark::RegisterBenchmark("BM_ProcessStart", BM_ProcessStart)
                ->ArgNames({"invoices", "kind"})
                ->Args({invoices, kind})
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond)
                ->Iterations(1)
                ->Repetitions(7)
                ->ReportAggregatesOnly(true);
        }
    }
    for (int64_t invoices : {10000, 100000, 1000000}) {
        const std::pair<const char*, void (*)(benchmark::State&)> runs[] = {
            {"BM_MainWindowStart", BM_MainWindowStart},
            {"BM_QtFloor", BM_QtFloor},
            {"BM_StatementsFloor", BM_StatementsFloor},
        };
        for (const auto& [name, run] : runs) {
            benchmark::RegisterBenchmark(name, run)
                ->Arg(invoices)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond)
                ->Iterations(1)
                ->Repetitions(5)
                ->ReportAggregatesOnly(true);
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    return RunGuiBenchmarks(argc, argv, "startup-bench", RegisterSizes);
}
