/*
 * Brings the KSeF register, the final production invoices and the id counters of today's file into
 * a copy being restored. Today's file is attached as schema "today" beside the copy, which is
 * "main", so plain SQL can move rows between them. Into does the work in one transaction on the
 * caller's connection, with the copy's triggers dropped meanwhile; Look only counts, on a
 * read-only connection of its own. Both count before anything is moved.
 */
#include "store/RegisterCarry.h"

#include <sqlite3.h>

#include <cstdlib>
#include <vector>

#include "store/RawSql.h"
#include "store/migrations/FinalInvoiceSql.h"

namespace {

// An invoice may have several register rows; DISTINCT makes it count once in Count's figure for
// returned invoices.
const char* const kFinalIds = "SELECT DISTINCT document_id FROM today.ksef_invoices "
                              "WHERE environment = 'prod' AND status IN ('sent', 'accepted')";

bool Exec(sqlite3* db, const std::string& sql, std::string* error)
{
    return RawSql::Exec(db, sql, error);
}

bool Rows(sqlite3* db, const std::string& sql, std::vector<std::vector<std::string>>* rows, std::string* error)
{
    return RawSql::Rows(db, sql, rows, error);
}

// A failed query also gives 0, so callers treat an unreadable table like an empty or absent one.
int64 Number(sqlite3* db, const std::string& sql)
{
    std::vector<std::vector<std::string>> rows;
    std::string error;
    return Rows(db, sql, &rows, &error) && !rows.empty() ? std::strtoll(rows[0][0].c_str(), nullptr, 10) : 0;
}

// The columns of today's table (both files have it), quoted, joined by commas; `skip`
// left out.
bool Columns(sqlite3* db, const char* table, const char* skip, std::string* list, std::string* error)
{
    std::vector<std::vector<std::string>> rows;
    // The second argument names the schema, so the list follows today's table, not the copy's.
    // With skip "id", columns id, a and b give "a", "b" in quotes; a table that does not exist
    // gives no rows and false.
    if (!Rows(db, std::string("SELECT name FROM pragma_table_info('") + table + "', 'today')", &rows, error))
        return false;
    list->clear();
    for (const auto& row : rows)
        if (skip == nullptr || row[0] != skip)
            *list += (list->empty() ? "\"" : ", \"") + row[0] + "\"";
    return !list->empty();
}

bool HasRegister(sqlite3* db, const char* schema)
{
    return Number(db, std::string("SELECT count(*) FROM ") + schema +
                          ".sqlite_master WHERE type = 'table' AND name = 'ksef_invoices'") == 1;
}

// Each final invoice as today has it, its lines with it; a line id the copy gives
// another invoice's line is given a new id.
bool FinalInvoices(sqlite3* db, std::string* error)
{
    std::string documents, lines, linesWithoutId;
    if (!Columns(db, "documents", nullptr, &documents, error) ||
        !Columns(db, "documents_zamowienie", "id", &linesWithoutId, error))
        return false;
    const std::string finals = std::string("(") + kFinalIds + ")";
    return Exec(db,
                "DELETE FROM main.documents_zamowienie WHERE id_document IN " + finals + ";"
                "DELETE FROM main.documents WHERE id IN " + finals + ";"
                "INSERT INTO main.documents (" + documents + ") SELECT " + documents +
                    " FROM today.documents WHERE id IN " + finals + ";"
                "INSERT INTO main.documents_zamowienie (\"id\", " + linesWithoutId + ") SELECT CASE WHEN EXISTS "
                "(SELECT 1 FROM main.documents_zamowienie m WHERE m.id = t.id) THEN NULL ELSE t.id END, " +
                    linesWithoutId + " FROM today.documents_zamowienie t WHERE t.id_document IN " + finals +
                    " ORDER BY t.id;",
                error);
}

// The register as today has it; a final row only the copy has stays.
bool Register(sqlite3* db, std::string* error)
{
    std::string columns, sessions;
    if (!Columns(db, "ksef_invoices", "id", &columns, error))
        return false;
    // Rows that are not final leave the copy before today's rows come in. The id is left out, so
    // the rows get new ids, given in today's order; where a row breaks a uniqueness rule, OR
    // REPLACE lets today's row win.
    std::string sql = "DELETE FROM main.ksef_invoices WHERE NOT " + FinalInvoiceSql::IsFinalRecord("ksef_invoices") +
                      ";INSERT OR REPLACE INTO main.ksef_invoices (" + columns + ") SELECT " + columns +
                      " FROM today.ksef_invoices ORDER BY id;";
    // The sessions a run opened, so that one left open is still closed later.
    if (Number(db, "SELECT count(*) FROM today.sqlite_master WHERE name = 'ksef_sessions'") == 1 &&
        Columns(db, "ksef_sessions", "id", &sessions, error))
        sql += "INSERT OR REPLACE INTO main.ksef_sessions (" + sessions + ") SELECT " + sessions +
               " FROM today.ksef_sessions;";
    return Exec(db, sql, error);
}

// The ids today's file has given stay given: AUTOINCREMENT goes on from the higher.
bool Sequences(sqlite3* db, std::string* error)
{
    // SQLite makes sqlite_sequence only once a table uses AUTOINCREMENT; if either file lacks it,
    // there is no counter to carry.
    if (Number(db, "SELECT count(*) FROM today.sqlite_master WHERE name = 'sqlite_sequence'") == 0 ||
        Number(db, "SELECT count(*) FROM main.sqlite_master WHERE name = 'sqlite_sequence'") == 0)
        return true;
    // A counter at 40 in the copy and 55 today becomes 55; at 60 it stays 60. The insert then adds
    // counters the copy does not have yet, only for tables it does have.
    return Exec(db,
                "UPDATE main.sqlite_sequence SET seq = max(seq, (SELECT t.seq FROM today.sqlite_sequence t "
                "WHERE t.name = main.sqlite_sequence.name)) WHERE name IN (SELECT name FROM today.sqlite_sequence);"
                "INSERT INTO main.sqlite_sequence (name, seq) SELECT name, seq FROM today.sqlite_sequence t WHERE "
                "t.name IN (SELECT name FROM main.sqlite_master WHERE type = 'table') AND NOT EXISTS (SELECT 1 "
                "FROM main.sqlite_sequence m WHERE m.name = t.name);",
                error);
}

bool Carry(sqlite3* db, std::string* error)
{
    // The definitions are read in full before the first drop, as they are the only source for
    // making the triggers again. The triggers go because those guarding final invoices could
    // refuse the deletes and inserts below. The caller must hold a transaction: its rollback is
    // what brings them back after a failure.
    std::vector<std::vector<std::string>> triggers;
    if (!Rows(db, "SELECT name, sql FROM main.sqlite_master WHERE type = 'trigger'", &triggers, error))
        return false;
    for (const auto& trigger : triggers)
        if (!Exec(db, "DROP TRIGGER main.\"" + trigger[0] + "\"", error))
            return false;
    bool ok = FinalInvoices(db, error) && Register(db, error) && Sequences(db, error);
    // Recreated only after all rows are in place, so no trigger acts on the carried rows.
    for (const auto& trigger : triggers)
        ok = ok && Exec(db, trigger[1], error);
    return ok;
}

bool Attach(sqlite3* db, const std::string& file, std::string* error)
{
    // ATTACH is built as text here, so %q doubles each single quote in the path: a'b becomes a''b.
    char* quoted = sqlite3_mprintf("%q", file.c_str());
    const bool attached = Exec(db, std::string("ATTACH DATABASE '") + quoted + "' AS today", error);
    sqlite3_free(quoted);
    // SQLite may attach a file without reading it; counting its schema forces the read. A damaged
    // file, or one with no tables, counts 0 and gives false.
    return attached && Number(db, "SELECT count(*) FROM today.sqlite_master") > 0;
}

// What today's register holds that the copy would keep.
void Count(sqlite3* db, RegisterCarry::Kept* kept)
{
    kept->records = Number(db, "SELECT count(*) FROM today.ksef_invoices");
    kept->accepted = Number(db, "SELECT count(*) FROM today.ksef_invoices WHERE environment = 'prod' AND "
                                "status = 'accepted'");
    kept->sent = Number(db, "SELECT count(*) FROM today.ksef_invoices WHERE environment = 'prod' AND "
                            "status = 'sent'");
    kept->returned = Number(db, std::string("SELECT count(*) FROM (") + kFinalIds +
                                    ") WHERE document_id NOT IN (SELECT id FROM main.documents)");
}

} // namespace

