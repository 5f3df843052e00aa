/*
 * Keeps received invoices and the fetch position of each environment and NIP in the data file. One
 * column table drives both the insert and the full read, so SQL and struct fields stay matched.
 * Storing the same invoice again leaves the first row as it is, which lets fetch windows overlap.
 * CarryOver works apart from the instance methods: it opens its own connection and merges a kept
 * file into a restored one.
 */
#include "store/ReceivedRegister.h"

#include <cstdlib>
#include <iterator>
#include <sstream>

#include "store/KsefRegister.h"
#include "store/dbSQL.h"
#include "store/dbTransaction.h"

namespace {

// The columns of ksef_received after id, in this order everywhere.
struct Column {
    const char* name;
    std::string ReceivedInvoice::*field;
};

// The position in this table ties a column to its bound "?" and to its place in Find's row. A new
// column needs an entry here and in the data file's table; ListQuery names its columns separately.
const Column kColumns[] = {
    {"environment", &ReceivedInvoice::environment}, {"ksef_number", &ReceivedInvoice::ksefNumber},
    {"buyer_nip", &ReceivedInvoice::buyerNip},       {"seller_nip", &ReceivedInvoice::sellerNip},
    {"seller_name", &ReceivedInvoice::sellerName},   {"invoice_number", &ReceivedInvoice::invoiceNumber},
    {"kind", &ReceivedInvoice::kind},                {"issue_date", &ReceivedInvoice::issueDate},
    {"accepted_at", &ReceivedInvoice::acceptedAt},   {"stored_at", &ReceivedInvoice::storedAt},
    {"net", &ReceivedInvoice::net},                  {"vat", &ReceivedInvoice::vat},
    {"gross", &ReceivedInvoice::gross},              {"currency", &ReceivedInvoice::currency},
    {"xml", &ReceivedInvoice::xml},                  {"xml_sha256", &ReceivedInvoice::xmlSha256},
    {"problem", &ReceivedInvoice::problem},          {"fetched_at", &ReceivedInvoice::fetchedAt},
};

std::string ColumnList()
{
    std::string list;
    for (const Column& column : kColumns)
        list += std::string(list.empty() ? "" : ", ") + column.name;
    return list;
}

// Builds one "?" for each entry of kColumns, 18 now. The conflict clause skips an invoice whose
// environment and KSeF number are already stored, without an error, so Store can go on with the
// rest.
std::string InsertSql()
{
    std::string marks;
    for (size_t i = 0; i < std::size(kColumns); i++)
        marks += i == 0 ? "?" : ", ?";
    return "INSERT INTO ksef_received (" + ColumnList() + ") VALUES (" + marks +
           ") ON CONFLICT (environment, ksef_number) DO NOTHING";
}

// Writes the moments separated by single blanks, as ExportsOf reads them back: 1000 and 2000
// become "1000 2000", and no exports give an empty text.
std::string ExportsText(const std::vector<long long>& exports)
{
    std::string text;
    for (long long moment : exports)
        text += (text.empty() ? "" : " ") + std::to_string(moment);
    return text;
}

std::vector<long long> ExportsOf(const std::string& text)
{
    std::vector<long long> exports;
    std::istringstream in(text);
    long long moment;
    // Reading stops at the first piece that is not a number, keeping the moments before it; an
    // empty text gives an empty list.
    while (in >> moment)
        exports.push_back(moment);
    return exports;
}

const char* const kUpsertState =
    "INSERT INTO ksef_fetch_state (environment, context_nip, continuation, exports, updated_at) "
    "VALUES (?, ?, ?, ?, ?) ON CONFLICT (environment, context_nip) DO UPDATE SET "
    "continuation=excluded.continuation, exports=excluded.exports, updated_at=excluded.updated_at";

} // namespace

bool ReceivedRegister::Fail(std::string* error)
{
    *error = fDb.LastError();
    // With no text from the engine, the caller still gets a reason: the data file has no register
    // of purchase invoices.
    if (error->empty())
        *error = "brak rejestru faktur zakupu w pliku danych";
    return false;
}

bool ReceivedRegister::HasRegister()
{
    // Both tables must be there, hence the comparison with 2: a file with only one of them has no
    // register.
    dbResult result = fDb.fetch_row("SELECT count(*) FROM sqlite_master WHERE type='table' AND name IN "
                                    "('ksef_received', 'ksef_fetch_state')");
    return result && result.Text(1, 0) == "2";
}

bool ReceivedRegister::Store(const std::vector<ReceivedInvoice>& invoices, std::vector<bool>* added,
                             std::string* error)
{
    // Sized before anything can fail, so added has one entry for each invoice whatever the
    // outcome.
    added->assign(invoices.size(), false);
    dbTransaction transaction(fDb);
    if (!transaction.IsActive())
        return Fail(error);
    const std::string insert = InsertSql();
    // The text of the insert is the same for every invoice; only the values change. They are
    // gathered in kColumns order, and changes() is read right after its own insert: 1 for a new
    // row, 0 for one skipped as already stored.
    for (size_t i = 0; i < invoices.size(); i++) {
        std::vector<dbValue> values;
        values.reserve(std::size(kColumns));
        for (const Column& column : kColumns)
            values.emplace_back(invoices[i].*column.field);
        if (!fDb.exec(insert, values))
            return Fail(error);
        (*added)[i] = fDb.changes() == 1;
    }
    if (!transaction.Commit()) {
        // After a failed commit no invoice counts as new, so the marks set in the loop are
        // withdrawn.
        added->assign(invoices.size(), false);
        return Fail(error);
    }
    return true;
}

