/*
 * Builds a throwaway invoice database in a temporary folder and lets tests change it and look into
 * it through plain SQLite. The constructor creates the file and fills in the seller, the Add
 * methods write documents through Sql, and Rows, Value and Bytes read back what the code under
 * test left there. Sql and Rows open and close their own connection on each call, so none is held
 * while a sender or fetcher works on the same file. An invoice has to be added before its
 * correction, which copies from it.
 */
#include "KsefDataFile.h"

#include <sqlite3.h>
#include <stdlib.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "store/DataFileMaker.h"

const char* const KsefDataFile::kSellerNip = "7790000008";

KsefDataFile::KsefDataFile()
{
    // mkdtemp writes the chosen name over the X's, so pattern must be a writable array. If it
    // fails, the path used instead has no folder behind it, so Create fails and the constructor
    // throws.
    char pattern[] = "/tmp/kolvex-ksefapi-XXXXXX";
    fFolder = mkdtemp(pattern) ? pattern : "/nonexistent";
    fPath = fFolder + "/data.db";
    std::string error;
    if (!DataFileMaker::Create(fPath, &error) ||
        !Sql("UPDATE config SET firma='Hurtownia Łąka', ulica_nr='ul. Polna 3', kod='60-001', miasto='Poznań', "
             "nip='779-000-00-08', bank='PKO', nr_konta='11 2222 3333 4444 5555 6666 7777', "
             "m_wystawienia='Poznań' WHERE id=1",
             &error))
        throw std::runtime_error("test data file: " + error);
}

KsefDataFile::~KsefDataFile()
{
    std::system(("rm -rf '" + fFolder + "'").c_str());
}

void KsefDataFile::AddInvoice(int id, const std::string& number)
{
    const std::string text = number.empty() ? std::to_string(id) + "/2026" : number;
    const std::string key = std::to_string(id);
    std::string error;
    if (!Sql("INSERT INTO documents (id, numer, suma_brutto, data_wystawienia, data_sprzedazy, miejsce_wystawienia, "
             "forma_platnosci, nabywca_nazwa, nabywca_adres, nabywca_kod, nabywca_miasto, nabywca_nip, "
             "nabywca_imie, termin) VALUES (" + key + ", '" + text + "', '39.16', '2026-05-04', '2026-05-04', "
             "'Poznań', '1', 'Piekarnia Kłos', 'ul. Krótka 1', '61-001', 'Poznań', '5265877635', 'Jan Kłos', '2');"
             "INSERT INTO documents_zamowienie (id_document, nazwa, ilosc, jm, suma_netto, vat, pkwiu, netto) "
             "VALUES (" + key + ", 'Mąka żytnia', '10', 'kg', '25.00', '23', '', '2.50'), (" + key +
             ", 'Drożdże', '2', 'szt.', '8.00', '5', '', '4.00')",
             &error))
        throw std::runtime_error("test invoice: " + error);
}

// Buyer and lines are selected from the stored invoice, so it must exist: a SELECT that finds no
// row inserts nothing and still counts as success. The correction's own lines hold the state
// after, 8 kg at 2.50 = 20.00, and document_correction_lines the state before, 10 kg and 25.00.
// The net falls by 5.00 and, with 23 % VAT, the total by 6.15.
void KsefDataFile::AddCorrection(int id, int corrected)
{
    const std::string key = std::to_string(id), of = std::to_string(corrected);
    std::string error;
    if (!Sql("INSERT INTO documents (id, numer, suma_brutto, data_wystawienia, data_sprzedazy, miejsce_wystawienia, "
             "forma_platnosci, nabywca_nazwa, nabywca_adres, nabywca_kod, nabywca_miasto, nabywca_nip, nabywca_imie, "
             "termin) SELECT " + key + ", '" + key + "/KOR/2026', '-6.15', '2026-05-05', data_sprzedazy, "
             "miejsce_wystawienia, forma_platnosci, nabywca_nazwa, nabywca_adres, nabywca_kod, nabywca_miasto, "
             "nabywca_nip, nabywca_imie, termin FROM documents WHERE id=" + of + ";"
             "INSERT INTO documents_zamowienie (id_document, nazwa, ilosc, jm, suma_netto, vat, pkwiu, netto) "
             "SELECT '" + key + "', nazwa, CASE WHEN nazwa='Mąka żytnia' THEN '8' ELSE ilosc END, jm, "
             "CASE WHEN nazwa='Mąka żytnia' THEN '20.00' ELSE suma_netto END, vat, pkwiu, netto "
             "FROM documents_zamowienie WHERE id_document='" + of + "' ORDER BY id;"
             "INSERT INTO document_corrections (document_id, corrected_id, based_on_id, reason, effect, buyer_nazwa, "
             "buyer_adres, buyer_kod, buyer_miasto, buyer_nip) SELECT " + key + ", id, id, 'Zwrot 2 kg', '2', "
             "nabywca_nazwa, nabywca_adres, nabywca_kod, nabywca_miasto, nabywca_nip FROM documents WHERE id=" + of + ";"
             "INSERT INTO document_correction_lines (document_id, nazwa, ilosc, jm, suma_netto, vat, pkwiu, netto) "
             "SELECT " + key + ", nazwa, ilosc, jm, suma_netto, vat, pkwiu, netto FROM documents_zamowienie "
             "WHERE id_document='" + of + "' ORDER BY id",
             &error))
        throw std::runtime_error("test correction: " + error);
}

// Statements run one after another up to the first that fails; without a BEGIN in the text, those
// before it stay in the file.
bool KsefDataFile::Sql(const std::string& statements, std::string* error) const
{
    sqlite3* db = nullptr;
    char* message = nullptr;
    int rc = sqlite3_open_v2(fPath.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(db, 5000);
        rc = sqlite3_exec(db, statements.c_str(), nullptr, nullptr, &message);
    }
    // Only sqlite3_exec sets message; when opening failed, the text comes from the handle, which
    // SQLite normally supplies even then and which has to be closed too.
    if (rc != SQLITE_OK && error != nullptr)
        *error = message ? message : sqlite3_errmsg(db);
    sqlite3_free(message);
    sqlite3_close(db);
    return rc == SQLITE_OK;
}

std::vector<std::vector<std::string>> KsefDataFile::Rows(const std::string& query) const
{
    std::vector<std::vector<std::string>> rows;
    sqlite3* db = nullptr;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_open_v2(fPath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, query.c_str(), -1, &statement, nullptr) == SQLITE_OK) {
        while (sqlite3_step(statement) == SQLITE_ROW) {
            std::vector<std::string> row;
            for (int c = 0; c < sqlite3_column_count(statement); c++) {
                const unsigned char* text = sqlite3_column_text(statement, c);
                row.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
            }
            rows.push_back(row);
        }
    }
    // The statement goes first: sqlite3_close refuses a connection that still has one.
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return rows;
}

std::string KsefDataFile::Value(const std::string& query) const
{
    auto rows = Rows(query);
    return rows.size() == 1 && rows[0].size() == 1 ? rows[0][0] : "<none>";
}

std::string KsefDataFile::Bytes() const
{
    std::string all;
    // Recent commits may be in the WAL only, so the main file alone could miss them; where there
    // is no WAL, its stream adds nothing.
    for (const char* suffix : {"", "-wal"}) {
        std::ifstream in(fPath + suffix, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        all += text.str();
    }
    return all;
}