RegisterCarry::Kept RegisterCarry::Look(const std::string& todayFile, const std::string& copy)
{
    Kept kept;
    sqlite3* db = nullptr;
    std::string error;
    kept.readable = sqlite3_open_v2(copy.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
                    sqlite3_busy_timeout(db, 5000) == SQLITE_OK && Attach(db, todayFile, &error);
    if (kept.readable && HasRegister(db, "today"))
        Count(db, &kept);
    // Closing also drops the attachment. It runs after a failed open too, since SQLite usually
    // hands back a handle even then, and closing null does nothing.
    sqlite3_close(db);
    return kept;
}

bool RegisterCarry::Into(sqlite3* db, const std::string& todayFile, Kept* kept, std::string* error)
{
    std::string ignored;
    if (!Attach(db, todayFile, &ignored)) {
        // Today's file is not one to read (damaged, not a database): the copy as it is.
        kept->readable = false;
        // Attach can return false after the file was attached, when its schema could not be read,
        // so the name "today" is released here as well.
        Exec(db, "DETACH DATABASE today", &ignored);
        return true;
    }
    const bool withRegister = HasRegister(db, "today");
    // Counted before Carry, because afterwards the copy would hold the returned invoices and that
    // figure would be 0.
    if (withRegister)
        Count(db, kept);
    // BEGIN IMMEDIATE takes the write lock at the start, so a busy file fails before any change.
    // It also fails if the caller already has a transaction open. Without a register in today's
    // file only the id counters are carried.
    bool ok = Exec(db, "BEGIN IMMEDIATE", error) && (withRegister ? Carry(db, error) : Sequences(db, error)) &&
              Exec(db, "COMMIT", error);
    // The rollback's own message goes to ignored, so error keeps the reason of the first failure.
    if (!ok)
        Exec(db, "ROLLBACK", &ignored);
    // Comes after the commit or rollback, as SQLite cannot detach a database that a transaction is
    // using.
    Exec(db, "DETACH DATABASE today", &ignored);
    return ok;
}
