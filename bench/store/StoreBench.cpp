/*
 * Times two kinds of read through dbSQL, the whole invoice list in one query and a long run of
 * one-row lookups by GetIleDni, each beside a floor that makes similar reads straight through
 * SQLite. All four share one data file, filled on first use and then only read. Each benchmark
 * opens its connection before its loop, so neither the filling nor the opening is timed. The item
 * counts turn the times into rates per row or per lookup.
 */
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <string>

#include "bench/support/BenchDataFile.h"
#include "bench/support/QuietStdout.h"
#include "store/DateRules.h"
#include "store/dbSQL.h"

namespace {

// Both the number of rows written and the number BM_FetchRow_dbSQL expects back.
const int kDocuments = 100000;
const int kCalls = 100000;
const char* const kListQuery = "SELECT id, numer, data_wystawienia, suma_brutto, nabywca_nazwa, "
                               "termin FROM documents ORDER BY id";

// A data file with kDocuments invoices, in a temporary folder removed at exit.
class BenchData {
public:
    // fFile is initialised before this body although it is declared last in the class, so Path()
    // is valid in Fill.
    BenchData() { Fill(); }
    const std::string& Path() const { return fFile.Path(); }

private:
    void Fill()
    {
        sqlite3* db = nullptr;
        sqlite3_open_v2(Path().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
        // One transaction around all the inserts; otherwise SQLite would commit each of the
        // 100,000 rows on its own, which is far slower.
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = nullptr;
        // No column names are given, so the values must follow the table's own column order and
        // number. The NULL leaves the id to SQLite.
        sqlite3_prepare_v2(db,
                           "INSERT INTO documents VALUES (NULL, ?, ?, ?, ?, 'Warszawa', '1', ?, "
                           "'ul. Długa 5', '00-950', 'Warszawa', '123-456-78-90', 'Jan Kowalski', ?)",
                           -1, &insert, nullptr);
        // For i = 15000 the row gets "15000/2024" (%04d is only a minimum width), "5000.00" from
        // 105000 % 100000, "2024-01-21" and term 0. Days stop at 28, so the date exists in every
        // month.
        for (int i = 1; i <= kDocuments; i++) {
            char numer[32], suma[32], data[32], nabywca[64], termin[8];
            snprintf(numer, sizeof numer, "%04d/2024", i);
            snprintf(suma, sizeof suma, "%d.%02d", i * 7 % 100000, i % 100);
            snprintf(data, sizeof data, "2024-%02d-%02d", i % 12 + 1, i % 28 + 1);
            snprintf(nabywca, sizeof nabywca, "Przedsiębiorstwo Handlowe nr %d Sp. z o.o.", i);
            snprintf(termin, sizeof termin, "%d", i % 6);
            // Same order as the placeholders; data appears twice because two date columns take the
            // same day.
            const char* values[] = {numer, suma, data, data, nabywca, termin};
            for (int v = 0; v < 6; v++)
                sqlite3_bind_text(insert, v + 1, values[v], -1, SQLITE_TRANSIENT);
            sqlite3_step(insert);
            // Lets the statement run again; the old bindings stay until the next pass replaces all
            // six.
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }

    BenchDataFile fFile{"store"};
};

const BenchData& Data()
{
    static BenchData data;
    return data;
}

// The caller closes the connection. The first call also builds the data file, so it belongs before
// the timed loop.
sqlite3* OpenRaw()
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(Data().Path().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    return db;
}

void BM_FetchRow_dbSQL(benchmark::State& state)
{
    dbSQL db(Data().Path(), dbSQL::kReadWrite);
    QuietStdout quiet;
    for (auto _ : state) {
        dbResult result = db.fetch_row(kListQuery);
        benchmark::DoNotOptimize(result.Cell(result.Rows(), 1));
        // A short or failed read would look fast, so a wrong count marks the run as an error.
        if (result.Rows() != kDocuments)
            state.SkipWithError("wrong row count");
    }
    state.SetItemsProcessed(state.iterations() * kDocuments);
}

void BM_FetchRow_SqliteFloor(benchmark::State& state)
{
    sqlite3* db = OpenRaw();
    for (auto _ : state) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, kListQuery, -1, &statement, nullptr);
        int columns = sqlite3_column_count(statement);
        size_t bytes = 0;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            for (int c = 0; c < columns; c++) {
                // The text is fetched before its length, so the byte count is that of the UTF-8
                // form. Cells are read but not stored.
                benchmark::DoNotOptimize(sqlite3_column_text(statement, c));
                bytes += sqlite3_column_bytes(statement, c);
            }
        }
        sqlite3_finalize(statement);
        benchmark::DoNotOptimize(bytes);
    }
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * kDocuments);
}

void BM_GetIleDni_dbSQL(benchmark::State& state)
{
    dbSQL db(Data().Path(), dbSQL::kReadWrite);
    QuietStdout quiet;
    for (auto _ : state) {
        // i % 6 runs through ids 0 to 5, the same range as the terms written by Fill.
        for (int i = 0; i < kCalls; i++)
            benchmark::DoNotOptimize(GetIleDni(db, i % 6));
    }
    state.SetItemsProcessed(state.iterations() * kCalls);
}

void BM_GetIleDni_SqliteFloor(benchmark::State& state)
{
    sqlite3* db = OpenRaw();
    for (auto _ : state) {
        for (int i = 0; i < kCalls; i++) {
            // The id is written into the SQL, so each lookup prepares, steps and finalizes its own
            // statement: i = 7 asks for id 1.
            const std::string sql = "SELECT ile FROM dni WHERE id=" + std::to_string(i % 6);
            sqlite3_stmt* statement = nullptr;
            sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
            // Stays "0" when the id has no row or its value is NULL.
            std::string days = "0";
            if (sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_text(statement, 0))
                days = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            sqlite3_finalize(statement);
            benchmark::DoNotOptimize(days);
        }
    }
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * kCalls);
}

} // namespace

BENCHMARK(BM_FetchRow_dbSQL)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FetchRow_SqliteFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetIleDni_dbSQL)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetIleDni_SqliteFloor)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
