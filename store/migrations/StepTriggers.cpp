/*
 * Builds the SQL text of triggers that abort a write with a given message, and the condition that
 * a document was sent or accepted in production.
 */
#include "store/migrations/MigrationStep.h"

const char* const kFinalDocumentText =
    "Ta faktura została wysłana do KSeF w środowisku produkcyjnym i jest ostateczna: "
    "nie można jej zmienić ani usunąć. Błąd poprawia się fakturą korygującą.";

std::string RefusingTrigger(const std::string& name, const std::string& event,
                            const std::string& when, const char* text)
{
    // The message goes between single quotes as it is, so it must hold no apostrophe.
    return "CREATE TRIGGER " + name + " BEFORE " + event + " WHEN " + when +
           " BEGIN SELECT RAISE(ABORT, '" + text + "'); END;\n";
}

std::string IsFinalInProduction(const std::string& id)
{
    return "EXISTS (SELECT 1 FROM ksef_invoices k WHERE k.document_id = " + id +
           " AND k.environment = 'prod' AND k.status IN ('sent', 'accepted'))";
}
