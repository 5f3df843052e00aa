/*
 * Returns SQL text and runs none of it. IsFinalRecord and Changes give bracketed conditions that a
 * caller can join with AND or OR; row names such as OLD, NEW or o are pasted in as they stand.
 * Refuse turns such a condition into a trigger.
 */
#include "store/migrations/FinalInvoiceSql.h"

#include "store/migrations/MigrationStep.h"

const char* const FinalInvoiceSql::kFinalRecord =
    "Wpis rejestru KSeF faktury wysłanej w środowisku produkcyjnym jest ostateczny.";

std::string FinalInvoiceSql::IsFinal(const std::string& id)
{
    return IsFinalInProduction(id);
}

std::string FinalInvoiceSql::IsFinalLine(const std::string& lineId)
{
    return "EXISTS (SELECT 1 FROM documents_zamowienie z WHERE z.id = " + lineId + " AND " +
           IsFinal("z.id_document") + ")";
}

std::string FinalInvoiceSql::IsFinalRecord(const std::string& row)
{
    return "(" + row + ".environment = 'prod' AND " + row + ".status IN ('sent', 'accepted'))";
}

std::string FinalInvoiceSql::Changes(const std::string& row, const std::string& next)
{
    // IS NOT compares NULL like a value: NULL to 'x' differs, NULL to NULL does not. With <> a
    // NULL could leave the whole condition NULL, and the trigger would not fire.
    auto differ = [&](std::initializer_list<const char*> columns) {
        std::string any;
        for (const char* column : columns)
            any += std::string(any.empty() ? "" : " OR ") + next + "." + column + " IS NOT " + row + "." + column;
        return "(" + any + ")";
    };
    // A 'sent' row can still become 'accepted' and gain its number; after that both are fixed, and
    // an empty upo can be filled once.
    return "(" + differ({"document_id", "environment", "invoice_number", "seller_nip", "issue_date", "xml",
                         "xml_sha256"}) +
           " OR (" + row + ".status = 'accepted' AND (" +
           differ({"status", "ksef_number", "accepted_at", "session_ref", "invoice_ref"}) + " OR (COALESCE(" + row +
           ".upo, '') <> '' AND " + next + ".upo IS NOT " + row + ".upo))))";
}

std::string FinalInvoiceSql::Refuse(const std::string& name, const std::string& event, const std::string& when,
                                    const char* text)
{
    // RefusingTrigger's own are BEFORE; an id the engine gives is known only AFTER.
    const std::string after = "AFTER ";
    // "BEFORE UPDATE ON documents" is passed on as "UPDATE ON documents".
    if (event.compare(0, after.size(), after) != 0)
        return RefusingTrigger(name, event.substr(event.find(' ') + 1), when, text);
    return "CREATE TRIGGER " + name + " " + event + " WHEN " + when + " BEGIN SELECT RAISE(ABORT, '" + text +
           "'); END;\n";
}
