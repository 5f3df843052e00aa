/*
 * Reads and writes KSeF records, the settings row and the log of opened sessions, building most of
 * its SQL from two arrays that pair column names with struct members. Records are read by column
 * position, settings by column name. Writes to both are upserts made by UpsertSql(). When a
 * statement fails, Fail() passes on the connection's text for the user; results reach the caller's
 * containers and structs only after the query has succeeded.
 */
#include "store/KsefRegister.h"

#include <ctime>
#include <cstdlib>

#include "store/dbSQL.h"

namespace {

// The text columns of ksef_invoices after document_id, in this order everywhere.
struct Column {
    // Joined into the SQL text, not bound, so it must stay a constant of this file.
    const char* name;
    std::string KsefRecord::*field;
    bool large; // left out of List()
};

const Column kColumns[] = {
    {"environment", &KsefRecord::environment, false},   {"status", &KsefRecord::status, false},
    {"invoice_number", &KsefRecord::invoiceNumber, false}, {"seller_nip", &KsefRecord::sellerNip, false},
    {"issue_date", &KsefRecord::issueDate, false},      {"session_ref", &KsefRecord::sessionRef, false},
    {"invoice_ref", &KsefRecord::invoiceRef, false},    {"ksef_number", &KsefRecord::ksefNumber, false},
    {"accepted_at", &KsefRecord::acceptedAt, false},    {"xml", &KsefRecord::xml, true},
    {"xml_sha256", &KsefRecord::xmlSha256, false},      {"upo", &KsefRecord::upo, true},
    {"error_code", &KsefRecord::errorCode, false},      {"error_text", &KsefRecord::errorText, false},
    {"sent_at", &KsefRecord::sentAt, false},            {"updated_at", &KsefRecord::updatedAt, false},
};

// Same pairing for ksef_settings. A column the file lacks leaves its member as the caller passed
// it.
struct SettingsColumn {
    const char* name;
    std::string KsefSettings::*field;
};

const SettingsColumn kSettingsColumns[] = {
    {"environment", &KsefSettings::environment},
    {"context_nip", &KsefSettings::contextNip},
    {"zw_basis", &KsefSettings::zwBasis},
    {"login", &KsefSettings::login},
};

// One row in, its columns replaced where a row with the same `key` is there already.
std::string UpsertSql(const char* table, const std::vector<const char*>& columns, const char* key)
{
    // Columns {"id", "login"} with key "id" give "(id, login) VALUES (?, ?) ON CONFLICT (id) DO
    // UPDATE SET id=excluded.id, login=excluded.login". Stored columns that are not named keep
    // their values, which INSERT OR REPLACE would not do. SQLite accepts the statement only if
    // `key` names a unique or primary key of the table.
    std::string names, marks, updates;
    for (const char* column : columns) {
        // Taken before `names` grows, so the three lists get their commas at the same places.
        const char* comma = names.empty() ? "" : ", ";
        names += std::string(comma) + column;
        marks += std::string(comma) + "?";
        updates += std::string(comma) + column + "=excluded." + column;
    }
    return std::string("INSERT INTO ") + table + " (" + names + ") VALUES (" + marks + ") ON CONFLICT (" + key +
           ") DO UPDATE SET " + updates;
}

// A large column that is not wanted is selected as NULL instead of being skipped. Every column
// thus keeps its position, and RecordAt() can read both forms.
std::string SelectList(bool withLarge)
{
    std::string list = "document_id";
    for (const Column& column : kColumns)
        list += std::string(", ") + (withLarge || !column.large ? column.name : "NULL");
    return list;
}

KsefRecord RecordAt(const dbResult& result, int32 row)
{
    KsefRecord record;
    record.documentId = std::strtoll(result.Text(row, 0).c_str(), nullptr, 10);
    // Position 0 is document_id, so the text columns start at 1.
    int32 index = 1;
    for (const Column& column : kColumns)
        record.*column.field = result.Text(row, index++);
    return record;
}

} // namespace

bool KsefRegister::Fail(std::string* error)
{
    *error = fDb.UserError();
    return false;
}

bool KsefRegister::HasRegister()
{
    // Both tables must be there: with only one of them the count is "1" and the answer is false.
    dbResult result = fDb.fetch_row(
        "SELECT count(*) FROM sqlite_master WHERE type='table' AND name IN ('ksef_invoices', 'ksef_settings')");
    return result && result.Text(1, 0) == "2";
}

bool KsefRegister::Find(int64 documentId, const std::string& environment, KsefRecord* record,
                        std::string* error)
{
    // A missing record is reported as false with an empty error, so an older text must not remain.
    error->clear();
    dbResult result = fDb.fetch_row("SELECT " + SelectList(true) +
                                        " FROM ksef_invoices WHERE document_id=? AND environment=?",
                                    {documentId, environment});
    if (!result)
        return Fail(error);
    if (result.Rows() == 0)
        return false;
    *record = RecordAt(result, 1);
    return true;
}

bool KsefRegister::List(const std::string& environment, const std::vector<int64>& ids,
                        std::vector<KsefRecord>* records, std::string* error)
{
    std::string sql = "SELECT " + SelectList(false) + " FROM ksef_invoices WHERE environment=?";
    // Values go in the order of the placeholders, environment first: ids {7, 9} add "IN (?, ?)"
    // and bind environment, 7, 9.
    std::vector<dbValue> values{environment};
    // An empty list means no filter, so a caller whose selection is empty must not call this
    // expecting no records.
    if (!ids.empty()) {
        sql += " AND document_id IN (";
        for (size_t i = 0; i < ids.size(); i++) {
            sql += i == 0 ? "?" : ", ?";
            values.emplace_back(ids[i]);
        }
        sql += ")";
    }
    dbResult result = fDb.fetch_row(sql + " ORDER BY document_id", values);
    if (!result)
        return Fail(error);
    records->clear();
    for (int32 row = 1; row <= result.Rows(); row++)
        records->push_back(RecordAt(result, row));
    return true;
}

