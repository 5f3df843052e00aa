/*
 * Keeps the invoices issued offline, the files KSeF refused for them and the marks of invoices
 * taken offline. A record is stored as 'frozen' by Freeze(), opened as 'correcting' by
 * StartCorrection() and frozen again with a new file by FreezeCorrection(), which first archives
 * the old one; the last two act only on the state they expect. Find(), List() and Waiting() share
 * Select(), which reads columns in the order of one array. Whether KSeF has accepted an invoice is
 * looked up in ksef_invoices, not stored here.
 */
#include "store/OfflineRegister.h"

#include <cstdlib>

#include "store/KsefRegister.h"
#include "store/dbSQL.h"
#include "store/dbTransaction.h"

namespace {

// Ties a column name to the member it fills. The name goes into the SQL text as it is, so it must
// stay a constant.
struct Column {
    const char* name;
    std::string OfflineRecord::*field;
    bool large; // read only where asked for
};

// The text columns of ksef_offline after document_id, in this order everywhere.
const Column kColumns[] = {
    {"environment", &OfflineRecord::environment, false},
    {"mode", &OfflineRecord::mode, false},
    {"state", &OfflineRecord::state, false},
    {"issue_date", &OfflineRecord::issueDate, false},
    {"ends_on", &OfflineRecord::endsOn, false},
    {"deadline", &OfflineRecord::deadline, false},
    {"frozen_at", &OfflineRecord::frozenAt, false},
    {"xml", &OfflineRecord::xml, true},
    {"xml_sha256", &OfflineRecord::xmlSha256, false},
    {"certificate_serial", &OfflineRecord::certificateSerial, false},
    {"invoice_link", &OfflineRecord::invoiceLink, false},
    {"certificate_link", &OfflineRecord::certificateLink, false},
    {"corrects_sha256", &OfflineRecord::correctsSha256, false},
};

// Without the xml an empty text stands in its place, so later columns keep their positions. The
// "o." prefix is the alias Select() gives the table.
std::string SelectList(bool withXml)
{
    std::string list = "o.document_id";
    for (const Column& column : kColumns)
        list += std::string(", ") + (withXml || !column.large ? std::string("o.") + column.name : "''");
    return list;
}

// Oldest issue first; of one day, the one frozen first.
const char* const kOrder = " ORDER BY o.issue_date, o.frozen_at, o.document_id";

} // namespace

// Prefers the text meant for the user and falls back to the engine's own, as Find() and
// FreezeCorrection() take an empty error to mean that no record exists.
bool OfflineRegister::Fail(std::string* error)
{
    *error = fDb.UserError();
    if (error->empty())
        *error = fDb.LastError();
    return false;
}

bool OfflineRegister::HasTables()
{
    // All three tables are required; a file with two of them gives "2" and counts as having none.
    dbResult result = fDb.fetch_row("SELECT count(*) FROM sqlite_master WHERE type='table' AND name IN "
                                    "('ksef_offline', 'ksef_offline_files', 'ksef_taken_offline')");
    return result && result.Text(1, 0) == "3";
}

bool OfflineRegister::Select(const std::string& where, const std::vector<dbValue>& values, bool withXml,
                             std::vector<OfflineRecord>* records, std::string* error)
{
    // `where` is appended directly after the alias, so it must start with a space and may also
    // carry the ORDER BY. Callers pass fixed text here and bind what varies through `values`.
    dbResult result = fDb.fetch_row("SELECT " + SelectList(withXml) + " FROM ksef_offline o" + where, values);
    if (!result)
        return Fail(error);
    records->clear();
    for (int32 row = 1; row <= result.Rows(); row++) {
        // Made anew for each row, since it is moved into the list at the end of the loop.
        OfflineRecord record;
        record.documentId = std::strtoll(result.Text(row, 0).c_str(), nullptr, 10);
        int32 index = 1;
        for (const Column& column : kColumns)
            record.*column.field = result.Text(row, index++);
        records->push_back(std::move(record));
    }
    return true;
}

