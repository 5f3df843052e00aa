// Exporting 10,000 stored invoices of 3 lines each to FA(3), beside the floor of
// reading the same rows with raw SQLite.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sqlite3.h>
#include <string>
#include <unistd.h>

#include "KsefTestSupport.h"
#include "bench/support/BenchDataFile.h"
#include "ksef/Fa3Builder.h"
#include "ksef/Fa3Export.h"
#include "ksef/KsefExporter.h"
#include "ksef/KsefReader.h"
#include "store/dbSQL.h"

namespace {

const int kInvoices = 10000;

struct Fixture {
    BenchDataFile file{"ksef"};
    std::string data = file.Path();
    std::string out = file.Folder() + "/out";

    Fixture()
    {
        std::filesystem::create_directory(out);
        sqlite3* db;
        sqlite3_open(data.c_str(), &db);
        sqlite3_exec(db,
                     "UPDATE config SET firma='Hurtownia', ulica_nr='ul. Polna 3', kod='60-001', "
                     "miasto='Poznań', nip='7790000008', bank='PKO', "
                     "nr_konta='11222233334444555566667777' WHERE id=1; BEGIN;",
                     nullptr, nullptr, nullptr);
        for (int id = 1; id <= kInvoices; id++) {
            std::string sql =
                "INSERT INTO documents VALUES (" + std::to_string(id) + ", '" + std::to_string(id) +
                "/2026', '12.30', '2026-05-04', '2026-05-04', 'Poznań', '1', 'Klient " +
                std::to_string(id) + "', 'ul. Krótka 1', '61-001', 'Poznań', '5213012343', 'Jan Kowalski', '2');";
            for (const char* rate : {"23", "8", "5"})
                sql += "INSERT INTO documents_zamowienie VALUES (NULL, '" + std::to_string(id) +
                       "', 'Towar', '2', 'szt.', '10.00', '" + rate + "', '', '5.00');";
            sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
        }
        sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
};

Fixture& Data()
{
    static Fixture fixture;
    return fixture;
}

Fa3Builder::Options Options()
{
    Fa3Builder::Options options;
    options.createdAt = "2026-12-21T10:00:00Z";
    return options;
}

// Figures taken on refused or invalid documents would mean nothing: the first invoice
// must build and pass the schema the project carries.
void CheckOutput()
{
    dbSQL db(Data().data, dbSQL::kReadOnly);
    std::string xml, reason;
    if (!Fa3Export(db, Options()).Build(1, &xml, &reason))
        reason = "refused: " + reason;
    else
        reason = ValidateFa3(xml);
    if (!reason.empty()) {
        std::fprintf(stderr, "ksef_bench: invoice 1 is no valid FA(3) document: %s\n", reason.c_str());
        std::exit(1);
    }
}

// The floor: the same queries, every cell touched (the facts kept beside the original
// tables too), no XML.
void BM_RawSqliteRead(benchmark::State& state)
{
    sqlite3* db;
    sqlite3_open_v2(Data().data.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    const char* queries[] = {
        "SELECT firma, ulica_nr, kod, miasto, nip, bank, nr_konta, v.cash_accounting FROM config "
        "LEFT JOIN company_vat v ON v.id = config.id WHERE config.id=1",
        "SELECT id, numer, data_wystawienia, data_sprzedazy, miejsce_wystawienia, forma_platnosci, "
        "nabywca_nazwa, nabywca_adres, nabywca_kod, nabywca_miasto, nabywca_nip, termin FROM documents ORDER BY id",
        "SELECT CAST(id_document AS INTEGER), nazwa, ilosc, jm, suma_netto, vat, netto, id FROM documents_zamowienie "
        "WHERE CAST(id_document AS INTEGER) IN (SELECT id FROM documents) ORDER BY CAST(id_document AS INTEGER), id",
        "SELECT document_id, buyer_country, buyer_private, gross_prices FROM document_sale",
        "SELECT line_id, split_payment, unit_gross, gross FROM line_sale"};
    for (auto _ : state) {
        size_t bytes = 0;
        for (const char* query : queries) {
            sqlite3_stmt* statement;
            sqlite3_prepare_v2(db, query, -1, &statement, nullptr);
            while (sqlite3_step(statement) == SQLITE_ROW)
                for (int c = 0; c < sqlite3_column_count(statement); c++)
                    bytes += sqlite3_column_bytes(statement, c) + (sqlite3_column_text(statement, c) ? 1 : 0);
            sqlite3_finalize(statement);
        }
        benchmark::DoNotOptimize(bytes);
    }
    sqlite3_close(db);
}

// Reading through the store and building every document in memory.
void BM_ReadAndBuild(benchmark::State& state)
{
    for (auto _ : state) {
        dbSQL db(Data().data, dbSQL::kReadOnly);
        KsefReader reader(db);
        KsefSeller seller;
        std::vector<KsefInvoice> invoices;
        std::vector<int64_t> missing;
        std::string error;
        reader.ReadSeller(&seller, &error);
        KsefReader::Selection all;
        all.all = true;
        reader.ReadInvoices(all, &invoices, &missing, &error);
        Fa3Builder builder(seller, Options());
        size_t bytes = 0, refused = 0;
        for (const KsefInvoice& invoice : invoices) {
            std::string xml, reason;
            refused += builder.Build(invoice, &xml, &reason) ? 0 : 1;
            bytes += xml.size();
        }
        benchmark::DoNotOptimize(bytes);
        if (refused > 0)
            state.SkipWithError("the builder refused invoices");
    }
}

// The whole command, files included.
void BM_ExportToFiles(benchmark::State& state)
{
    FILE* err = std::fopen("/dev/null", "w");
    for (auto _ : state)
        KsefExporter(err).Run({"--data", Data().data, "--out", Data().out, "--all"});
    std::fclose(err);
}

} // namespace

BENCHMARK(BM_RawSqliteRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadAndBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportToFiles)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // The store logs each statement on standard output: send that to /dev/null and
    // the figures to the original standard output.
    std::ofstream figures("/proc/self/fd/" + std::to_string(dup(1)));
    std::freopen("/dev/null", "w", stdout);
    benchmark::Initialize(&argc, argv);
    CheckOutput();
    benchmark::ConsoleReporter reporter;
    reporter.SetOutputStream(&figures);
    reporter.SetErrorStream(&figures);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    return 0;
}
