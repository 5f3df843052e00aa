#include "store/migrations/FinalInvoiceSql.h"
#include "store/migrations/MigrationStep.h"

namespace {

using Sql = FinalInvoiceSql;

// A REPLACE deletes the row it collides with and fires no delete trigger; an UPDATE OR
// REPLACE onto another row's key does the same. Every insert and every change of a key
// is therefore checked against the final rows it could take the place of.
std::string InvoiceTriggers()
{
    std::string sql = "DROP TRIGGER ksef_final_document_update;\n"
                      "DROP TRIGGER ksef_final_line_insert;\n"
                      "DROP TRIGGER ksef_final_line_update;\n";
    sql += Sql::Refuse("ksef_final_document_update", "BEFORE UPDATE ON documents",
                       Sql::IsFinal("OLD.id") + " OR " + Sql::IsFinal("NEW.id"), kFinalDocumentText);
    // After the insert: an id the engine gives is known only then.
    sql += Sql::Refuse("ksef_final_document_insert", "AFTER INSERT ON documents", Sql::IsFinal("NEW.id"),
                       kFinalDocumentText);
    sql += Sql::Refuse("ksef_final_line_insert", "BEFORE INSERT ON documents_zamowienie",
                       Sql::IsFinal("NEW.id_document") + " OR " + Sql::IsFinalLine("NEW.id"), kFinalDocumentText);
    sql += Sql::Refuse("ksef_final_line_update", "BEFORE UPDATE ON documents_zamowienie",
                       Sql::IsFinal("OLD.id_document") + " OR " + Sql::IsFinal("NEW.id_document") +
                           " OR (NEW.id IS NOT OLD.id AND " + Sql::IsFinalLine("NEW.id") + ")",
                       kFinalDocumentText);
    return sql;
}

std::string RecordTriggers()
{
    const std::string finalRow = "SELECT 1 FROM ksef_invoices o WHERE " + Sql::IsFinalRecord("o");
    std::string sql = "DROP TRIGGER ksef_final_record_update;\n";
    sql += Sql::Refuse("ksef_final_record_update", "BEFORE UPDATE ON ksef_invoices",
                       "(" + Sql::IsFinalRecord("OLD") + " AND " + Sql::Changes("OLD", "NEW") +
                           ") OR (NEW.id IS NOT OLD.id AND EXISTS (" + finalRow +
                           " AND o.id = NEW.id)) OR ((NEW.document_id IS NOT OLD.document_id OR NEW.environment IS "
                           "NOT OLD.environment) AND EXISTS (" +
                           finalRow + " AND o.document_id = NEW.document_id AND o.environment = NEW.environment))",
                       Sql::kFinalRecord);
    // An insert that meets a final row (by id, or by invoice and environment) may only
    // say again what that row says: the program's own upsert of a UPO passes.
    sql += Sql::Refuse("ksef_final_record_insert", "BEFORE INSERT ON ksef_invoices",
                       "EXISTS (" + finalRow +
                           " AND (o.id = NEW.id OR (o.document_id = NEW.document_id AND o.environment = "
                           "NEW.environment)) AND " +
                           Sql::Changes("o", "NEW") + ")",
                       Sql::kFinalRecord);
    return sql;
}

} // namespace

// Version 5: the production lock holds against REPLACE and against a key moved onto a
// final row; the address of the API is no longer taken from the file (the program fixes
// it), so whatever a file says there is cleared; the online sessions and logins a run
// opened, so that one a run could not close is closed by the next.
std::string RegisterLockStep()
{
    return InvoiceTriggers() + RecordTriggers() +
           "UPDATE ksef_settings SET api_address = '';\n"
           "CREATE TABLE ksef_sessions (\n"
           "    id INTEGER PRIMARY KEY,\n"
           "    environment TEXT NOT NULL CHECK (environment IN ('test', 'demo', 'prod')),\n"
           "    kind TEXT NOT NULL CHECK (kind IN ('online', 'auth')),\n"
           "    reference TEXT NOT NULL,\n"
           "    context_nip TEXT NOT NULL DEFAULT '',\n"
           "    opened_at TEXT, closed_at TEXT,\n"
           "    UNIQUE (environment, kind, reference)\n"
           ");\n";
}
