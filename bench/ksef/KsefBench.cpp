// Exporting 10,000 stored invoices of 3 lines each to FA(3), beside the floor of
// reading the same rows with raw SQLite; and 10,000 corrections of them (FA(3) KOR, each
// state of 3 lines), beside the floor of reading their rows.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sqlite3.h>
#include <string>
#include <vector>
#include <unistd.h>

#include "KsefTestSupport.h"
#include "bench/support/BenchDataFile.h"
#include "ksef/Fa3Builder.h"
#include "ksef/Fa3Export.h"
#include "ksef/KsefExporter.h"
#include "ksef/KsefReader.h"
#include "store/dbSQL.h"

namespace {

// Also the distance between an invoice's id and its correction's, and the number of documents both
// build benchmarks must read. Invoices hold ids 1 to 10000, their corrections 10001 to 20000.
const int kInvoices = 10000;

// The order of the members matters: data and out are made from file, which must be constructed
// before them. The constructor's body then fills the tables, which it expects to find in the file
// already, with a config row of id 1.
struct Fixture {
    BenchDataFile file{"ksef"};
    std::string data = file.Path();
    std::string out = file.Folder() + "/out";

    Fixture()
    {
        std::filesystem::create_directory(out);
        sqlite3* db;
        sqlite3_open(data.c_str(), &db);
        // The BEGIN at the end opens one transaction for all the inserts below, closed by the
        // COMMIT after the loop. Without it SQLite would commit each statement by itself, and
        // filling the file would take far longer.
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
            // One line for each rate, so a rate picks out exactly one line of an invoice: the
            // corrections rely on this to find the line with '23'.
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
    // Built at the first call and kept until exit, so the repeated calls the library makes to a
    // benchmark function share one filled file. CheckOutput makes that first call before any
    // benchmark runs, which keeps the filling out of the loop in BM_ExportToFiles, where Data() is
    // called inside the timing.
    static Fixture fixture;
    return fixture;
}

// The invoices above, each corrected once on 2026-05-05: its first line halved.
struct CorrectionFixture : Fixture {
    // The base constructor has already stored the plain invoices in this object's own file, so the
    // corrections are added without touching the rows behind Data().
    CorrectionFixture()
    {
        sqlite3* db;
        sqlite3_open(data.c_str(), &db);
        const int offset = kInvoices;
        const std::string shift = std::to_string(offset);
        // The order of the statements counts. Invoice 7 is copied as 10007 with number 7/KOR/2026;
        // its '23' line goes from quantity 2 and net 10.00 to 1 and 5.00, so the total is -5.00 *
        // 1.23 = -6.15. By the third statement documents holds the copies too, and the limit of id
        // <= 10000 keeps corrections from being corrected in turn. The last statement stores the
        // lines as they were before, under the correction's id, again from the originals only. The
        // casts make id_document compare as a number: as text, '9' would come after '10000'.
        const std::string sql =
            "BEGIN;"
            "INSERT INTO documents SELECT id + " + shift + ", id || '/KOR/2026', '-6.15', '2026-05-05', "
            "data_sprzedazy, miejsce_wystawienia, forma_platnosci, nabywca_nazwa, nabywca_adres, nabywca_kod, "
            "nabywca_miasto, nabywca_nip, nabywca_imie, termin FROM documents;"
            "INSERT INTO documents_zamowienie (id_document, nazwa, ilosc, jm, suma_netto, vat, pkwiu, netto) "
            "SELECT CAST(id_document AS INTEGER) + " + shift + ", nazwa, CASE vat WHEN '23' THEN '1' ELSE ilosc END, "
            "jm, CASE vat WHEN '23' THEN '5.00' ELSE suma_netto END, vat, pkwiu, netto FROM documents_zamowienie "
            "ORDER BY id;"
            "INSERT INTO document_corrections (document_id, corrected_id, based_on_id, reason, effect, buyer_nazwa, "
            "buyer_adres, buyer_kod, buyer_miasto, buyer_nip) SELECT id + " + shift + ", id, id, 'Zwrot', '2', "
            "nabywca_nazwa, nabywca_adres, nabywca_kod, nabywca_miasto, nabywca_nip FROM documents WHERE id <= " +
            shift + ";"
            "INSERT INTO document_correction_lines (document_id, nazwa, ilosc, jm, suma_netto, vat, pkwiu, netto) "
            "SELECT CAST(id_document AS INTEGER) + " + shift + ", nazwa, ilosc, jm, suma_netto, vat, pkwiu, netto "
            "FROM documents_zamowienie WHERE CAST(id_document AS INTEGER) <= " + shift + " ORDER BY id;"
            "COMMIT;";
        // sqlite3_exec stops at the first statement that fails, so the COMMIT is not reached and
        // no half-made set of corrections is measured.
        if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "ksef_bench: corrections not made: %s\n", sqlite3_errmsg(db));
            std::exit(1);
        }
        sqlite3_close(db);
    }
};

