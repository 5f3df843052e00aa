// purchases_bench: the "Zakupy" tab with 100,000 received invoices, timed from its making
// until the shown list has laid out its rows, and a click on the header of each kind of
// column until the new order is laid out; beside the floor in the same run, as the other
// lists are timed: a plain model under a shown QTreeView filled from one query straight
// through SQLite into QStrings, sorting stable by a key per row (the number parsed once per
// row, or a QCollator key made for the sort). Medians of 7 runs; the floor's time and the
// ratio are counters.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <QTreeView>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "bench/support/BenchDataFile.h"
#include "bench/support/ListFloor.h"
#include "bench/support/QuietStdout.h"
#include "bench/support/SortBesideFloor.h"
#include "platform/app/BApplication.h"
#include "platform/columnlist/ColumnListView.h"
#include "platform/interface/BWindow.h"
#include "purchases/CPurchaseView.h"
#include "store/DataFileMaker.h"
#include "store/ReceivedRegister.h"
#include "store/dbSQL.h"

namespace {

constexpr int kRows = 100000;
constexpr int kGrossColumn = 8;

// 100,000 received invoices of 500 sellers over a year, a few in euro and a few corrections.
bool MakePurchases(const std::string& path, std::string* error)
{
    if (!DataFileMaker::Create(path, error))
        return false;
    sqlite3* db = nullptr;
    sqlite3_stmt* insert = nullptr;
    bool ok = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
              sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK &&
              sqlite3_prepare_v2(db,
                                 "INSERT INTO ksef_received (environment, ksef_number, buyer_nip, seller_nip, "
                                 "seller_name, invoice_number, kind, issue_date, accepted_at, stored_at, net, vat, "
                                 "gross, currency, xml, xml_sha256, fetched_at) VALUES ('test', ?, '7790000008', ?, "
                                 "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '<x/>', 'h', '2027-01-01T00:00:00Z')",
                                 -1, &insert, nullptr) == SQLITE_OK;
    static const char* const kNames[] = {"Hurtownia Żółw", "Młyn Kłos", "Papiernia Ćma", "Łódzka Spółka",
                                         "Apteka Śródmieście", "Zakład Ąbc"};
    char text[12][96];
    for (int i = 0; ok && i < kRows; i++) {
        const int seller = i % 500;
        const int day = i % 365;
        const long long gross = 1000 + (i * 7919LL) % 9000000;
        const long long nip = 5265870000LL + seller;
        std::snprintf(text[0], sizeof text[0], "%010lld-2026%02d%02d-%012X-00", nip, day / 31 + 1, day % 28 + 1, i);
        std::snprintf(text[1], sizeof text[1], "%010lld", nip);
        std::snprintf(text[2], sizeof text[2], "%s %d", kNames[seller % 6], seller);
        std::snprintf(text[3], sizeof text[3], "FV/%d/2026", i + 1);
        std::snprintf(text[4], sizeof text[4], "%s", i % 50 == 0 ? "KOR" : "VAT");
        std::snprintf(text[5], sizeof text[5], "2026-%02d-%02d", day / 31 + 1, day % 28 + 1);
        std::snprintf(text[6], sizeof text[6], "2026-%02d-%02dT10:%02d:00.000+00:00", day / 31 + 1, day % 28 + 1,
                      i % 60);
        std::snprintf(text[7], sizeof text[7], "%s", text[6]);
        std::snprintf(text[8], sizeof text[8], "%lld.%02lld", gross * 100 / 123 / 100, gross * 100 / 123 % 100);
        std::snprintf(text[9], sizeof text[9], "%lld.%02lld", (gross - gross * 100 / 123) / 100,
                      (gross - gross * 100 / 123) % 100);
        std::snprintf(text[10], sizeof text[10], "%lld.%02lld", gross / 100, gross % 100);
        std::snprintf(text[11], sizeof text[11], "%s", i % 40 == 0 ? "EUR" : "PLN");
        for (int column = 0; column < 12; column++)
            sqlite3_bind_text(insert, column + 1, text[column], -1, SQLITE_TRANSIENT);
        ok = sqlite3_step(insert) == SQLITE_DONE && sqlite3_reset(insert) == SQLITE_OK;
    }
    ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok)
        *error = sqlite3_errmsg(db);
    sqlite3_finalize(insert);
    sqlite3_close(db);
    return ok;
}

