#pragma once
// One click on a list's column header beside its floor, for the list benchmarks.
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>

#include "bench/support/ListFloor.h"
#include "platform/columnlist/ColumnListView.h"

// One sort of the list and one of its floor in each run, so that both meet the same load on
// the machine: the list's time (from the sort, reload being done first, until the view has
// laid out the new order) is the benchmark's, the floor's and the ratio are counters. With
// a previous column, both sides start from the order its sort left instead (no reload).
inline void SortBesideFloor(benchmark::State& state, ColumnListView* list, const std::function<void()>& reload,
                            PlainTableModel& floor, int column, int previous = -1)
{
    const auto since = [](std::chrono::steady_clock::time_point start) {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    };
    double listMs = 0, floorMs = 0;
    for (auto _ : state) {
        if (previous >= 0) {
            list->SetSortKey(previous);
            list->SortItems();
            floor.Sort(previous);
        } else {
            reload();
            floor.Unsort();
        }
        SettleQt();
        auto start = std::chrono::steady_clock::now();
        list->SetSortKey(column);
        list->SortItems();
        SettleQt();
        listMs = since(start);
        state.SetIterationTime(listMs / 1000.0);

        start = std::chrono::steady_clock::now();
        floor.Sort(column);
        SettleQt();
        floorMs = since(start);
    }
    state.counters["floor_ms"] = floorMs;
    state.counters["ratio"] = listMs / floorMs;
}