bool KsefRegister::Statuses(const std::string& environment, std::map<int64, std::string>* statuses,
                            std::string* error)
{
    dbResult result =
        fDb.fetch_row("SELECT document_id, status FROM ksef_invoices WHERE environment=?", {environment});
    if (!result)
        return Fail(error);
    // Cleared only once the query has worked, so a failure leaves the earlier statuses in place.
    statuses->clear();
    for (int32 row = 1; row <= result.Rows(); row++)
        (*statuses)[std::strtoll(result.Text(row, 0).c_str(), nullptr, 10)] = result.Text(row, 1);
    return true;
}

bool KsefRegister::Save(KsefRecord* record, std::string* error)
{
    // Changes the caller's record too, even if the write then fails.
    record->updatedAt = Now();
    std::vector<const char*> names{"document_id"};
    std::vector<dbValue> values{record->documentId};
    // Every column is written, so the record must be complete. One that came from List() lacks its
    // xml and upo, and saving it would replace the stored texts; read it with Find() first.
    for (const Column& column : kColumns) {
        names.push_back(column.name);
        values.emplace_back(record->*column.field);
    }
    if (!fDb.exec(UpsertSql("ksef_invoices", names, "document_id, environment"), values))
        return Fail(error);
    return true;
}

bool KsefRegister::ReadSettings(KsefSettings* settings, std::string* error)
{
    // By name: a file not brought past version 1 has no zw_basis yet, and still reads.
    dbResult result = fDb.fetch_row("SELECT * FROM ksef_settings WHERE id=1");
    if (!result)
        return Fail(error);
    // Row 0 of a result holds the column names and row 1 the values. Without a settings row the
    // loop does not run: the settings stay as passed in, and the call still succeeds.
    for (int32 column = 0; result.Rows() == 1 && column < result.Columns(); column++)
        for (const SettingsColumn& each : kSettingsColumns)
            if (result.Text(0, column) == each.name)
                settings->*each.field = result.Text(1, column);
    return true;
}

bool KsefRegister::WriteSettings(const KsefSettings& settings, std::string* error)
{
    // The fixed id keeps the settings in one row: the first write inserts it, later ones update
    // it.
    std::vector<const char*> names{"id"};
    std::vector<dbValue> values{int64(1)};
    for (const SettingsColumn& each : kSettingsColumns) {
        names.push_back(each.name);
        values.emplace_back(settings.*each.field);
    }
    if (!fDb.exec(UpsertSql("ksef_settings", names, "id"), values))
        return Fail(error);
    return true;
}

bool KsefRegister::NumberTaken(const std::string& ksefNumber, int64 documentId, const std::string& environment,
                               bool* taken, std::string* error)
{
    // Leaves out the record being asked about, so its own number is no clash. The pair is negated
    // as a whole: when asking for invoice 5 in "prod", a record of invoice 5 in "test" with the
    // same number still counts.
    dbResult result = fDb.fetch_row("SELECT count(*) FROM ksef_invoices WHERE ksef_number=? AND "
                                    "NOT (document_id=? AND environment=?)",
                                    {ksefNumber, documentId, environment});
    if (!result)
        return Fail(error);
    *taken = result.Text(1, 0) != "0";
    return true;
}

bool KsefRegister::SessionOpened(const std::string& environment, const std::string& kind,
                                 const std::string& reference, const std::string& contextNip, std::string* error)
{
    // With OR IGNORE, a row that the table's unique rules refuse is skipped and counts as success;
    // what was stored first stays.
    if (!fDb.exec("INSERT OR IGNORE INTO ksef_sessions (environment, kind, reference, context_nip, opened_at) "
                  "VALUES (?, ?, ?, ?, ?)",
                  {environment, kind, reference, contextNip, Now()}))
        return Fail(error);
    return true;
}

bool KsefRegister::SessionClosed(const std::string& environment, const std::string& kind,
                                 const std::string& reference, std::string* error)
{
    // Matching no session is no error, so true does not prove that one was recorded. Closing again
    // moves closed_at to the later time.
    if (!fDb.exec("UPDATE ksef_sessions SET closed_at=? WHERE environment=? AND kind=? AND reference=?",
                  {Now(), environment, kind, reference}))
        return Fail(error);
    return true;
}

bool KsefRegister::SessionsLeftOpen(const std::string& environment, const std::string& kind,
                                    const std::string& contextNip, std::vector<std::string>* references,
                                    std::string* error)
{
    // SessionOpened() leaves closed_at out and SessionClosed() fills it, so NULL marks a session
    // as still open.
    dbResult result = fDb.fetch_row("SELECT reference FROM ksef_sessions WHERE environment=? AND kind=? AND "
                                    "context_nip=? AND closed_at IS NULL ORDER BY id",
                                    {environment, kind, contextNip});
    if (!result)
        return Fail(error);
    references->clear();
    for (int32 row = 1; row <= result.Rows(); row++)
        references->push_back(result.Text(row, 0));
    return true;
}

std::string KsefRegister::StatusLabel(const std::string& status)
{
    if (status == "sent")
        return "wysłana";
    if (status == "accepted")
        return "przyjęta";
    if (status == "rejected")
        return "odrzucona";
    // Also the answer for an empty or unknown status, which suits invoices absent from Statuses().
    return "do wysłania";
}

// The fields have fixed widths and run from year to second, always in UTC, so comparing two of
// these texts as strings compares the times. OfflineRegister's ordering by frozen_at gains from
// this.
std::string KsefRegister::Now()
{
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    // The text takes 20 characters and its terminator.
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}