const BenchDataFile& Data()
{
    static BenchDataFile data("purchases", MakePurchases);
    return data;
}

double Milliseconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The tab as the main window holds it, in a host window of the main window's size.
class Tab {
public:
    Tab()
    {
        QuietStdout quiet;
        fHost = new BWindow(BRect(10, 30, 750, 580), "host", B_TITLED_WINDOW, 0);
        fView = new CPurchaseView(BRect(0, 0, 740, 500));
        fHost->AddChild(fView);
        fHost->Show();
        SettleQt();
    }
    ~Tab() { delete fHost; }
    Tab(const Tab&) = delete;
    Tab& operator=(const Tab&) = delete;

    ColumnListView* List() const { return fView->fList; }
    void Reload() const
    {
        QuietStdout quiet;
        fView->Reload();
        SettleQt();
    }

private:
    BWindow* fHost;
    CPurchaseView* fView;
};

// The floor: the same rows in QStrings under a shown plain tree view, one query.
class Floor {
public:
    Floor() : fModel(11, kGrossColumn)
    {
        fView.setModel(&fModel);
        fView.resize(740, 500);
        fView.show();
    }

    void Load(const std::string& path)
    {
        sqlite3* db = nullptr;
        sqlite3_stmt* query = nullptr;
        std::vector<QString> cells;
        cells.reserve(size_t(kRows) * 11);
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_prepare_v2(db, ReceivedRegister::ListQuery(), -1, &query, nullptr);
        sqlite3_bind_text(query, 1, "test", -1, SQLITE_STATIC);
        while (sqlite3_step(query) == SQLITE_ROW) {
            cells.push_back(QString());
            for (int column : {0, 1, 2, 3, 4, 5, 6, 7, 9, 10})
                cells.push_back(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(query, column))));
        }
        sqlite3_finalize(query);
        sqlite3_close(db);
        fModel.Fill(std::move(cells));
        SettleQt();
    }

    PlainTableModel& Model() { return fModel; }

private:
    PlainTableModel fModel;
    QTreeView fView;
};

std::unique_ptr<Tab> gTab;
std::unique_ptr<Floor> gFloor;

Floor& TheFloor()
{
    if (!gFloor) {
        gFloor = std::make_unique<Floor>();
        gFloor->Load(Data().Path());
    }
    return *gFloor;
}

void BM_OpenTab(benchmark::State& state)
{
    dbSQL::SetDataFileForTests(Data().Path());
    double tabMs = 0, floorMs = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        {
            Tab tab;
            tabMs = Milliseconds(start);
            if (tab.List()->CountItems() != kRows)
                state.SkipWithError("the tab did not list every invoice");
        }
        state.SetIterationTime(tabMs / 1000.0);
        start = std::chrono::steady_clock::now();
        {
            Floor floor;
            floor.Load(Data().Path());
            floorMs = Milliseconds(start);
        }
    }
    state.counters["floor_ms"] = floorMs;
    state.counters["ratio"] = tabMs / floorMs;
}

void BM_SortColumn(benchmark::State& state)
{
    dbSQL::SetDataFileForTests(Data().Path());
    if (!gTab)
        gTab = std::make_unique<Tab>();
    SortBesideFloor(state, gTab->List(), [] { gTab->Reload(); }, TheFloor().Model(), int(state.range(0)));
}

void Register()
{
    benchmark::RegisterBenchmark("BM_OpenTab", BM_OpenTab)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(7)
        ->ReportAggregatesOnly(true);
    // Number, seller (texts shared down the list), date, gross (by number), KSeF number.
    for (int column : {2, 3, 5, kGrossColumn, 10})
        benchmark::RegisterBenchmark("BM_SortColumn", BM_SortColumn)
            ->ArgNames({"column"})
            ->Arg(column)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->Repetitions(7)
            ->ReportAggregatesOnly(true);
}

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    const std::string signature = "application/x-vnd.kolvex-purchases-bench-" + std::to_string(getpid());
    auto application = std::make_unique<BApplication>(signature.c_str());
    Register();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    gTab.reset();
    gFloor.reset();
    dbSQL::SetDataFileForTests("");
    application.reset();
    return 0;
}
