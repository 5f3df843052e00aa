#include "store/migrations/MigrationStep.h"

namespace {

// What every refused change of a final invoice says; the editors show it as it is.
const char* const kFinalInvoice = kFinalDocumentText;
const char* const kFinalRecord =
    "Wpis rejestru KSeF faktury wysłanej w środowisku produkcyjnym jest ostateczny.";

const auto IsFinal = IsFinalInProduction;
const auto Refuse = RefusingTrigger;

// Version 1: the KSeF register and its settings, and the triggers that keep a
// production invoice final whatever program writes to the file.
} // namespace

std::string KsefRegisterStep()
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
