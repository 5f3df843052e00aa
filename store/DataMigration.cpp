#include "store/DataMigration.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "store/DataBackup.h"
#include "store/dbSQL.h"

namespace {

// What every refused change of a final invoice says; the editors show it as it is.
const char* const kFinalInvoice =
    "Ta faktura została wysłana do KSeF w środowisku produkcyjnym i jest ostateczna: "
    "nie można jej zmienić ani usunąć. Błąd poprawia się fakturą korygującą.";
const char* const kFinalRecord =
    "Wpis rejestru KSeF faktury wysłanej w środowisku produkcyjnym jest ostateczny.";

// True (in SQL) when the invoice `id` is in KSeF's production register, or on its way:
// from then on only a correction invoice may change it.
std::string IsFinal(const std::string& id)
{
    return "EXISTS (SELECT 1 FROM ksef_invoices k WHERE k.document_id = " + id +
           " AND k.environment = 'prod' AND k.status IN ('sent', 'accepted'))";
}

std::string Refuse(const std::string& name, const std::string& event, const std::string& when,
                   const char* text)
{
    return "CREATE TRIGGER " + name + " BEFORE " + event + " WHEN " + when +
           " BEGIN SELECT RAISE(ABORT, '" + text + "'); END;\n";
}

// Version 1: the KSeF register and its settings, and the triggers that keep a
// production invoice final whatever program writes to the file.
std::string RegisterStep()
{
    std::string sql =
        "CREATE TABLE ksef_settings (\n"
        "    id INTEGER PRIMARY KEY CHECK (id = 1),\n"
        "    environment TEXT NOT NULL DEFAULT 'test' CHECK (environment IN ('test', 'demo', 'prod')),\n"
        "    context_nip TEXT NOT NULL DEFAULT '',\n"
        "    api_address TEXT NOT NULL DEFAULT ''\n"
        ");\n"
        "INSERT INTO ksef_settings (id) VALUES (1);\n"
        "CREATE TABLE ksef_invoices (\n"
        "    id INTEGER PRIMARY KEY,\n"
        "    document_id INTEGER NOT NULL,\n"
        "    environment TEXT NOT NULL CHECK (environment IN ('test', 'demo', 'prod')),\n"
        "    status TEXT NOT NULL CHECK (status IN ('unsent', 'sent', 'accepted', 'rejected')),\n"
        "    invoice_number TEXT, seller_nip TEXT, issue_date TEXT,\n"
        "    session_ref TEXT, invoice_ref TEXT, ksef_number TEXT, accepted_at TEXT,\n"
        "    xml TEXT, xml_sha256 TEXT, upo TEXT,\n"
        "    error_code TEXT, error_text TEXT, sent_at TEXT, updated_at TEXT,\n"
        "    UNIQUE (document_id, environment)\n"
        ");\n";
    sql += Refuse("ksef_final_document_update", "UPDATE ON documents", IsFinal("OLD.id"), kFinalInvoice);
    sql += Refuse("ksef_final_document_delete", "DELETE ON documents", IsFinal("OLD.id"), kFinalInvoice);
    sql += Refuse("ksef_final_line_insert", "INSERT ON documents_zamowienie", IsFinal("NEW.id_document"),
                  kFinalInvoice);
    sql += Refuse("ksef_final_line_update", "UPDATE ON documents_zamowienie",
                  IsFinal("OLD.id_document") + " OR " + IsFinal("NEW.id_document"), kFinalInvoice);
    sql += Refuse("ksef_final_line_delete", "DELETE ON documents_zamowienie", IsFinal("OLD.id_document"),
                  kFinalInvoice);
    const std::string finalRecord = "OLD.environment = 'prod' AND OLD.status IN ('sent', 'accepted')";
    sql += Refuse("ksef_final_record_delete", "DELETE ON ksef_invoices", finalRecord, kFinalRecord);
    // An accepted record still takes its UPO; what identifies the invoice never changes.
    std::string changed;
    for (const char* column : {"document_id", "environment", "status", "invoice_number", "seller_nip",
                               "issue_date", "ksef_number", "accepted_at", "xml", "xml_sha256"})
        changed += std::string(changed.empty() ? "" : " OR ") + "NEW." + column + " IS NOT OLD." + column;
    sql += Refuse("ksef_final_record_update", "UPDATE ON ksef_invoices",
                  "OLD.environment = 'prod' AND OLD.status = 'accepted' AND (" + changed + ")", kFinalRecord);
    // A deleted invoice takes its register rows along, so an id used again starts unsent.
    sql += "CREATE TRIGGER ksef_forget_deleted AFTER DELETE ON documents "
           "BEGIN DELETE FROM ksef_invoices WHERE document_id = OLD.id; END;\n";
    return sql;
}

// Version 2: the legal basis of the VAT exemption that "zw" lines go out with.
const char* const kExemptionStep =
    "ALTER TABLE ksef_settings ADD COLUMN zw_basis TEXT NOT NULL DEFAULT '';\n";

bool Exec(sqlite3* db, const std::string& sql, std::string* error)
{
    char* message = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK)
        return true;
    *error = message ? message : sqlite3_errmsg(db);
    sqlite3_free(message);
    return false;
}

} // namespace

int DataMigration::Version(sqlite3* db)
{
    sqlite3_stmt* statement = nullptr;
    int version = -1;
    if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
        version = sqlite3_column_int(statement, 0);
    sqlite3_finalize(statement);
    return version;
}

bool DataMigration::Apply(sqlite3* db, std::string* error)
{
    // IMMEDIATE: a second program migrating at the same time waits, then finds it done.
    if (!Exec(db, "BEGIN IMMEDIATE", error))
        return false;
    int version = Version(db);
    bool ok = version >= 0;
    if (!ok)
        *error = sqlite3_errmsg(db);
    if (ok && version < 1)
        ok = Exec(db, RegisterStep(), error);
    if (ok && version < 2)
        ok = Exec(db, kExemptionStep, error);
    if (ok && version < kVersion)
        ok = Exec(db, "PRAGMA user_version = " + std::to_string(kVersion), error);
    if (ok)
        ok = Exec(db, "COMMIT", error);
    if (!ok) {
        std::string ignored;
        Exec(db, "ROLLBACK", &ignored);
    }
    return ok;
}

bool DataMigration::Run(const std::string& dataFile, const std::string& today, std::string* error)
{
    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2(dataFile.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
    if (!ok)
        *error = dataFile + ": " + (db ? sqlite3_errmsg(db) : "cannot open");
    if (ok) {
        sqlite3_busy_timeout(db, 5000);
        int version = Version(db);
        ok = version >= 0;
        if (!ok)
            *error = dataFile + ": " + sqlite3_errmsg(db);
        else if (version < kVersion)
            ok = DataBackup::RunOncePerDay(dataFile, today, error) && Apply(db, error);
    }
    sqlite3_close(db);
    return ok;
}

void DataMigration::RunAtStartup(const std::string& dataFile, const std::string& today)
{
    // A missing file is said by the connections; a damaged one is never written to.
    struct stat info;
    if (stat(dataFile.c_str(), &info) != 0 || dbSQL::DataFileReadOnly())
        return;
    std::string error;
    if (!Run(dataFile, today, &error))
        std::fprintf(stderr, "Data file update failed: %s\n", error.c_str());
}