CorrectionFixture& Corrections()
{
    // Separate from Data(), so the benchmarks of plain invoices never meet corrections. It is
    // built only when a correction benchmark first asks for it, before that benchmark's loop
    // starts.
    static CorrectionFixture fixture;
    return fixture;
}

Fa3Builder::Options Options()
{
    Fa3Builder::Options options;
    // A fixed time, so the checked document and the measured ones are built with the same options
    // whatever the clock says.
    options.createdAt = "2026-12-21T10:00:00Z";
    return options;
}

// Figures taken on refused or invalid documents would mean nothing: the first invoice
// must build and pass the schema the project carries.
void CheckOutput()
{
    dbSQL db(Data().data, dbSQL::kReadOnly);
    std::string xml, reason;
    // Build returns false on refusal. The prefix keeps the reason from being empty even if none
    // was given, since below an empty reason means a valid document.
    if (!Fa3Export(db, Options()).Build(1, &xml, &reason))
        reason = "refused: " + reason;
    else
        reason = ValidateFa3(xml);
    if (!reason.empty()) {
        std::fprintf(stderr, "ksef_bench: invoice 1 is no valid FA(3) document: %s\n", reason.c_str());
        std::exit(1);
    }
}

// Reads every cell of each query's rows; the bytes read.
size_t ReadAll(sqlite3* db, const std::vector<std::string>& queries)
{
    size_t bytes = 0;
    for (const std::string& query : queries) {
        sqlite3_stmt* statement;
        sqlite3_prepare_v2(db, query.c_str(), -1, &statement, nullptr);
        // Asking for the text makes SQLite convert numbers too. A cell counts its bytes plus one,
        // and a NULL counts nothing: '23' and 'szt.' give 3 + 5 = 8. The sum gives the caller a
        // result that depends on every cell.
        while (sqlite3_step(statement) == SQLITE_ROW)
            for (int c = 0; c < sqlite3_column_count(statement); c++)
                bytes += sqlite3_column_bytes(statement, c) + (sqlite3_column_text(statement, c) ? 1 : 0);
        sqlite3_finalize(statement);
    }
    return bytes;
}

// The floor: the same queries, every cell touched (the facts kept beside the original
// tables too), no XML.
void BM_RawSqliteRead(benchmark::State& state)
{
    sqlite3* db;
    // Opened once, outside the timing; preparing the queries is timed, as ReadAll does it on each
    // pass.
    sqlite3_open_v2(Data().data.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    // The LEFT JOIN still returns the company's row when company_vat has none for it, with a NULL
    // in the last column.
    const std::vector<std::string> queries = {
        "SELECT firma, ulica_nr, kod, miasto, nip, bank, nr_konta, v.cash_accounting FROM config "
        "LEFT JOIN company_vat v ON v.id = config.id WHERE config.id=1",
        "SELECT id, numer, data_wystawienia, data_sprzedazy, miejsce_wystawienia, forma_platnosci, "
        "nabywca_nazwa, nabywca_adres, nabywca_kod, nabywca_miasto, nabywca_nip, termin FROM documents ORDER BY id",
        "SELECT CAST(id_document AS INTEGER), nazwa, ilosc, jm, suma_netto, vat, netto, id FROM documents_zamowienie "
        "WHERE CAST(id_document AS INTEGER) IN (SELECT id FROM documents) ORDER BY CAST(id_document AS INTEGER), id",
        "SELECT document_id, buyer_country, buyer_private, gross_prices FROM document_sale",
        "SELECT line_id, split_payment, unit_gross, gross FROM line_sale"};
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadAll(db, queries));
    sqlite3_close(db);
}

