// Filling a ColumnListView with 100,000 rows of six texts and sorting it by a text
// column, beside the floor: the same texts in a plain QTreeWidget (add + sortItems).
// Then the sort alone, from the order the rows were added in: by the kit's default text
// comparison, and by the byte order the kit compared texts in before it collated them
// (ASCII letters without case, given as the list's sort function), beside the floor of
// the same kind of ordering: QCollator sort keys (Polish, without case) made for the sort
// and a stable sort of the rows on them.
// Every case shows its widget (offscreen) and lets it lay out before the clock stops.
#include <QApplication>
#include <QCollator>
#include <QLocale>
#include <QTreeWidget>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "platform/columnlist/CLVEasyItem.h"
#include "platform/columnlist/ColumnListView.h"

namespace {

constexpr int kRows = 100000;
constexpr int kColumns = 6;
constexpr int kSortColumn = 2; // the name column

// Six texts a row, shaped like a product list: id, code, name, price, VAT, PKWiU.
struct Table {
    std::vector<std::string> texts; // kRows * kColumns, row by row
    std::vector<QString> qtexts;    // the same, converted once (the floor's best case)
};

const Table& SampleTable()
{
    static const Table table = [] {
        static const char* const kWords[] = {"Śruba", "nakrętka", "Łożysko", "zawór", "Pompa",
                                             "uszczelka", "Żarówka", "kabel", "Wiertło",
                                             "śrubokręt", "Klucz", "taśma"};
        std::mt19937 random(7);
        std::uniform_int_distribution<int> word(0, 11), number(0, 999999);
        Table t;
        t.texts.reserve(kRows * kColumns);
        char buffer[64];
        for (int row = 0; row < kRows; row++) {
            t.texts.push_back(std::to_string(row + 1));
            std::snprintf(buffer, sizeof buffer, "K%06d", number(random));
            t.texts.push_back(buffer);
            t.texts.push_back(std::string(kWords[word(random)]) + " " + kWords[word(random)] +
                              " " + std::to_string(number(random)));
            std::snprintf(buffer, sizeof buffer, "%.2f ", number(random) / 100.0);
            t.texts.push_back(buffer);
            t.texts.push_back("23%  ");
            std::snprintf(buffer, sizeof buffer, "%02d.%02d.%02d", row % 90, row % 70, row % 50);
            t.texts.push_back(buffer);
        }
        for (const std::string& text : t.texts)
            t.qtexts.push_back(QString::fromUtf8(text.c_str()));
        return t;
    }();
    return table;
}

void LetItSettle()
{
    QApplication::processEvents();
    QApplication::processEvents();
}

void BM_ColumnListView_AddAndSort(benchmark::State& state)
{
    const Table& table = SampleTable();
    for (auto _ : state) {
        state.PauseTiming();
        auto list = std::make_unique<ColumnListView>(BRect(0, 0, 800, 600), nullptr, "bench");
        for (int column = 0; column < kColumns; column++)
            list->AddColumn(new CLVColumn("kolumna", 120, CLV_SORT_KEYABLE));
        list->Peer()->show();
        LetItSettle();
        state.ResumeTiming();

        for (int row = 0; row < kRows; row++) {
            auto* item = new CLVEasyItem(0, false, false, 16);
            const std::string* texts = &table.texts[size_t(row) * kColumns];
            for (int column = 0; column < kColumns; column++)
                item->SetColumnContent(column, texts[column].c_str(), true, column == 3);
            list->AddItem(item);
        }
        list->SetSortKey(kSortColumn);
        list->SortItems();
        LetItSettle();

        state.PauseTiming();
        list.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

// The floor. fromUtf8: the texts are converted from UTF-8 as the program's rows
// would be; otherwise the QStrings are ready made.
void QTreeWidgetAddAndSort(benchmark::State& state, bool fromUtf8)
{
    const Table& table = SampleTable();
    for (auto _ : state) {
        state.PauseTiming();
        auto tree = std::make_unique<QTreeWidget>();
        tree->setColumnCount(kColumns);
        tree->setUniformRowHeights(true);
        tree->setRootIsDecorated(false);
        tree->resize(815, 615);
        tree->show();
        LetItSettle();
        state.ResumeTiming();

        QList<QTreeWidgetItem*> items;
        items.reserve(kRows);
        for (int row = 0; row < kRows; row++) {
            QStringList texts;
            texts.reserve(kColumns);
            const size_t first = size_t(row) * kColumns;
            for (int column = 0; column < kColumns; column++) {
                texts.append(fromUtf8 ? QString::fromUtf8(table.texts[first + column].c_str())
                                      : table.qtexts[first + column]);
            }
            items.append(new QTreeWidgetItem(texts));
        }
        tree->addTopLevelItems(items);
        tree->sortItems(kSortColumn, Qt::AscendingOrder);
        LetItSettle();

        state.PauseTiming();
        tree.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_QTreeWidget_AddAndSort_Floor(benchmark::State& state)
{
    QTreeWidgetAddAndSort(state, false);
}

void BM_QTreeWidget_AddAndSort_FromUtf8(benchmark::State& state)
{
    QTreeWidgetAddAndSort(state, true);
}

// The sort alone ------------------------------------------------------------------------

std::unique_ptr<ColumnListView> FilledList()
{
    const Table& table = SampleTable();
    auto list = std::make_unique<ColumnListView>(BRect(0, 0, 800, 600), nullptr, "bench");
    for (int column = 0; column < kColumns; column++)
        list->AddColumn(new CLVColumn("kolumna", 120, CLV_SORT_KEYABLE));
    for (int row = 0; row < kRows; row++) {
        auto* item = new CLVEasyItem(0, false, false, 16);
        const std::string* texts = &table.texts[size_t(row) * kColumns];
        for (int column = 0; column < kColumns; column++)
            item->SetColumnContent(column, texts[column].c_str(), true, column == 3);
        list->AddItem(item);
    }
    list->Peer()->show();
    LetItSettle();
    return list;
}

// The kit's text comparison before it collated: ASCII letters without case, other bytes by
// value, an empty text equal to any.
int ByteOrderCompare(const CLVListItem* a, const CLVListItem* b, int32 column)
{
    const unsigned char* textA = reinterpret_cast<const unsigned char*>(a->ColumnText(column));
    const unsigned char* textB = reinterpret_cast<const unsigned char*>(b->ColumnText(column));
    if (*textA == '\0' || *textB == '\0')
        return 0;
    for (;; textA++, textB++) {
        int ca = *textA >= 'A' && *textA <= 'Z' ? *textA - 'A' + 'a' : *textA;
        int cb = *textB >= 'A' && *textB <= 'Z' ? *textB - 'A' + 'a' : *textB;
        if (ca != cb || ca == 0)
            return ca - cb;
    }
}

void SortList(benchmark::State& state, CLVCompareFuncPtr compare)
{
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<ColumnListView> list = FilledList();
        list->SetSortFunction(compare);
        state.ResumeTiming();

        list->SetSortKey(kSortColumn);
        list->SortItems();
        LetItSettle();

        state.PauseTiming();
        list.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_ColumnListView_Sort(benchmark::State& state)
{
    SortList(state, nullptr);
}

void BM_ColumnListView_Sort_ByteOrder(benchmark::State& state)
{
    SortList(state, ByteOrderCompare);
}

void BM_QTreeWidget_Sort_CollatorKeysFloor(benchmark::State& state)
{
    const Table& table = SampleTable();
    for (auto _ : state) {
        state.PauseTiming();
        auto tree = std::make_unique<QTreeWidget>();
        tree->setColumnCount(kColumns);
        tree->setUniformRowHeights(true);
        tree->setRootIsDecorated(false);
        tree->resize(815, 615);
        QList<QTreeWidgetItem*> items;
        items.reserve(kRows);
        for (int row = 0; row < kRows; row++) {
            QStringList texts;
            for (int column = 0; column < kColumns; column++)
                texts.append(table.qtexts[size_t(row) * kColumns + column]);
            items.append(new QTreeWidgetItem(texts));
        }
        tree->addTopLevelItems(items);
        tree->show();
        LetItSettle();
        state.ResumeTiming();

        QCollator collator(QLocale(QLocale::Polish, QLocale::Poland));
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        std::vector<QCollatorSortKey> keys;
        keys.reserve(kRows);
        for (int row = 0; row < kRows; row++)
            keys.push_back(collator.sortKey(tree->topLevelItem(row)->text(kSortColumn)));
        std::vector<int> order(kRows);
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&keys](int a, int b) {
            return keys[size_t(a)].compare(keys[size_t(b)]) < 0;
        });
        // The rows taken out and put back in the new order, as the view shows them.
        QList<QTreeWidgetItem*> taken = tree->invisibleRootItem()->takeChildren();
        QList<QTreeWidgetItem*> sorted;
        sorted.reserve(kRows);
        for (int row : order)
            sorted.append(taken[row]);
        tree->addTopLevelItems(sorted);
        LetItSettle();

        state.PauseTiming();
        tree.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

// One timed run a repetition, the median of ten reported.
void Medians(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(10);
    benchmark->ReportAggregatesOnly(true);
}

BENCHMARK(BM_ColumnListView_AddAndSort)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QTreeWidget_AddAndSort_Floor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QTreeWidget_AddAndSort_FromUtf8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColumnListView_Sort)->Apply(Medians);
BENCHMARK(BM_ColumnListView_Sort_ByteOrder)->Apply(Medians);
BENCHMARK(BM_QTreeWidget_Sort_CollatorKeysFloor)->Apply(Medians);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    SampleTable();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
