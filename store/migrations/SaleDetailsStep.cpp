#include "store/migrations/FinalInvoiceSql.h"
#include "store/migrations/MigrationStep.h"

namespace {

// Facts of a record kept beside its original table go when the record goes, whatever
// program deletes it.
std::string ForgetWith(const char* table, const char* details, const char* key)
{
    return std::string("CREATE TRIGGER ") + details + "_forget AFTER DELETE ON " + table + " BEGIN DELETE FROM " +
           details + " WHERE " + key + " = OLD.id; END;\n";
}

// The facts of a final invoice and of its lines stay as they were sent. An insert is
// checked after it is made: a key the engine gives is known only then.
std::string KeepFinal(const char* details, const std::string& oldInvoice, const std::string& newInvoice)
{
    const std::string name = std::string(details) + "_final_";
    const std::string table = std::string(" ON ") + details;
    return FinalInvoiceSql::Refuse(name + "insert", "AFTER INSERT" + table, IsFinalInProduction(newInvoice),
                                   kFinalDocumentText) +
           RefusingTrigger(name + "update", "UPDATE" + table,
                           IsFinalInProduction(oldInvoice) + " OR " + IsFinalInProduction(newInvoice),
                           kFinalDocumentText) +
           RefusingTrigger(name + "delete", "DELETE" + table, IsFinalInProduction(oldInvoice), kFinalDocumentText);
}

std::string InvoiceOfLine(const char* line)
{
    return std::string("(SELECT CAST(id_document AS INTEGER) FROM documents_zamowienie WHERE id = ") + line + ")";
}

} // namespace

// Version 3: what FA(3) needs beyond the original tables. A client's country and whether
// it is a private person, copied onto each invoice with the other buyer data; the gross
// prices of an invoice and its lines; the split payment mark of products and lines (annex
// 15); the firm's cash accounting. A record without a row here is a Polish firm, priced
// net, without either mark.
std::string SaleDetailsStep()
{
    std::string sql =
        "CREATE TABLE client_buyer (\n"
        "    client_id INTEGER PRIMARY KEY,\n"
        "    country TEXT NOT NULL DEFAULT 'PL',\n"
        "    private_person INTEGER NOT NULL DEFAULT 0 CHECK (private_person IN (0, 1))\n"
        ");\n"
        "CREATE TABLE product_vat (\n"
        "    product_id INTEGER PRIMARY KEY,\n"
        "    split_payment INTEGER NOT NULL DEFAULT 0 CHECK (split_payment IN (0, 1))\n"
        ");\n"
        "CREATE TABLE company_vat (\n"
        "    id INTEGER PRIMARY KEY CHECK (id = 1),\n"
        "    cash_accounting INTEGER NOT NULL DEFAULT 0 CHECK (cash_accounting IN (0, 1))\n"
        ");\n"
        "INSERT INTO company_vat (id) VALUES (1);\n"
        "CREATE TABLE document_sale (\n"
        "    document_id INTEGER PRIMARY KEY,\n"
        "    buyer_country TEXT NOT NULL DEFAULT 'PL',\n"
        "    buyer_private INTEGER NOT NULL DEFAULT 0 CHECK (buyer_private IN (0, 1)),\n"
        "    gross_prices INTEGER NOT NULL DEFAULT 0 CHECK (gross_prices IN (0, 1))\n"
        ");\n"
        "CREATE TABLE line_sale (\n"
        "    line_id INTEGER PRIMARY KEY,\n"
        "    split_payment INTEGER NOT NULL DEFAULT 0 CHECK (split_payment IN (0, 1)),\n"
        "    unit_gross TEXT NOT NULL DEFAULT '',\n"
        "    gross TEXT NOT NULL DEFAULT ''\n"
        ");\n";
    sql += ForgetWith("clients", "client_buyer", "client_id");
    sql += ForgetWith("products", "product_vat", "product_id");
    sql += ForgetWith("documents", "document_sale", "document_id");
    sql += ForgetWith("documents_zamowienie", "line_sale", "line_id");
    sql += KeepFinal("document_sale", "OLD.document_id", "NEW.document_id");
    sql += KeepFinal("line_sale", InvoiceOfLine("OLD.line_id"), InvoiceOfLine("NEW.line_id"));
    return sql;
}
