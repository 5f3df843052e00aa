// Filling a ColumnListView with 100,000 rows of six texts and sorting it by a text
// column, beside the floor: the same texts in a plain QTreeWidget (add + sortItems).
// Every case shows its widget (offscreen) and lets it lay out before the clock stops.
#include <QApplication>
#include <QTreeWidget>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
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

BENCHMARK(BM_ColumnListView_AddAndSort)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QTreeWidget_AddAndSort_Floor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QTreeWidget_AddAndSort_FromUtf8)->Unit(benchmark::kMillisecond);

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
