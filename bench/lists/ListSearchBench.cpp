// search_bench: typing into the invoice tab's search field on a register of 1,000,000
// invoices, one keystroke at a time ("nr 4711" letter by letter, so that the first keys
// keep every row and the last a few), each timed from the key until the view has laid
// out the rows it keeps, beside the floor in the same run: the bare Qt list of the same
// invoices (a plain model under a shown QTreeView) scanning the same texts (number,
// buyer, KSeF) with QString::contains without case, and showing the rows that contain
// the text. BM_FirstKey also makes what the list searches in (once per load of the list);
// BM_Keystroke is each further key. Medians of 5 runs; the floor's time and the ratio
// as counters.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QAbstractTableModel>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "bench/support/BenchDataFile.h"
#include "bench/support/GuiBenchMain.h"
#include "bench/support/BigData.h"
#include "bench/support/ListFloor.h"
#include "bench/support/QuietStdout.h"
#include "invoices/CDocumentView.h"
#include "platform/app/BApplication.h"
#include "platform/columnlist/ColumnListView.h"
#include "platform/interface/BWindow.h"
#include "store/dbSQL.h"

namespace {

constexpr int kInvoices = 1000000;
const char* const kTyped = "nr 4711";

const std::string& Path()
{
    BigDataSize size;
    size.invoices = kInvoices;
    size.linesPerInvoice = 1;
    return BigDataFile(size).Path();
}

// The invoice tab in a host window the size of the main window, shown.
struct Tab {
    Tab()
    {
        QuietStdout quiet;
        dbSQL::SetDataFileForTests(Path());
        host = new BWindow(BRect(10, 30, 750, 580), "host", B_TITLED_WINDOW, 0);
        view = new CDocumentView(BRect(0, 0, 740, 550));
        host->AddChild(view);
        host->Show();
        SettleQt();
    }
    ~Tab()
    {
        delete host;
        dbSQL::SetDataFileForTests("");
    }
    BWindow* host;
    CDocumentView* view;
};

std::unique_ptr<Tab> gTab;
std::unique_ptr<ListFloor> gFloor;

ColumnListView* List()
{
    if (!gTab)
        gTab = std::make_unique<Tab>();
    return gTab->view->fList;
}

PlainTableModel& Floor()
{
    if (!gFloor) {
        gFloor = std::make_unique<ListFloor>();
        gFloor->Load(Path());
    }
    return gFloor->Invoices();
}

double Milliseconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// The floor's keystroke: every row's number, buyer and KSeF cells scanned for the text.
void FloorFilter(PlainTableModel& floor, const QString& text)
{
    floor.ShowRows([&floor, &text](int row) {
        return floor.FilledCell(row, 2).contains(text, Qt::CaseInsensitive) ||
               floor.FilledCell(row, 5).contains(text, Qt::CaseInsensitive) ||
               floor.FilledCell(row, 7).contains(text, Qt::CaseInsensitive);
    });
}

// Types kTyped up to `keys` letters on both sides; the last letter is timed.
void TimeKey(benchmark::State& state, size_t keys, bool freshIndex)
{
    ColumnListView* list = List();
    PlainTableModel& floor = Floor();
    double listMs = 0, floorMs = 0;
    const std::string typed(kTyped);
    for (auto _ : state) {
        if (freshIndex) { // what the list searches in is made anew after a load
            list->SetFilter("");
            list->SetFilterColumns({2, 5, 7}, 3);
        }
        list->SetFilter(typed.substr(0, keys - 1).c_str());
        SettleQt();
        auto start = std::chrono::steady_clock::now();
        list->SetFilter(typed.substr(0, keys).c_str());
        SettleQt();
        listMs = Milliseconds(start);
        state.SetIterationTime(listMs / 1000.0);
        state.counters["shown"] = list->CountShown();

        FloorFilter(floor, QString::fromStdString(typed.substr(0, keys - 1)));
        SettleQt();
        start = std::chrono::steady_clock::now();
        FloorFilter(floor, QString::fromStdString(typed.substr(0, keys)));
        SettleQt();
        floorMs = Milliseconds(start);
    }
    state.counters["floor_ms"] = floorMs;
    state.counters["ratio"] = listMs / floorMs;
}

void BM_FirstKey(benchmark::State& state)
{
    TimeKey(state, 1, true);
}

void BM_Keystroke(benchmark::State& state)
{
    TimeKey(state, size_t(state.range(0)), false);
}

} // namespace

int main(int argc, char** argv)
{
    return RunGuiBenchmarks(argc, argv, "search-bench", [] {
        benchmark::RegisterBenchmark("BM_FirstKey", BM_FirstKey)
            ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)
            ->ReportAggregatesOnly(true);
        for (int keys = 2; keys <= 7; keys++) {
            benchmark::RegisterBenchmark("BM_Keystroke", BM_Keystroke)
                ->ArgName("keys")->Arg(keys)->UseManualTime()->Unit(benchmark::kMillisecond)
                ->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);
        }
    }, [] {
        gTab.reset();
        gFloor.reset();
    });
}
