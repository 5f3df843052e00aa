/*
 * Fills a newly created data file with rows computed from the row number alone, so the same size
 * yields the same added rows. MakeBigData creates the file, opens it and runs Fill inside one
 * transaction. Fill chains its InsertRows calls with &&, so the first failure skips the rest and
 * its error text travels back up. BigDataFile keeps one finished file per size in a static map, so
 * benchmarks that ask for the same size share the cost of making it.
 */
#include "bench/support/BigData.h"

#include <sqlite3.h>

#include <cstdio>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "bench/support/BenchDataFile.h"
#include "store/DataFileMaker.h"

namespace {

// sqlite3_close() refuses to close while a statement is still open. InsertRows finalizes its own
// statement before it returns, so none is left by the time this runs.
struct CloseDb {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
struct Finalize {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Db = std::unique_ptr<sqlite3, CloseDb>;
using Statement = std::unique_ptr<sqlite3_stmt, Finalize>;

// Inserts `count` rows with `bind` filling the parameters of row i (from 1).
template <typename Bind>
bool InsertRows(sqlite3* db, const char* sql, int count, Bind bind, std::string* error)
{
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) {
        *error = sqlite3_errmsg(db);
        return false;
    }
    // Owned from here on, so the error return inside the loop finalizes the statement too.
    Statement insert(raw);
    for (int i = 1; i <= count; ++i) {
        bind(insert.get(), i);
        if (sqlite3_step(insert.get()) != SQLITE_DONE) {
            *error = sqlite3_errmsg(db);
            return false;
        }
        // A stepped statement must be reset before its parameters can be bound again.
        sqlite3_reset(insert.get());
    }
    return true;
}

void BindText(sqlite3_stmt* statement, int index, const std::string& text)
{
    // SQLITE_TRANSIENT makes SQLite copy the text. The callers pass temporaries and locals of
    // their lambda, which are gone by the time InsertRows steps the statement.
    sqlite3_bind_text(statement, index, text.c_str(), int(text.size()), SQLITE_TRANSIENT);
}

std::string Format(const char* format, int a, int b = 0)
{
    // A format with a single %d leaves b unused, which printf allows. A result longer than 127
    // bytes would be cut.
    char text[128];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

bool Fill(sqlite3* db, const BigDataSize& size, std::string* error)
{
    // With the default size this is 100,000 * 3 = 300,000 rows.
    const int lines = size.invoices * size.linesPerInvoice;
    return InsertRows(
               db,
               "INSERT INTO documents (numer, suma_brutto, data_wystawienia, data_sprzedazy, "
               "miejsce_wystawienia, forma_platnosci, nabywca_nazwa, nabywca_adres, nabywca_kod, "
               "nabywca_miasto, nabywca_nip, nabywca_imie, termin) VALUES (?, ?, ?, ?, 'Kraków', "
               "'1', ?, 'ul. Długa 5', '30-001', 'Kraków', '123-456-78-90', 'Jan Kowalski', ?)",
               size.invoices,
               [](sqlite3_stmt* s, int i) {
                   BindText(s, 1, Format("%04d/2024", i));
                   // Row 15 gives 15 * 7 = 105 and 15, so "105.15".
                   BindText(s, 2, Format("%d.%02d", i * 7 % 100000, i % 100));
                   // Days stop at 28 so that the date exists in any month: row 30 gives month 30 %
                   // 12 + 1 = 7 and day 30 % 28 + 1 = 3, so 2024-07-03.
                   std::string date = Format("2024-%02d-%02d", i % 12 + 1, i % 28 + 1);
                   BindText(s, 3, date);
                   BindText(s, 4, date);
                   BindText(s, 5, Format("Przedsiębiorstwo Handlowe „Łąka” nr %d Sp. z o.o.", i));
                   BindText(s, 6, Format("%d", i % 6)); // 0: no term
               },
               error) &&
           InsertRows(
               db,
               "INSERT INTO documents_zamowienie (id_document, nazwa, ilosc, jm, suma_netto, vat, "
               "pkwiu, netto) VALUES (?, ?, '2', 'szt.', ?, '23', '25.94.11', ?)",
               lines,
               [&size](sqlite3_stmt* s, int i) {
                   // Integer division groups the lines: with 3 per invoice, rows 1 to 3 go to id 1
                   // and row 4 to (4 - 1) / 3 + 1 = 2. This relies on invoice ids that run from 1.
                   sqlite3_bind_int(s, 1, (i - 1) / size.linesPerInvoice + 1);
                   BindText(s, 2, Format("Śruba M%d ocynkowana", i % 20 + 3));
                   // Twice the net price bound below, to agree with the fixed quantity of 2: row
                   // 1234 gives 468.68 and 234.34. The hundredths come from i % 50, so doubled
                   // they reach 98 at most and never carry.
                   BindText(s, 3, Format("%d.%02d", i % 1000 * 2, i % 50 * 2));
                   BindText(s, 4, Format("%d.%02d", i % 1000, i % 50));
               },
               error) &&
           InsertRows(
               db,
               "INSERT INTO clients (firma, symbol, ulica_nr, kod, miasto, nip, imie, nazwisko) "
               "VALUES (?, ?, 'ul. Polna 1', '00-001', 'Łódź', ?, 'Anna', 'Nowak')",
               size.clients,
               [](sqlite3_stmt* s, int i) {
                   BindText(s, 1, Format("Zakład Usługowy nr %d", i));
                   BindText(s, 2, Format("ZU%05d", i));
                   BindText(s, 3, Format("%03d-000-00-%02d", i % 1000, i % 100));
               },
               error) &&
           InsertRows(
               db,
               "INSERT INTO products (kod, nazwa, netto, vat, typ, jm, marza, magazyn, pkwiu) "
               "VALUES (?, ?, ?, ?, 'towar', 'szt.', '0', '0', '25.94.11')",
               size.products,
               [](sqlite3_stmt* s, int i) {
                   BindText(s, 1, Format("P%05d", i));
                   BindText(s, 2, Format("Wyrób nr %d", i));
                   BindText(s, 3, Format("%d.%02d", i % 500, i % 100));
                   // Each seventh product has a rate that is not a number, so code that reads the
                   // list meets both kinds.
                   BindText(s, 4, i % 7 == 0 ? std::string("zw") : std::string("23"));
               },
               error);
}

} // namespace

bool MakeBigData(const std::string& path, const BigDataSize& size, std::string* error)
{
    if (!DataFileMaker::Create(path, error))
        return false;
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    // sqlite3_open_v2() usually hands back a handle even when it fails, and that handle must be
    // closed too, so it is owned before the result is looked at.
    Db db(raw);
    if (rc != SQLITE_OK) {
        *error = raw ? sqlite3_errmsg(raw) : "cannot open " + path;
        return false;
    }
    // A single transaction spares a commit, with its wait for the disk, for each inserted row.
    if (sqlite3_exec(db.get(), "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK ||
        !Fill(db.get(), size, error) ||
        sqlite3_exec(db.get(), "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        // Fill sets the text when it fails; it is still empty here if BEGIN or COMMIT failed and
        // the caller passed an empty string.
        if (error->empty())
            *error = sqlite3_errmsg(db.get());
        // The whole file goes, not just the rows, so that a new attempt finds the path free.
        std::remove(path.c_str());
        return false;
    }
    return true;
}

const BenchDataFile& BigDataFile(const BigDataSize& size)
{
    using Key = std::tuple<int, int, int, int>;
    // Static, so the files last until the program exits normally, when the map is destroyed and
    // each folder is removed.
    static std::map<Key, std::unique_ptr<BenchDataFile>> files;
    const Key key{size.invoices, size.linesPerInvoice, size.clients, size.products};
    // For a new key operator[] stores a null pointer, and the reference lets the code below fill
    // that slot in place.
    std::unique_ptr<BenchDataFile>& file = files[key];
    if (!file) {
        file = std::make_unique<BenchDataFile>(
            "big", [size](const std::string& path, std::string* error) {
                if (MakeBigData(path, size, error))
                    return true;
                *error = "make_big_data: " + *error;
                return false;
            });
    }
    return *file;
}
