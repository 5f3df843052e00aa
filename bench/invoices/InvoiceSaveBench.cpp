// invoices_bench: saving invoices into a register of 100,000, each beside its floor:
//  - a 200-line invoice through the editor's writer, beside the same statements straight
//    through SQLite in one transaction;
//  - "Zapisz dokument" of a new one-line invoice through the window until the list shows
//    it, in registers of 10,000, 100,000 and 1,000,000 invoices, beside that floor's save
//    plus one row appended to the bare Qt list of the register (shown);
// and opening the invoice editor with 10,000 clients and 10,000 products until it is shown,
// beside the floor: its two menu queries straight through SQLite and a bare window of its
// size shown. Counters: the heap (and resident set) the closed editor leaves behind.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QWidget>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/support/BenchDataFile.h"
#include "bench/support/BigData.h"
#include "bench/support/ListFloor.h"
#include "bench/support/MemoryProbe.h"
#include "bench/support/QuietStdout.h"
#include "invoices/CDocumentView.h"
#include "invoices/DocumentWriter.h"
#include "invoices/NewDocumentWindow.h"
#include "platform/app/BApplication.h"
#include "platform/columnlist/ColumnListView.h"
#include "platform/interface/BTextControl.h"
#include "platform/interface/BWindow.h"
#include "store/AmountRules.h"
#include "store/dbSQL.h"

