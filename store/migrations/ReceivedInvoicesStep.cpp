/*
 * Builds one script that creates the store of received invoices, the table of fetch positions, and
 * two triggers guarding the production rows. The tables come first because a trigger can only be
 * created on a table that exists. The triggers live in the data file, so they also bind other
 * programs that write to it.
 */
#include "store/migrations/MigrationStep.h"

namespace {

// Both triggers paste this between single quotes, so an apostrophe in it would end the SQL string
// early.
const char* const kFinalReceived =
    "Faktura zakupu pobrana z KSeF w środowisku produkcyjnym jest zapisem ostatecznym: "
    "nie można jej zmienić ani usunąć.";

} // namespace

// Version 8: invoices the firm receives through KSeF, each with its exact file, and where
// the next fetch of each environment and NIP starts. A production invoice's file and
// identity never change and it is never deleted: it is the firm's record of a purchase.
std::string ReceivedInvoicesStep()
{
    // The same ksef_number may stand once in 'test' and once in 'prod', but not twice in either.
    // AUTOINCREMENT keeps the id of a deleted row from being given out again.
    std::string sql =
        "CREATE TABLE ksef_received (\n"
        "    id INTEGER PRIMARY KEY AUTOINCREMENT,\n"
        "    environment TEXT NOT NULL CHECK (environment IN ('test', 'demo', 'prod')),\n"
        "    ksef_number TEXT NOT NULL,\n"
        "    buyer_nip TEXT NOT NULL DEFAULT '',\n"
        "    seller_nip TEXT NOT NULL DEFAULT '', seller_name TEXT NOT NULL DEFAULT '',\n"
        "    invoice_number TEXT NOT NULL DEFAULT '', kind TEXT NOT NULL DEFAULT '',\n"
        "    issue_date TEXT NOT NULL DEFAULT '', accepted_at TEXT NOT NULL DEFAULT '',\n"
        "    stored_at TEXT NOT NULL DEFAULT '',\n"
        "    net TEXT NOT NULL DEFAULT '', vat TEXT NOT NULL DEFAULT '', gross TEXT NOT NULL DEFAULT '',\n"
        "    currency TEXT NOT NULL DEFAULT 'PLN',\n"
        "    xml BLOB NOT NULL, xml_sha256 TEXT NOT NULL,\n"
        "    problem TEXT NOT NULL DEFAULT '',\n"
        "    fetched_at TEXT NOT NULL,\n"
        "    UNIQUE (environment, ksef_number)\n"
        ");\n"
        "CREATE INDEX ksef_received_newest ON ksef_received (environment, issue_date, accepted_at);\n"
        "CREATE TABLE ksef_fetch_state (\n"
        "    environment TEXT NOT NULL CHECK (environment IN ('test', 'demo', 'prod')),\n"
        "    context_nip TEXT NOT NULL,\n"
        "    continuation TEXT NOT NULL DEFAULT '',\n"
        "    exports TEXT NOT NULL DEFAULT '',\n"
        "    updated_at TEXT NOT NULL DEFAULT '',\n"
        "    PRIMARY KEY (environment, context_nip)\n"
        ");\n";
    // Tests the stored row, so 'test' and 'demo' rows can still be changed and deleted.
    const std::string final = "OLD.environment = 'prod'";
    sql += "CREATE TRIGGER ksef_received_final_delete BEFORE DELETE ON ksef_received WHEN " + final +
           " BEGIN SELECT RAISE(ABORT, '" + kFinalReceived + "'); END;\n";
    // Only these four columns are compared: on a 'prod' row a new problem or seller_name passes,
    // while a new xml_sha256 aborts the statement and undoes what it changed.
    sql += "CREATE TRIGGER ksef_received_final_update BEFORE UPDATE ON ksef_received WHEN " + final +
           " AND (NEW.environment IS NOT OLD.environment OR NEW.ksef_number IS NOT OLD.ksef_number OR "
           "NEW.xml IS NOT OLD.xml OR NEW.xml_sha256 IS NOT OLD.xml_sha256)"
           " BEGIN SELECT RAISE(ABORT, '" + kFinalReceived + "'); END;\n";
    return sql;
}
