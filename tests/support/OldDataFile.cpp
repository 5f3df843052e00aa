/*
 * Lists the tables and triggers outside a fixed set of eight names, then drops them and resets
 * user_version through one connection.
 */
#include "tests/support/OldDataFile.h"

#include "store/dbSQL.h"

bool MakeOldDataFile(const std::string& path, std::string* error)
{
    dbSQL old(path, dbSQL::kReadWrite);
    // Descending order puts triggers before tables: SQLite drops a table's triggers along with it,
    // so a later DROP TRIGGER would fail.
    dbResult added = old.fetch_row(
        "SELECT type, name FROM sqlite_master WHERE type IN ('trigger', 'table') AND name NOT IN "
        "('config', 'StawkiVat', 'JednostkiMiary', 'dni', 'clients', 'products', 'documents', "
        "'documents_zamowienie') AND name NOT LIKE 'sqlite_%' ORDER BY type DESC");
    std::string drop;
    for (int32 row = 1; row <= added.Rows(); row++)
        drop += "DROP " + std::string(added.Text(row, 0) == "trigger" ? "TRIGGER " : "TABLE ") +
                added.Text(row, 1) + ";";
    if (old.IsOpen() && added.IsValid() && old.exec(drop + "PRAGMA user_version=0"))
        return true;
    *error = old.LastError();
    return false;
}