bool OfflineRegister::Find(int64 id, OfflineRecord* record, std::string* error)
{
    error->clear();
    std::vector<OfflineRecord> found;
    // No row leaves the error empty, while a failed query has filled it. The xml is asked for
    // because FreezeCorrection() archives it from this result.
    if (!Select(" WHERE o.document_id=?", {id}, true, &found, error) || found.empty())
        return false;
    *record = std::move(found.front());
    return true;
}

bool OfflineRegister::List(const std::string& environment, std::vector<OfflineRecord>* records, std::string* error)
{
    // An empty environment lists the records of all environments.
    if (environment.empty())
        return Select(kOrder, {}, false, records, error);
    return Select(std::string(" WHERE o.environment=?") + kOrder, {environment}, false, records, error);
}

bool OfflineRegister::Waiting(const std::string& environment, std::vector<OfflineRecord>* records,
                              std::string* error)
{
    // Only an accepted record in the same environment takes an invoice off the list: one that was
    // sent or rejected still counts as waiting. Records in 'correcting' are left out, because
    // their file is about to be replaced.
    return Select(std::string(" WHERE o.environment=? AND o.state='frozen' AND NOT EXISTS (SELECT 1 FROM "
                              "ksef_invoices k WHERE k.document_id=o.document_id AND k.environment=o.environment "
                              "AND k.status='accepted')") +
                      kOrder,
                  {environment}, false, records, error);
}

bool OfflineRegister::Unnumbered(const std::string& environment, std::set<int64>* ids, std::string* error)
{
    // Unlike Waiting(), this does not look at the state, so an invoice open for correction is
    // included.
    dbResult result = fDb.fetch_row("SELECT o.document_id FROM ksef_offline o WHERE o.environment=? AND NOT EXISTS "
                                    "(SELECT 1 FROM ksef_invoices k WHERE k.document_id=o.document_id AND "
                                    "k.environment=o.environment AND k.status='accepted')",
                                    {environment});
    if (!result)
        return Fail(error);
    ids->clear();
    for (int32 row = 1; row <= result.Rows(); row++)
        ids->insert(std::strtoll(result.Text(row, 0).c_str(), nullptr, 10));
    return true;
}

bool OfflineRegister::Freeze(const OfflineRecord& record, std::string* error)
{
    // The state is a literal, so record.state has no effect: whatever the caller set, the row
    // begins as 'frozen'.
    std::string names = "document_id, state", marks = "?, 'frozen'";
    std::vector<dbValue> values{record.documentId};
    for (const Column& column : kColumns) {
        // Already named above; without this skip the column would appear twice in the INSERT.
        if (std::string(column.name) == "state")
            continue;
        names += std::string(", ") + column.name;
        marks += ", ?";
        values.emplace_back(record.*column.field);
    }
    // A plain INSERT, not a replacing one: if the table's key already holds the invoice, the call
    // fails and the stored file stays.
    if (!fDb.exec("INSERT INTO ksef_offline (" + names + ") VALUES (" + marks + ")", values))
        return Fail(error);
    return true;
}

bool OfflineRegister::StartCorrection(int64 id, std::string* error)
{
    // The state is tested and changed in one statement, so nothing can come between the check and
    // the change.
    if (!fDb.exec("UPDATE ksef_offline SET state='correcting' WHERE document_id=? AND state='frozen'", {id}))
        return Fail(error);
    // Zero rows means there is no such record or it is not frozen, for instance because its
    // correction has already begun. The statement itself succeeded, so the reason has to be
    // written here.
    if (fDb.changes() == 0) {
        *error = "faktura nie jest zamrożoną fakturą offline";
        return false;
    }
    return true;
}

