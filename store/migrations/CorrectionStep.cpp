#include "store/migrations/MigrationStep.h"

namespace {

const char* const kCorrected =
    "Do tej faktury wystawiono fakturę korygującą: nie można jej zmienić ani usunąć. "
    "Następną zmianę zapisuje się kolejną korektą.";
const char* const kBasis =
    "Na tej korekcie opiera się późniejsza korekta tej samej faktury: nie można jej zmienić ani "
    "usunąć, dopóki późniejszej korekty nie usunięto.";

using Condition = std::string (*)(const std::string& id);

// The invoice a correction corrects: what the correction states as "before" stays so.
std::string IsCorrected(const std::string& id)
{
    return "EXISTS (SELECT 1 FROM document_corrections c WHERE c.corrected_id = " + id + ")";
}

// A correction a later correction of the same invoice takes its "before" from.
std::string IsBasis(const std::string& id)
{
    return "EXISTS (SELECT 1 FROM document_corrections c WHERE c.based_on_id = " + id +
           " AND c.corrected_id <> " + id + ")";
}

// Every change of a document's header or lines refused while `is` holds for it.
std::string KeepDocument(const std::string& prefix, Condition is, const char* text)
{
    const std::string oldLine = "CAST(OLD.id_document AS INTEGER)";
    const std::string newLine = "CAST(NEW.id_document AS INTEGER)";
    return RefusingTrigger(prefix + "_document_update", "UPDATE ON documents", is("OLD.id"), text) +
           RefusingTrigger(prefix + "_document_delete", "DELETE ON documents", is("OLD.id"), text) +
           RefusingTrigger(prefix + "_line_insert", "INSERT ON documents_zamowienie", is(newLine),
                           text) +
           RefusingTrigger(prefix + "_line_update", "UPDATE ON documents_zamowienie",
                           is(oldLine) + " OR " + is(newLine), text) +
           RefusingTrigger(prefix + "_line_delete", "DELETE ON documents_zamowienie", is(oldLine),
                           text);
}

// Every change of a correction's own rows in `table` refused once it is final (in KSeF
// production, or on its way there), REPLACE included: it inserts.
std::string KeepFinal(const std::string& table)
{
    return RefusingTrigger(table + "_final_insert", "INSERT ON " + table,
                           IsFinalInProduction("NEW.document_id"), kFinalDocumentText) +
           RefusingTrigger(table + "_final_update", "UPDATE ON " + table,
                           IsFinalInProduction("OLD.document_id") + " OR " +
                               IsFinalInProduction("NEW.document_id"),
                           kFinalDocumentText) +
           RefusingTrigger(table + "_final_delete", "DELETE ON " + table,
                           IsFinalInProduction("OLD.document_id"), kFinalDocumentText);
}

} // namespace

// Version 6: correction invoices. A correction is a documents row of its own (its number,
// its buyer and lines after the correction, its signed difference as suma_brutto); beside
// it the link to the invoice it corrects, the document its "before" comes from (the
// invoice, or the previous correction of it), the reason, the effect kind (TypKorekty)
// and the buyer and lines before the correction.
std::string CorrectionStep()
{
    std::string sql =
        "CREATE TABLE document_corrections (\n"
        "    document_id INTEGER PRIMARY KEY,\n"
        "    corrected_id INTEGER NOT NULL,\n"
        "    based_on_id INTEGER NOT NULL,\n"
        "    reason TEXT NOT NULL,\n"
        "    effect TEXT NOT NULL CHECK (effect IN ('1', '2', '3')),\n"
        "    buyer_nazwa TEXT NOT NULL DEFAULT '', buyer_adres TEXT NOT NULL DEFAULT '',\n"
        "    buyer_kod TEXT NOT NULL DEFAULT '', buyer_miasto TEXT NOT NULL DEFAULT '',\n"
        "    buyer_nip TEXT NOT NULL DEFAULT '',\n"
        "    CHECK (corrected_id <> document_id AND based_on_id <> document_id)\n"
        ");\n"
        "CREATE INDEX document_corrections_corrected ON document_corrections(corrected_id);\n"
        "CREATE INDEX document_corrections_based_on ON document_corrections(based_on_id);\n"
        "CREATE TABLE document_correction_lines (\n"
        "    id INTEGER PRIMARY KEY AUTOINCREMENT,\n"
        "    document_id INTEGER NOT NULL,\n"
        "    nazwa TEXT, ilosc TEXT, jm TEXT, suma_netto TEXT, vat TEXT, pkwiu TEXT, netto TEXT\n"
        ");\n"
        "CREATE INDEX document_correction_lines_document ON "
        "document_correction_lines(document_id);\n";
    sql += KeepDocument("correction_corrected", IsCorrected, kCorrected);
    sql += KeepDocument("correction_basis", IsBasis, kBasis);
    sql += KeepFinal("document_corrections");
    sql += KeepFinal("document_correction_lines");
    // A deleted correction takes its own rows along.
    sql += "CREATE TRIGGER correction_forget_deleted AFTER DELETE ON documents BEGIN "
           "DELETE FROM document_correction_lines WHERE document_id = OLD.id; "
           "DELETE FROM document_corrections WHERE document_id = OLD.id; END;\n";
    return sql;
}
