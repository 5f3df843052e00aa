// lists_bench: a click on a column header of each list tab, 100,000 rows each, timed from
// the sort until the view has laid out the new order, beside the floor in the same run: the
// bare Qt list (a plain model under a shown QTreeView) with the same texts sorting them
// stable, ascending, by a key per row: the number parsed once per row when the list was
// read ("Wartość", "Cena netto"), or a QCollator sort key (Polish, without case) made for
// the sort. Every sort starts from the order the rows were read in; medians of 7 runs, the
// floor's time and the ratio as counters.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "bench/support/BenchDataFile.h"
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

constexpr int kRows = 100000;

const std::string& Path()
{
    BigDataSize size;
    size.invoices = kRows;
    size.linesPerInvoice = 1;
    size.clients = kRows;
    size.products = kRows;
    return BigDataFile(size).Path();
}

// The three tabs, each in a host window the size of the main window, shown.
class Tabs {
public:
    Tabs()
    {
        QuietStdout quiet;
        dbSQL::SetDataFileForTests(Path());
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

    std::vector<BWindow*> fHosts;
    CDocumentView* fDocuments;
    CClientView* fClients;
    CProductView* fProducts;
};

// Made on first use, destroyed before the application.
std::unique_ptr<Tabs> gTabs;
std::unique_ptr<ListFloor> gFloor;

Tabs& TheTabs()
{
    if (!gTabs)
        gTabs = std::make_unique<Tabs>();
    return *gTabs;
}

PlainTableModel& FloorList(int tab)
{
    if (!gFloor) {
        gFloor = std::make_unique<ListFloor>();
        gFloor->Load(Path());
    }
    gFloor->ShowTab(tab);
    return tab == 0 ? gFloor->Invoices() : tab == 1 ? gFloor->Clients() : gFloor->Products();
}

void BM_SortColumn(benchmark::State& state)
{
    const int tab = int(state.range(0));
    SortBesideFloor(state, TheTabs().List(tab), [tab] { TheTabs().Reload(tab); }, FloorList(tab),
                    int(state.range(1)));
}

// Every sortable column: invoices 2-6, clients 2-5, products 2-6.
void RegisterColumns()
{
    const int lastColumn[] = {6, 5, 6};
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
}

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    std::string signature = "application/x-vnd.kolvex-lists-bench-" + std::to_string(getpid());
    auto application = std::make_unique<BApplication>(signature.c_str());
    RegisterColumns();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    gTabs.reset();
    gFloor.reset();
    application.reset();
    return 0;
}