// Takes the record by value because correctsSha256 is filled in here, whatever the caller gave. If
// file A is refused and replaced by B, then B by C, both corrections store A's hash: the first
// takes it from before.xmlSha256, the second copies before.correctsSha256.
bool OfflineRegister::FreezeCorrection(OfflineRecord record, const std::string& refusedCode,
                                       const std::string& refusedText, std::string* error)
{
    // Read before the update, as it is the source of the refused file that goes into the archive.
    OfflineRecord before;
    // Find() is false both for a failed query and for a missing record; only the second leaves the
    // error empty and needs a text.
    if (!Find(record.documentId, &before, error)) {
        if (error->empty())
            *error = "faktura nie była wystawiona offline";
        return false;
    }
    if (before.state != "correcting") {
        *error = "faktura nie jest otwarta do korekty technicznej";
        return false;
    }
    // Every later correction names the first refused file: the one the buyer's code shows.
    record.correctsSha256 = before.correctsSha256.empty() ? before.xmlSha256 : before.correctsSha256;
    dbTransaction transaction(fDb);
    // The chain stops at the first failure, so Commit() is reached only when both the archive copy
    // and the new file were written. One without the other would lose the refused file or archive
    // one that is still current.
    bool ok = transaction.IsActive() &&
              fDb.exec("INSERT INTO ksef_offline_files (document_id, environment, xml, xml_sha256, frozen_at, "
                       "refused_code, refused_text, replaced_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                       {before.documentId, before.environment, before.xml, before.xmlSha256, before.frozenAt,
                        refusedCode, refusedText, KsefRegister::Now()}) &&
              fDb.exec("UPDATE ksef_offline SET state='frozen', frozen_at=?, xml=?, xml_sha256=?, "
                       "certificate_serial=?, invoice_link=?, certificate_link=?, corrects_sha256=? "
                       "WHERE document_id=? AND state='correcting'",
                       {record.frozenAt, record.xml, record.xmlSha256, record.certificateSerial, record.invoiceLink,
                        record.certificateLink, record.correctsSha256, record.documentId}) &&
              transaction.Commit();
    return ok || Fail(error);
}

bool OfflineRegister::Files(int64 id, std::vector<OfflineFile>* files, std::string* error)
{
    // Ordered by id, which gives the refused files in the order they were added. The column order
    // here must match the initializer below.
    dbResult result = fDb.fetch_row("SELECT document_id, environment, xml, xml_sha256, frozen_at, refused_code, "
                                    "refused_text, replaced_at FROM ksef_offline_files WHERE document_id=? ORDER BY id",
                                    {id});
    if (!result)
        return Fail(error);
    files->clear();
    // The values fill OfflineFile by position. Nearly all are texts, so swapping two would still
    // compile and put them in the wrong members.
    for (int32 row = 1; row <= result.Rows(); row++)
        files->push_back({std::strtoll(result.Text(row, 0).c_str(), nullptr, 10), result.Text(row, 1),
                          result.Text(row, 2), result.Text(row, 3), result.Text(row, 4), result.Text(row, 5),
                          result.Text(row, 6), result.Text(row, 7)});
    return true;
}

bool OfflineRegister::RecordTakenOffline(int64 id, const std::string& environment, const std::string& issueDate,
                                         const std::string& invoicingDate, std::string* error)
{
    // A repeated call replaces the row that has the same key, so the latest dates are the ones
    // kept.
    if (!fDb.exec("INSERT OR REPLACE INTO ksef_taken_offline (document_id, environment, issue_date, invoicing_date) "
                  "VALUES (?, ?, ?, ?)",
                  {id, environment, issueDate, invoicingDate}))
        return Fail(error);
    return true;
}

// The return value says only whether the query ran; the answer is in *taken, which a failure
// leaves unset.
bool OfflineRegister::TakenOffline(int64 id, const std::string& environment, bool* taken, std::string* error)
{
    dbResult result = fDb.fetch_row("SELECT count(*) FROM ksef_taken_offline WHERE document_id=? AND environment=?",
                                    {id, environment});
    if (!result)
        return Fail(error);
    *taken = result.Text(1, 0) != "0";
    return true;
}
