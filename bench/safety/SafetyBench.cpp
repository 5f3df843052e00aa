// safety_bench: the start-up check of the data file (PRAGMA quick_check), the day's copy
// (check, online backup, pruning) and a restore (check of the copy, the copy of the data
// kept first, the backup API into the file) on the big data file, each beside its floor:
// the same engine calls straight through SQLite, with no checks of names or folders.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/support/BigData.h"
#include "bench/support/BenchDataFile.h"
#include "bench/support/QuietStdout.h"
#include "store/DataBackup.h"
#include "store/DataFileCheck.h"
#include "store/DataRestore.h"

namespace {

// Fits MakeBigData to the maker BenchDataFile takes, a function of path and error, by fixing the
// size at its defaults, 100,000 invoices among them.
bool MakeDefaultBigData(const std::string& path, std::string* error)
{
    return MakeBigData(path, BigDataSize(), error);
}

// One file serves all the benchmarks here. The first call builds it, which is slow, so it matters
// whether that call falls inside a timed stretch.
const BenchDataFile& Data()
{
    static BenchDataFile data("safety", MakeDefaultBigData);
    return data;
}

// The caller closes the connection. Without SQLITE_OPEN_CREATE in the flags a missing file ends
// the run instead of being made empty.
sqlite3* Open(const std::string& path, int flags)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK)
        std::abort();
    return db;
}

bool RawQuickCheck(const std::string& path)
{
    sqlite3* db = Open(path, SQLITE_OPEN_READWRITE);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &statement, nullptr);
    // A sound file gives a single row, "ok"; otherwise the rows describe the problems, so the
    // first row decides. Its text is copied before finalize frees it.
    bool ok = sqlite3_step(statement) == SQLITE_ROW &&
              std::string(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))) == "ok";
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return ok;
}

// toFlags tells the two uses apart: with CREATE it writes a new copy, without it the target must
// already exist and its content is replaced.
void RawBackup(const std::string& from, const std::string& to, int toFlags)
{
    sqlite3* source = Open(from, SQLITE_OPEN_READONLY);
    sqlite3* target = Open(to, toFlags);
    sqlite3_backup* backup = sqlite3_backup_init(target, "main", source, "main");
    // -1 copies all the pages in one step, so anything but SQLITE_DONE is a failure.
    if (backup == nullptr || sqlite3_backup_step(backup, -1) != SQLITE_DONE)
        std::abort();
    // The backup must be finished before either connection is closed, as it uses both.
    sqlite3_backup_finish(backup);
    sqlite3_close(target);
    sqlite3_close(source);
}

std::string BackupFolder()
{
    return DataBackup::FolderFor(Data().Path());
}

void BM_StartCheck(benchmark::State& state)
{
    Data(); // made before the clock runs
    QuietStdout quiet;
    for (auto _ : state) {
        if (DataFileCheck::Check(Data().Path()) != DataFileCheck::kGood)
            std::abort();
    }
}
BENCHMARK(BM_StartCheck)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_StartCheckFloor(benchmark::State& state)
{
    for (auto _ : state) {
        if (!RawQuickCheck(Data().Path()))
            std::abort();
    }
}
BENCHMARK(BM_StartCheckFloor)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_DayCopy(benchmark::State& state)
{
    QuietStdout quiet;
    for (auto _ : state) {
        state.PauseTiming();
        // Each pass asks for the same date, so the copy of the pass before is removed first. This
        // happens with the clock paused, as does building the data file if this is its first use.
        std::filesystem::remove_all(BackupFolder());
        state.ResumeTiming();
        std::string error;
        if (!DataBackup::RunOncePerDay(Data().Path(), "2026-05-14", &error))
            std::abort();
    }
}
BENCHMARK(BM_DayCopy)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_DayCopyFloor(benchmark::State& state)
{
    const std::string copy = Data().Folder() + "/floor-copy.db";
    for (auto _ : state) {
        state.PauseTiming();
        // Removed so that each pass creates the copy anew rather than writing over an old one.
        std::filesystem::remove(copy);
        state.ResumeTiming();
        if (!RawQuickCheck(Data().Path()))
            std::abort();
        RawBackup(Data().Path(), copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    }
}
BENCHMARK(BM_DayCopyFloor)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Restore(benchmark::State& state)
{
    QuietStdout quiet;
    std::filesystem::remove_all(BackupFolder());
    std::string error;
    if (!DataBackup::RunOncePerDay(Data().Path(), "2026-05-14", &error))
        std::abort();
    // The date here must be the one given to RunOncePerDay above, since the name is built from it.
    const std::string copy = BackupFolder() + "/data-2026-05-14.db";
    int second = 0;
    for (auto _ : state) {
        char time[16];
        // Gives each pass its own time: the five passes run from "100000" to "100004". The seconds
        // would repeat only after 60 passes.
        std::snprintf(time, sizeof time, "1000%02d", second++ % 60);
        DataRestore::Result result;
        if (!DataRestore::Restore(Data().Path(), copy, "2026-05-14", time, &result, &error))
            std::abort();
    }
}
BENCHMARK(BM_Restore)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same three steps in raw calls: check the copy, keep the present data, write the copy back.
// The copy is taken from the data file itself, so the restored content equals what was there.
void BM_RestoreFloor(benchmark::State& state)
{
    const std::string copy = Data().Folder() + "/floor-copy.db";
    const std::string kept = Data().Folder() + "/floor-kept.db";
    std::filesystem::remove(copy);
    RawBackup(Data().Path(), copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove(kept);
        state.ResumeTiming();
        if (!RawQuickCheck(copy))
            std::abort();
        RawBackup(Data().Path(), kept, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        RawBackup(copy, Data().Path(), SQLITE_OPEN_READWRITE);
    }
}
BENCHMARK(BM_RestoreFloor)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

// Benchmarks run in the order they are registered, so the restores, which write into the shared
// data file, come after the checks and day copies.
BENCHMARK_MAIN();
