#include "store/migrations/FinalInvoiceSql.h"
#include "store/migrations/MigrationStep.h"

namespace {

using Sql = FinalInvoiceSql;

const char* const kFrozenInvoice =
    "Ta faktura została wystawiona offline: jej plik FA(3) i kody na wydruku są ostateczne, więc nie można "
    "jej zmienić ani usunąć. Błąd poprawia się fakturą korygującą.";
const char* const kIssuedOffline =
    "Ta faktura została wystawiona offline i musi trafić do KSeF: nie można jej usunąć.";
const char* const kFrozenRecord =
    "Wpis faktury wystawionej offline jest ostateczny: zmienić go można tylko korektą techniczną po odrzuceniu "
    "przez KSeF.";
const char* const kKeptFile = "Pliki faktur wystawionych offline są przechowywane bez zmian.";

// The invoice `id` has its FA(3) frozen: its codes are printed and carry its hash.
std::string IsFrozen(const std::string& id)
{
    return "EXISTS (SELECT 1 FROM ksef_offline f WHERE f.document_id = " + id + " AND f.state = 'frozen')";
}

// The invoice `id` was issued offline: frozen, or open for its technical correction.
std::string IsOffline(const std::string& id)
{
    return "EXISTS (SELECT 1 FROM ksef_offline f WHERE f.document_id = " + id + ")";
}

std::string IsFrozenLine(const std::string& lineId)
{
    return "EXISTS (SELECT 1 FROM documents_zamowienie z WHERE z.id = " + lineId + " AND " +
           IsFrozen("CAST(z.id_document AS INTEGER)") + ")";
}

// A frozen invoice and its lines, REPLACE and keys moved onto them included; an invoice
// issued offline is never deleted.
std::string InvoiceTriggers()
{
    const std::string oldLine = "CAST(OLD.id_document AS INTEGER)", newLine = "CAST(NEW.id_document AS INTEGER)";
    return Sql::Refuse("ksef_offline_document_update", "BEFORE UPDATE ON documents",
                       IsFrozen("OLD.id") + " OR " + IsFrozen("NEW.id"), kFrozenInvoice) +
           Sql::Refuse("ksef_offline_document_delete", "BEFORE DELETE ON documents", IsOffline("OLD.id"),
                       kIssuedOffline) +
           Sql::Refuse("ksef_offline_document_insert", "AFTER INSERT ON documents", IsFrozen("NEW.id"),
                       kFrozenInvoice) +
           Sql::Refuse("ksef_offline_line_insert", "BEFORE INSERT ON documents_zamowienie",
                       IsFrozen(newLine) + " OR " + IsFrozenLine("NEW.id"), kFrozenInvoice) +
           Sql::Refuse("ksef_offline_line_update", "BEFORE UPDATE ON documents_zamowienie",
                       IsFrozen(oldLine) + " OR " + IsFrozen(newLine) + " OR (NEW.id IS NOT OLD.id AND " +
                           IsFrozenLine("NEW.id") + ")",
                       kFrozenInvoice) +
           Sql::Refuse("ksef_offline_line_delete", "BEFORE DELETE ON documents_zamowienie", IsFrozen(oldLine),
                       kFrozenInvoice);
}

// A frozen row changes only to open its technical correction, once KSeF refused the very
// file it holds; no offline row is deleted or written over; a kept file never changes.
std::string RecordTriggers()
{
    std::string changed;
    for (const char* column : {"document_id", "environment", "mode", "issue_date", "ends_on", "deadline",
                               "frozen_at", "xml", "xml_sha256", "certificate_serial", "invoice_link",
                               "certificate_link", "corrects_sha256"})
        changed += std::string(changed.empty() ? "" : " OR ") + "NEW." + column + " IS NOT OLD." + column;
    const std::string refused = "EXISTS (SELECT 1 FROM ksef_invoices k WHERE k.document_id = OLD.document_id AND "
                                "k.environment = OLD.environment AND k.status = 'rejected' AND "
                                "k.xml_sha256 = OLD.xml_sha256)";
    return Sql::Refuse("ksef_offline_record_update", "BEFORE UPDATE ON ksef_offline",
                       "OLD.state = 'frozen' AND (" + changed + " OR (NEW.state IS NOT OLD.state AND NOT " +
                           refused + "))",
                       kFrozenRecord) +
           Sql::Refuse("ksef_offline_record_insert", "BEFORE INSERT ON ksef_offline",
                       "EXISTS (SELECT 1 FROM ksef_offline o WHERE o.document_id = NEW.document_id)", kFrozenRecord) +
           Sql::Refuse("ksef_offline_record_delete", "BEFORE DELETE ON ksef_offline", "1", kFrozenRecord) +
           Sql::Refuse("ksef_offline_file_update", "BEFORE UPDATE ON ksef_offline_files", "1", kKeptFile) +
           Sql::Refuse("ksef_offline_file_delete", "BEFORE DELETE ON ksef_offline_files", "1", kKeptFile);
}

} // namespace

// Version 7: invoices issued while KSeF cannot be reached. Each keeps the FA(3) built once
// when it was issued (the exact bytes whose SHA-256 its printed codes carry), the mode, the
// time and the deadline, and both codes' links; a file KSeF refused for a technical reason
// is kept when its technical correction takes its place. Beside them, the invoices sent
// online that KSeF took as offline (sent after their issue day).
std::string OfflineStep()
{
    return "CREATE TABLE ksef_offline (\n"
           "    document_id INTEGER PRIMARY KEY,\n"
           "    environment TEXT NOT NULL CHECK (environment IN ('test', 'demo', 'prod')),\n"
           "    mode TEXT NOT NULL CHECK (mode IN ('offline24', 'offline', 'awaryjny')),\n"
           "    state TEXT NOT NULL DEFAULT 'frozen' CHECK (state IN ('frozen', 'correcting')),\n"
           "    issue_date TEXT NOT NULL,\n"
           "    ends_on TEXT NOT NULL DEFAULT '',\n"
           "    deadline TEXT NOT NULL,\n"
           "    frozen_at TEXT NOT NULL,\n"
           "    xml TEXT NOT NULL, xml_sha256 TEXT NOT NULL,\n"
           "    certificate_serial TEXT NOT NULL,\n"
           "    invoice_link TEXT NOT NULL, certificate_link TEXT NOT NULL,\n"
           "    corrects_sha256 TEXT NOT NULL DEFAULT ''\n"
           ");\n"
           "CREATE TABLE ksef_offline_files (\n"
           "    id INTEGER PRIMARY KEY AUTOINCREMENT,\n"
           "    document_id INTEGER NOT NULL,\n"
           "    environment TEXT NOT NULL,\n"
           "    xml TEXT NOT NULL, xml_sha256 TEXT NOT NULL,\n"
           "    frozen_at TEXT NOT NULL,\n"
           "    refused_code TEXT NOT NULL DEFAULT '', refused_text TEXT NOT NULL DEFAULT '',\n"
           "    replaced_at TEXT NOT NULL\n"
           ");\n"
           "CREATE INDEX ksef_offline_files_document ON ksef_offline_files(document_id);\n"
           "CREATE TABLE ksef_taken_offline (\n"
           "    document_id INTEGER NOT NULL,\n"
           "    environment TEXT NOT NULL CHECK (environment IN ('test', 'demo', 'prod')),\n"
           "    issue_date TEXT NOT NULL, invoicing_date TEXT NOT NULL,\n"
           "    PRIMARY KEY (document_id, environment)\n"
           ");\n" +
           InvoiceTriggers() + RecordTriggers();
}