namespace {

const int kDocuments = 100000;
const int kLinesPerStoredInvoice = 3;
const int kLines = 200;

// A data file with kDocuments invoices (each with a few lines) and one client, in a
// temporary folder removed at exit.
class BenchData {
public:
    BenchData() { Fill(); }
    const std::string& Path() const { return fFile.Path(); }

private:
    void Fill()
    {
        sqlite3* db = nullptr;
        sqlite3_open_v2(Path().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_exec(db,
                     "INSERT INTO clients (firma, ulica_nr, kod, miasto, nip, imie, nazwisko) "
                     "VALUES ('Przedsiębiorstwo Handlowe Łódź', 'ul. Długa 5', '90-001', 'Łódź', "
                     "'123-456-78-90', 'Jan', 'Kowalski')",
                     nullptr, nullptr, nullptr);
        sqlite3_stmt* document = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT INTO documents VALUES (?, ?, '122.00', '2024-01-25', "
                           "'2024-01-25', 'Łódź', '1', 'Przedsiębiorstwo Handlowe Łódź', "
                           "'ul. Długa 5', '90-001', 'Łódź', '123-456-78-90', 'Jan Kowalski', '2')",
                           -1, &document, nullptr);
        sqlite3_stmt* line = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT INTO documents_zamowienie VALUES (NULL, ?, 'Śruba M6', '4', "
                           "'szt.', '10.00', '22', '25.93', '2.50')",
                           -1, &line, nullptr);
        for (int i = 1; i <= kDocuments; i++) {
            char numer[32];
            snprintf(numer, sizeof numer, "%04d/2024", i);
            sqlite3_bind_int(document, 1, i);
            sqlite3_bind_text(document, 2, numer, -1, SQLITE_TRANSIENT);
            sqlite3_step(document);
            sqlite3_reset(document);
            const std::string id = std::to_string(i);
            for (int l = 0; l < kLinesPerStoredInvoice; l++) {
                sqlite3_bind_text(line, 1, id.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_step(line);
                sqlite3_reset(line);
            }
        }
        sqlite3_finalize(document);
        sqlite3_finalize(line);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }

    BenchDataFile fFile{"invoices"};
};

const BenchData& Data()
{
    static BenchData data;
    return data;
}

std::vector<DocumentLine> Lines()
{
    std::vector<DocumentLine> lines;
    for (int i = 0; i < kLines; i++) {
        const std::string n = std::to_string(i + 1);
        lines.push_back({"Towar nr " + n + " – śruba ocynkowana", FormatAmount(2.5 * (i + 1)),
                         i % 5 ? "23" : "zw", n, "25.93.14", "szt.", "2.50"});
    }
    return lines;
}

// Numbers of the invoices the benchmarks add: the register keeps them between runs.
int64 gSerial = 1000000;

DocumentHeader Header(int64 serial)
{
    DocumentHeader header;
    header.numer = std::to_string(serial) + "/BENCH";
    header.issued = "2024-01-25";
    header.sold = "2024-01-25";
    header.place = "Łódź";
    header.buyer = "Przedsiębiorstwo Handlowe Łódź";
    header.payment = 1;
    header.term = 2;
    return header;
}

// Saving -------------------------------------------------------------------------------------

// A new invoice (number check, buyer look-up, header, lines, total) through the editor's writer.
void BM_SaveNewInvoice_DocumentWriter(benchmark::State& state)
{
    dbSQL db(Data().Path(), dbSQL::kReadWrite);
    QuietStdout quiet;
    DocumentWriter writer(db);
    const std::vector<DocumentLine> lines = Lines();
    for (auto _ : state) {
        if (writer.Save(Header(gSerial++), lines, 0) != DocumentWriter::kSaved)
            state.SkipWithError("not saved");
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}

// A stored invoice saved again: header update, its 200 lines replaced.
void BM_SaveStoredInvoice_DocumentWriter(benchmark::State& state)
{
    dbSQL db(Data().Path(), dbSQL::kReadWrite);
    QuietStdout quiet;
    DocumentWriter writer(db);
    const std::vector<DocumentLine> lines = Lines();
    for (auto _ : state) {
        if (writer.Save(Header(7), lines, kDocuments / 2) != DocumentWriter::kSaved)
            state.SkipWithError(writer.Error().c_str());
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}

// The floor: the same statements straight through SQLite, one transaction, each statement
// prepared, bound, stepped and finalized as the access layer does.
class RawSaver {
public:
    explicit RawSaver(sqlite3* db) : fDb(db) {}

    void Save(const DocumentHeader& header, const std::vector<DocumentLine>& lines, int64 id)
    {
        Run("BEGIN", {});
        const bool isNew = id <= 0;
        if (isNew)
            Run("SELECT id FROM documents WHERE numer=? LIMIT 1", {header.numer});
        std::vector<std::string> buyer = Row("SELECT firma, ulica_nr, kod, miasto, nip, imie, "
                                             "nazwisko FROM clients WHERE firma=? ORDER BY id "
                                             "LIMIT 1",
                                             {header.buyer});
        buyer[5] += " " + buyer[6];
        buyer.pop_back();
        std::vector<std::string> values{header.numer, "0.00", header.issued, header.sold,
                                        header.place, std::to_string(header.payment)};
        values.insert(values.end(), buyer.begin(), buyer.end());
        values.push_back(std::to_string(header.term));
        const std::string key = std::to_string(id);
        if (isNew) {
            Run("INSERT INTO documents (numer, suma_brutto, data_wystawienia, data_sprzedazy, "
                "miejsce_wystawienia, forma_platnosci, nabywca_nazwa, nabywca_adres, nabywca_kod, "
                "nabywca_miasto, nabywca_nip, nabywca_imie, termin) VALUES (?, ?, ?, ?, ?, ?, ?, "
                "?, ?, ?, ?, ?, ?)",
                values);
            id = sqlite3_last_insert_rowid(fDb);
        } else {
            Run("SELECT id FROM documents WHERE id=" + key, {});
            Run("UPDATE documents SET numer=?, suma_brutto=?, data_wystawienia=?, "
                "data_sprzedazy=?, miejsce_wystawienia=?, forma_platnosci=?, nabywca_nazwa=?, "
                "nabywca_adres=?, nabywca_kod=?, nabywca_miasto=?, nabywca_nip=?, "
                "nabywca_imie=?, termin=? WHERE id=" + key,
                values);
        }
        const std::string document = std::to_string(id);
        Run("DELETE FROM documents_zamowienie WHERE id_document='" + document + "'", {});
        double sum = 0;
        for (const DocumentLine& line : lines) {
            Run("INSERT INTO documents_zamowienie (id, nazwa, suma_netto, vat, ilosc, pkwiu, jm, "
                "netto, id_document) VALUES (NULL, ?, ?, ?, ?, ?, ?, ?, ?)",
                {line.name, line.net, line.rate, line.quantity, line.pkwiu, line.unit,
                 line.unitPrice, document});
            sum += ObliczBrutto(line.net.c_str(), line.rate.c_str());
        }
        Run("UPDATE documents SET suma_brutto=? WHERE id=" + document, {FormatAmount(sum)});
        Run("COMMIT", {});
    }

private:
    sqlite3_stmt* Prepare(const std::string& sql, const std::vector<std::string>& values)
    {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(fDb, sql.c_str(), -1, &statement, nullptr);
        for (size_t i = 0; i < values.size(); i++)
            sqlite3_bind_text(statement, int(i + 1), values[i].c_str(), -1, SQLITE_STATIC);
        return statement;
    }
    void Run(const std::string& sql, const std::vector<std::string>& values)
    {
        sqlite3_stmt* statement = Prepare(sql, values);
        while (sqlite3_step(statement) == SQLITE_ROW) {
        }
        sqlite3_finalize(statement);
    }
    std::vector<std::string> Row(const std::string& sql, const std::vector<std::string>& values)
    {
        sqlite3_stmt* statement = Prepare(sql, values);
        std::vector<std::string> row(sqlite3_column_count(statement));
        if (sqlite3_step(statement) == SQLITE_ROW) {
            for (size_t c = 0; c < row.size(); c++) {
                const unsigned char* text = sqlite3_column_text(statement, int(c));
                row[c] = text ? reinterpret_cast<const char*>(text) : "";
            }
        }
        sqlite3_finalize(statement);
        return row;
    }

    sqlite3* fDb;
};

void BM_SaveNewInvoice_SqliteFloor(benchmark::State& state)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(Data().Path().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    RawSaver saver(db);
    const std::vector<DocumentLine> lines = Lines();
    for (auto _ : state)
        saver.Save(Header(gSerial++), lines, 0);
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * kLines);
}

void BM_SaveStoredInvoice_SqliteFloor(benchmark::State& state)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(Data().Path().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    RawSaver saver(db);
    const std::vector<DocumentLine> lines = Lines();
    for (auto _ : state)
        saver.Save(Header(7), lines, kDocuments / 2 + 1);
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * kLines);
}

// The invoice tab with its list, in a host window the size of the main window, on the
// data file at `path` (by default the benchmark's own).
class InvoiceTab {
public:
    explicit InvoiceTab(const std::string& path = Data().Path())
    {
        dbSQL::SetDataFileForTests(path);
        fHost = new BWindow(BRect(10, 30, 750, 580), "host", B_TITLED_WINDOW, 0);
        fView = new CDocumentView(fHost->Bounds());
        fHost->AddChild(fView);
    }
    ~InvoiceTab()
    {
        delete fHost;
        dbSQL::SetDataFileForTests("");
    }
    InvoiceTab(const InvoiceTab&) = delete;
    InvoiceTab& operator=(const InvoiceTab&) = delete;

    BWindow* Host() const { return fHost; }
    CDocumentView* View() const { return fView; }

private:
    BWindow* fHost;
    CDocumentView* fView;
};

// The whole "Zapisz dokument" of a stored 200-line invoice in the editor window, with the
// invoice list of 100,000 rows emptied and refilled afterwards, as the user meets it.
void BM_SaveDocument_EditorWithListReload(benchmark::State& state)
{
    QuietStdout quiet;
    InvoiceTab tab;
    CDocumentView* view = tab.View();
    // Invoice kDocuments / 2 + 2 gets 200 lines once; then every save rewrites them.
    DocumentWriter(*view->fDbSQL).Save(Header(8), Lines(), kDocuments / 2 + 2);
    auto* editor = new NewDocumentWindow(tab.Host()->Frame(), view,
                                         std::to_string(kDocuments / 2 + 2).c_str());
    for (auto _ : state) {
        if (!editor->SaveDocument())
            state.SkipWithError("not saved");
    }
    delete editor;
    state.SetItemsProcessed(state.iterations() * kLines);
}

// Step 9 of the save on its own: the invoice list of 100,000 rows emptied and refilled.
void BM_ReloadInvoiceList(benchmark::State& state)
{
    QuietStdout quiet;
    InvoiceTab tab;
    CDocumentView* view = tab.View();
    for (auto _ : state) {
        view->fList->MakeEmpty();
        view->LoadDocuments();
    }
    state.SetItemsProcessed(state.iterations() * kDocuments);
}

// "Zapisz dokument" of a new one-line invoice ---------------------------------------------

// `invoices` invoices (3 lines each), 10,000 clients, 10,000 products.
const std::string& RegisterPath(int invoices)
{
    BigDataSize size;
    size.invoices = invoices;
    return BigDataFile(size).Path();
}

const char* const kBuyer = "Zakład Usługowy nr 1";

double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The floor of the save: the same statements straight through SQLite, then the new row
// appended to the bare Qt list of the register, shown.
class SaveFloor {
public:
    explicit SaveFloor(int invoices) : fInvoices(invoices), fSaver(Open())
    {
        fFloor.Load(RegisterPath(invoices));
        fHeader = Header(0);
        fHeader.buyer = kBuyer;
    }
    ~SaveFloor() { sqlite3_close(fDb); }
    SaveFloor(const SaveFloor&) = delete;
    SaveFloor& operator=(const SaveFloor&) = delete;

    // Seconds one new one-line invoice took until the list showed it.
    double Save()
    {
        const std::vector<DocumentLine> line{
            {"Wyrób nr 1", "1.01", "23", "1", "25.94.11", "szt.", "1.01"}};
        fHeader.numer = std::to_string(gSerial++) + "/2024";
        const auto start = std::chrono::steady_clock::now();
        fSaver.Save(fHeader, line, 0);
        fFloor.Invoices().AppendRow({QString(), QString::number(sqlite3_last_insert_rowid(fDb)),
                                     QString::fromStdString(fHeader.numer), QString(), QString(),
                                     QString::fromUtf8(kBuyer), QString(), QString()});
        SettleQt();
        return Seconds(start);
    }

private:
    sqlite3* Open()
    {
        sqlite3_open_v2(RegisterPath(fInvoices).c_str(), &fDb, SQLITE_OPEN_READWRITE, nullptr);
        return fDb;
    }

    int fInvoices;
    sqlite3* fDb = nullptr;
    RawSaver fSaver;
    ListFloor fFloor;
    DocumentHeader fHeader;
};

// "Zapisz dokument" of a new one-line invoice through the window until the list shows it,
// and the floor's save in the same run: the window's time is the benchmark's, the floor's
// and the ratio are counters.
void BM_SaveNewOneLineDocument(benchmark::State& state)
{
    QuietStdout quiet;
    const int invoices = int(state.range(0));
    InvoiceTab tab(RegisterPath(invoices));
    tab.Host()->Show();
    SettleQt();
    SaveFloor floor(invoices);
    CDocumentView* view = tab.View();
    double seconds = 0, floorSeconds = 0;
    for (auto _ : state) {
        auto* editor = new NewDocumentWindow(tab.Host()->Frame(), view, nullptr);
        editor->GetNabywca(kBuyer);
        editor->ShowProdukt("P00001");
        editor->AddPozycja();
        SettleQt();
        const int32 before = view->fList->CountItems();

        const auto start = std::chrono::steady_clock::now();
        const bool saved = editor->SaveDocument();
        SettleQt();
        seconds = Seconds(start);
        state.SetIterationTime(seconds);

        if (!saved || view->fList->CountItems() != before + 1)
            state.SkipWithError("not saved");
        delete editor;
        SettleQt();
        floorSeconds = floor.Save();
    }
    state.counters["floor_ms"] = floorSeconds * 1000.0;
    state.counters["ratio"] = seconds / floorSeconds;
}

// Opening the invoice editor ------------------------------------------------------------------

// 10,000 invoices, 10,000 clients, 10,000 products.
const std::string& CataloguePath()
{
    BigDataSize size;
    size.invoices = 10000;
    return BigDataFile(size).Path();
}

// The floor of the editor's opening: its two menus' queries straight through SQLite, each
// row's label as a QString, and a bare window of the editor's size shown. Seconds taken.
double OpenEditorFloor(sqlite3* db)
{
    const auto start = std::chrono::steady_clock::now();
    std::vector<QString> labels;
    for (const char* sql : {"SELECT id, firma FROM clients ORDER BY firma",
                            "SELECT kod FROM products"}) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
        const int column = sqlite3_column_count(statement) - 1;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(statement, column);
            labels.push_back(QString::fromUtf8(text ? reinterpret_cast<const char*>(text) : ""));
        }
        sqlite3_finalize(statement);
    }
    auto window = std::make_unique<QWidget>();
    window->resize(596, 471);
    window->show();
    SettleQt();
    benchmark::DoNotOptimize(labels.data());
    return Seconds(start);
}

// The editor opened until shown and closed again, and its floor in the same run: the
// editor's time is the benchmark's, the floor's a counter; and what the closed editor left
// behind in the resident set and in the heap.
void BM_OpenInvoiceEditor(benchmark::State& state)
{
    QuietStdout quiet;
    InvoiceTab tab(CataloguePath());
    tab.Host()->Show();
    SettleQt();
    sqlite3* db = nullptr;
    sqlite3_open_v2(CataloguePath().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    double heapLeft = 0, rssLeft = 0, floorSeconds = 0;
    for (auto _ : state) {
        memory_probe::TrimHeap();
        const double heapBefore = double(memory_probe::HeapInUse());
        const double rssBefore = memory_probe::RssMegabytes();

        const auto start = std::chrono::steady_clock::now();
        auto* editor = new NewDocumentWindow(tab.Host()->Frame(), tab.View(), nullptr);
        editor->Show();
        SettleQt();
        state.SetIterationTime(Seconds(start));

        editor->PostMessage(B_QUIT_REQUESTED);
        SettleQt();
        SettleQt();
        // What the process still holds, as the user sees it, and what is still in use.
        rssLeft = std::max(rssLeft, memory_probe::RssMegabytes() - rssBefore);
        heapLeft = std::max(heapLeft, double(memory_probe::HeapInUse()) - heapBefore);
        floorSeconds = OpenEditorFloor(db);
    }
    sqlite3_close(db);
    state.counters["floor_ms"] = floorSeconds * 1000.0;
    state.counters["heap_left_MB"] = heapLeft / (1024.0 * 1024.0);
    state.counters["rss_left_MB"] = rssLeft;
}

// One timed run a repetition, the median of ten reported.
void Medians(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(10);
    benchmark->ReportAggregatesOnly(true);
}

} // namespace

BENCHMARK(BM_SaveNewOneLineDocument)
    ->ArgName("invoices")
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->UseManualTime()
    ->Apply(Medians);
BENCHMARK(BM_OpenInvoiceEditor)->UseManualTime()->Apply(Medians);
BENCHMARK(BM_SaveNewInvoice_DocumentWriter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveNewInvoice_SqliteFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveStoredInvoice_DocumentWriter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveStoredInvoice_SqliteFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveDocument_EditorWithListReload)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReloadInvoiceList)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // The editor window needs the GUI platform; nothing is shown.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    BApplication app("application/x-vnd.open.kolvex-bench-invoices");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    Data();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