bool ReceivedRegister::ReadState(const std::string& environment, const std::string& nip,
                                 ReceivedFetchState* state, std::string* error)
{
    dbResult result = fDb.fetch_row(
        "SELECT continuation, exports FROM ksef_fetch_state WHERE environment=? AND context_nip=?",
        {environment, nip});
    if (!result)
        return Fail(error);
    *state = ReceivedFetchState();
    // No row is not a failure: the state stays at its defaults, an empty continuation and no
    // exports, and the call returns true.
    if (result.Rows() == 1) {
        state->continuation = result.Text(1, 0);
        state->exports = ExportsOf(result.Text(1, 1));
    }
    return true;
}

bool ReceivedRegister::WriteState(const std::string& environment, const std::string& nip,
                                  const ReceivedFetchState& state, std::string* error)
{
    // One row is kept for each environment and NIP, and a write replaces its continuation and
    // exports together. The caller therefore passes the whole state, not just the part that
    // changed.
    return fDb.exec(kUpsertState,
                    {environment, nip, state.continuation, ExportsText(state.exports), KsefRegister::Now()}) ||
           Fail(error);
}

bool ReceivedRegister::Find(int64 id, ReceivedInvoice* invoice, std::string* error)
{
    // Cleared first, because false with an empty error is how the caller learns that the id does
    // not exist.
    error->clear();
    bool found = false;
    const bool read = fDb.fetch_each("SELECT id, " + ColumnList() + " FROM ksef_received WHERE id=?", {id},
                                     [&](const dbRow& row) {
                                         invoice->id = std::strtoll(row.Text(0).c_str(), nullptr, 10);
                                         // Cell 0 is the id, so the fields of kColumns start at
                                         // cell 1, in the order ColumnList gave the query.
                                         int32 index = 1;
                                         for (const Column& column : kColumns)
                                             invoice->*column.field = row.Bytes(index++);
                                         found = true;
                                     });
    if (!read)
        return Fail(error);
    return found;
}

int64 ReceivedRegister::Count(const std::string& environment)
{
    // A failed query gives -1, which keeps it apart from an environment with 0 invoices.
    dbResult result = fDb.fetch_row("SELECT count(*) FROM ksef_received WHERE environment=?", {environment});
    return result && result.Rows() == 1 ? std::strtoll(result.Text(1, 0).c_str(), nullptr, 10) : -1;
}

bool ReceivedRegister::CarryOver(const std::string& dataFile, const std::string& keptFile, std::string* error)
{
    dbSQL db(dataFile, dbSQL::kReadWrite);
    if (!db.IsOpen()) {
        *error = db.LastError();
        return false;
    }
    db.SetBusyTimeout(5000);
    // The path is bound as a value, so a quote in a file name needs no escaping.
    if (!db.exec("ATTACH DATABASE ? AS kept", {keptFile})) {
        *error = db.LastError();
        return false;
    }
    dbResult tables = db.fetch_row("SELECT count(*) FROM kept.sqlite_master WHERE type='table' AND name IN "
                                   "('ksef_received', 'ksef_fetch_state')");
    bool ok = tables.IsValid();
    // A kept file without both tables skips the merge and leaves ok true.
    if (ok && tables.Text(1, 0) == "2") {
        const std::string columns = ColumnList();
        // Both inserts share a transaction, so a continuation is not put back without its
        // invoices. The id is not in the column list: invoices put back get new ids in the
        // restored file. "WHERE true" is needed because SQLite would otherwise read ON CONFLICT
        // after a SELECT's table as the start of a join. For a fetch state in both files, the kept
        // one replaces the restored one.
        dbTransaction transaction(db);
        // The kept state goes with the kept invoices: everything before its continuation
        // is among them, so it stays true of the file they are put back into.
        ok = transaction.IsActive() &&
             db.exec("INSERT INTO ksef_received (" + columns + ") SELECT " + columns +
                     " FROM kept.ksef_received WHERE true ON CONFLICT (environment, ksef_number) DO NOTHING") &&
             db.exec("INSERT OR REPLACE INTO ksef_fetch_state (environment, context_nip, continuation, "
                     "exports, updated_at) SELECT environment, context_nip, continuation, exports, updated_at "
                     "FROM kept.ksef_fetch_state") &&
             transaction.Commit();
    }
    // Read before DETACH runs as another statement on the same connection.
    if (!ok)
        *error = db.LastError();
    db.exec("DETACH DATABASE kept");
    return ok;
}

const char* ReceivedRegister::ListQuery()
{
    // Dates written as "YYYY-MM-DD" sort correctly as text. Invoices of one issue day go by
    // acceptance time, and the id settles what is still equal, so the order is the same on each
    // run.
    return "SELECT id, invoice_number, seller_name, seller_nip, issue_date, net, vat, gross, currency, kind, "
           "ksef_number, problem FROM ksef_received WHERE environment=? "
           "ORDER BY issue_date DESC, accepted_at DESC, id DESC";
}
