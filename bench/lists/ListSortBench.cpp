// lists_bench: a click on a column header of each list tab, timed from the sort until the
// view has laid out the new order, beside the floor in the same run: the bare Qt list (a
// plain model under a shown QTreeView) with the same texts sorting them stable, ascending,
// by a key per row: the number parsed once per row when the list was read ("Wartość",
// "Cena netto"), or a QCollator sort key (Polish, without case) made for the sort.
//  - BM_SortColumn: 100,000 rows each, every sort from the order the rows were read in;
//  - BM_SortAfter: 100,000 and 1,000,000 rows each, every sort from the order the previous
//    sortable column's sort left (both sides), as a user clicking one header after another.
// Medians of 7 runs (5 at 1,000,000), the floor's time and the ratio as counters.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "bench/support/BenchDataFile.h"
#include "bench/support/GuiBenchMain.h"
#include "bench/support/BigData.h"
#include "bench/support/ListFloor.h"
#include "bench/support/QuietStdout.h"
#include "bench/support/SortBesideFloor.h"
#include "clients/CClientView.h"
#include "invoices/CDocumentView.h"
#include "platform/app/BApplication.h"
#include "platform/columnlist/ColumnListView.h"
#include "platform/interface/BWindow.h"
#include "products/CProductView.h"
#include "store/dbSQL.h"

namespace {

const std::string& Path(int rows)
{
    BigDataSize size;
    size.invoices = rows;
    size.linesPerInvoice = 1;
    size.clients = rows;
    size.products = rows;
    return BigDataFile(size).Path();
}

// The three tabs, each in a host window the size of the main window, shown.
class Tabs {
public:
    explicit Tabs(int rows) : fRows(rows)
    {
        QuietStdout quiet;
        dbSQL::SetDataFileForTests(Path(rows));
        const BRect frame(10, 30, 750, 580);
        fDocuments = Host(new CDocumentView(Bounds(frame)));
        fClients = Host(new CClientView(Bounds(frame)));
        fProducts = Host(new CProductView(Bounds(frame)));
        SettleQt();
    }
    ~Tabs()
    {
        for (BWindow* host : fHosts)
            delete host;
        dbSQL::SetDataFileForTests("");
    }
    Tabs(const Tabs&) = delete;
    Tabs& operator=(const Tabs&) = delete;

    // The list of tab `tab` (0 invoices, 1 clients, 2 products) and how it reloads.
    ColumnListView* List(int tab) const
    {
        return tab == 0 ? fDocuments->fList : tab == 1 ? fClients->fList : fProducts->fList;
    }
    void Reload(int tab) const
    {
        QuietStdout quiet;
        List(tab)->MakeEmpty();
        if (tab == 0)
            fDocuments->LoadDocuments();
        else if (tab == 1)
            fClients->LoadData();
        else
            fProducts->LoadProducts();
        SettleQt();
    }

private:
    static BRect Bounds(BRect frame) { return BRect(0, 0, frame.Width(), frame.Height()); }
    template <typename View> View* Host(View* view)
    {
        auto* host = new BWindow(BRect(10, 30, 750, 580), "host", B_TITLED_WINDOW, 0);
        host->AddChild(view);
        host->Show();
        fHosts.push_back(host);
        return view;
    }

public:
    const int fRows;

private:
    std::vector<BWindow*> fHosts;
    CDocumentView* fDocuments;
    CClientView* fClients;
    CProductView* fProducts;
};

// Made on first use (again for another size), destroyed before the application.
std::unique_ptr<Tabs> gTabs;
std::unique_ptr<ListFloor> gFloor;
int gFloorRows = 0;

Tabs& TheTabs(int rows)
{
    if (!gTabs || gTabs->fRows != rows) {
        gTabs.reset();
        gTabs = std::make_unique<Tabs>(rows);
    }
    return *gTabs;
}

PlainTableModel& FloorList(int tab, int rows)
{
    if (!gFloor || gFloorRows != rows) {
        gFloor.reset();
        gFloor = std::make_unique<ListFloor>();
        gFloor->Load(Path(rows));
        gFloorRows = rows;
    }
    gFloor->ShowTab(tab);
    return tab == 0 ? gFloor->Invoices() : tab == 1 ? gFloor->Clients() : gFloor->Products();
}

// The sortable columns of each tab: invoices 2-7, clients 2-5, products 2-6.
const int kLastColumn[] = {7, 5, 6};

void BM_SortColumn(benchmark::State& state)
{
    constexpr int kRows = 100000;
    const int tab = int(state.range(0));
    SortBesideFloor(state, TheTabs(kRows).List(tab), [tab] { TheTabs(kRows).Reload(tab); },
                    FloorList(tab, kRows), int(state.range(1)));
}

// The sort of `column` from the order the sort of the sortable column before it left.
void BM_SortAfter(benchmark::State& state)
{
    const int rows = int(state.range(0));
    const int tab = int(state.range(1));
    const int column = int(state.range(2));
    SortBesideFloor(state, TheTabs(rows).List(tab), [] {}, FloorList(tab, rows), column,
                    column > 2 ? column - 1 : kLastColumn[tab]);
}

void RegisterColumns()
{
    const int* lastColumn = kLastColumn;
    for (int tab = 0; tab < 3; tab++) {
        for (int column = 2; column <= lastColumn[tab]; column++) {
            benchmark::RegisterBenchmark("BM_SortColumn", BM_SortColumn)
                ->ArgNames({"tab", "column"})
                ->Args({tab, column})
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond)
                ->Iterations(1)
                ->Repetitions(7)
                ->ReportAggregatesOnly(true);
        }
    }
    for (int rows : {100000, 1000000}) {
        for (int tab = 0; tab < 3; tab++) {
            for (int column = 2; column <= lastColumn[tab]; column++) {
                benchmark::RegisterBenchmark("BM_SortAfter", BM_SortAfter)
                    ->ArgNames({"rows", "tab", "column"})
                    ->Args({rows, tab, column})
                    ->UseManualTime()
                    ->Unit(benchmark::kMillisecond)
                    ->Iterations(1)
                    ->Repetitions(rows > 100000 ? 5 : 7)
                    ->ReportAggregatesOnly(true);
            }
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    return RunGuiBenchmarks(argc, argv, "lists-bench", RegisterColumns, [] {
        gTabs.reset();
        gFloor.reset();
    });
}