// The floor of the corrections: their rows, the lines after and before and the corrected
// invoice's number and date, every cell touched, no XML.
void BM_RawSqliteReadCorrections(benchmark::State& state)
{
    sqlite3* db;
    sqlite3_open_v2(Corrections().data.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    // Invoices are dated 2026-05-04 and corrections 2026-05-05, so this picks just the 10,000
    // corrections out of 20,000 documents, the same ones BM_ReadAndBuildCorrections selects.
    const std::string chosen = "(SELECT id FROM documents WHERE data_wystawienia BETWEEN '2026-05-05' AND '2026-05-05')";
    const std::vector<std::string> queries = {
        "SELECT firma, ulica_nr, kod, miasto, nip, bank, nr_konta FROM config WHERE id=1",
        "SELECT id, numer, data_wystawienia, data_sprzedazy, miejsce_wystawienia, forma_platnosci, nabywca_nazwa, "
        "nabywca_adres, nabywca_kod, nabywca_miasto, nabywca_nip, termin FROM documents WHERE id IN " + chosen +
            " ORDER BY id",
        "SELECT CAST(id_document AS INTEGER), nazwa, ilosc, jm, suma_netto, vat, netto FROM documents_zamowienie "
        "WHERE CAST(id_document AS INTEGER) IN " + chosen + " ORDER BY CAST(id_document AS INTEGER), id",
        "SELECT c.document_id, c.corrected_id, c.reason, c.effect, d.numer, d.data_wystawienia, c.buyer_nazwa, "
        "c.buyer_adres, c.buyer_kod, c.buyer_miasto, c.buyer_nip FROM document_corrections c LEFT JOIN documents d "
        "ON d.id = c.corrected_id WHERE c.document_id IN " + chosen,
        "SELECT document_id, nazwa, ilosc, jm, suma_netto, vat, netto FROM document_correction_lines WHERE "
        "document_id IN " + chosen + " ORDER BY document_id, id"};
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadAll(db, queries));
    sqlite3_close(db);
}

// Reading through the store and building every document chosen in memory.
void ReadAndBuild(benchmark::State& state, const std::string& data, const KsefReader::Selection& chosen)
{
    for (auto _ : state) {
        // Opening the store is part of each timed pass, unlike in the raw floors.
        dbSQL db(data, dbSQL::kReadOnly);
        KsefReader reader(db);
        KsefSeller seller;
        std::vector<KsefInvoice> invoices;
        std::vector<int64_t> missing;
        std::string error;
        reader.ReadSeller(&seller, &error);
        reader.ReadInvoices(chosen, &invoices, &missing, &error);
        // A failed read or a wrong selection shows up here as a wrong count. SkipWithError marks
        // the run as failed but does not leave the function, so the rest of this pass still runs.
        if (invoices.size() != static_cast<size_t>(kInvoices))
            state.SkipWithError("not every document was read");
        Fa3Builder builder(seller, Options());
        size_t bytes = 0, refused = 0;
        for (const KsefInvoice& invoice : invoices) {
            std::string xml, reason;
            // Refusals are counted because a document that is not built costs less time and would
            // flatter the figure.
            refused += builder.Build(invoice, &xml, &reason) ? 0 : 1;
            bytes += xml.size();
        }
        benchmark::DoNotOptimize(bytes);
        if (refused > 0)
            state.SkipWithError("the builder refused invoices");
    }
}

void BM_ReadAndBuild(benchmark::State& state)
{
    KsefReader::Selection all;
    all.all = true;
    ReadAndBuild(state, Data().data, all);
}

void BM_ReadAndBuildCorrections(benchmark::State& state)
{
    KsefReader::Selection corrections;
    // Both ends of the range are the day of the corrections, which leaves out the originals in the
    // same file.
    corrections.from = corrections.to = "2026-05-05";
    ReadAndBuild(state, Corrections().data, corrections);
}

// The whole command, files included.
void BM_ExportToFiles(benchmark::State& state)
{
    // Takes the exporter's messages; it stays open until the last pass is over. The output folder
    // is not emptied between passes.
    FILE* err = std::fopen("/dev/null", "w");
    for (auto _ : state)
        KsefExporter(err).Run({"--data", Data().data, "--out", Data().out, "--all"});
    std::fclose(err);
}

} // namespace

// Benchmarks run in the order they are registered, so each floor is printed ahead of the figures
// it is compared with.
BENCHMARK(BM_RawSqliteRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadAndBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportToFiles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawSqliteReadCorrections)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadAndBuildCorrections)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // The store logs each statement on standard output: send that to /dev/null and
    // the figures to the original standard output.
    std::ofstream figures("/proc/self/fd/" + std::to_string(dup(1)));
    // Must come after the dup above: this call gives descriptor 1 to /dev/null, and only the copy
    // still leads to the original output.
    std::freopen("/dev/null", "w", stdout);
    benchmark::Initialize(&argc, argv);
    // Runs after the redirection, as it already uses the store, and before any measuring, so a bad
    // document ends the program without figures.
    CheckOutput();
    benchmark::ConsoleReporter reporter;
    // The reporter would otherwise write to std::cout, which now ends in /dev/null, and the
    // figures would be lost.
    reporter.SetOutputStream(&figures);
    reporter.SetErrorStream(&figures);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    return 0;
}
