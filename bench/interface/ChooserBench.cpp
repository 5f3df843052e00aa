// chooser_bench: opening and closing a BChooserField (as the invoice editor's buyer and
// product-code pickers) over 40,000 and 200,000 choices (a code and a name each), each timed
// until the event loop has nothing more to do, beside the floor in the same run: a QCompleter
// popup (every completion shown) over a QStringListModel of the same texts, opened and
// closed the same way. The open is the benchmark's time; the close, the floor's times and
// the ratios are counters, and what giving the choices (their Polish order) costs the
// editor's opening. Medians of 9 runs.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QLineEdit>
#include <QStringListModel>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/GuiBenchMain.h"
#include "platform/app/BApplication.h"
#include "platform/interface/BChooserField.h"
#include "platform/interface/BWindow.h"

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void Settle()
{
    for (int i = 0; i < 2; i++)
        QApplication::processEvents();
}

std::vector<std::pair<std::string, std::string>> Choices(int count)
{
    std::vector<std::pair<std::string, std::string>> choices;
    choices.reserve(size_t(count));
    for (int i = 0; i < count; i++)
        choices.emplace_back("P" + std::to_string(100000 + (i * 7919) % count),
                             "Śruba ocynkowana M" + std::to_string(i % 40) + " nr " + std::to_string(i));
    return choices;
}

void BM_ChooserOpen(benchmark::State& state)
{
    const int count = int(state.range(0));
    const auto choices = Choices(count);
    auto* window = new BWindow(BRect(100, 100, 700, 580), "edytor", B_TITLED_WINDOW, 0);
    auto* chooser = new BChooserField(BRect(10, 20, 20, 40), "fkod", "kod", new BMessage('sepr'));
    // What the editor's opening pays for the choices: put in Polish order once.
    const auto filled = Clock::now();
    chooser->SetChoices(choices);
    state.counters["set_choices_ms"] = Milliseconds(filled);
    window->AddChild(chooser);
    window->Show();

    QWidget floorWindow;
    floorWindow.resize(600, 480);
    auto* edit = new QLineEdit(&floorWindow);
    QStringList texts;
    for (const auto& [label, detail] : choices)
        texts << QString::fromStdString(label + "   " + detail);
    auto* model = new QStringListModel(texts, &floorWindow);
    auto* completer = new QCompleter(model, &floorWindow);
    completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    edit->setCompleter(completer);
    floorWindow.show();
    Settle();

    double closeMs = 0, floorOpenMs = 0, floorCloseMs = 0, openMs = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        chooser->Open();
        Settle();
        openMs = Milliseconds(start);
        state.SetIterationTime(openMs / 1000.0);
        start = Clock::now();
        chooser->Close();
        Settle();
        closeMs = Milliseconds(start);

        start = Clock::now();
        completer->complete();
        Settle();
        floorOpenMs = Milliseconds(start);
        start = Clock::now();
        completer->popup()->hide();
        Settle();
        floorCloseMs = Milliseconds(start);
    }
    state.counters["close_ms"] = closeMs;
    state.counters["floor_open_ms"] = floorOpenMs;
    state.counters["floor_close_ms"] = floorCloseMs;
    state.counters["open_ratio"] = openMs / floorOpenMs;
    state.counters["close_ratio"] = closeMs / floorCloseMs;
    window->Lock();
    window->Quit();
    Settle();
}

} // namespace

int main(int argc, char** argv)
{
    return RunGuiBenchmarks(argc, argv, "chooser-bench", [] {
        benchmark::RegisterBenchmark("BM_ChooserOpen", BM_ChooserOpen)
            ->ArgName("choices")
            ->Arg(40000)
            ->Arg(200000)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->Repetitions(9)
            ->ReportAggregatesOnly(true);
    });
}
