/*
 * Keeps, for each correcting document, what it corrects, what it was built on, and the buyer and
 * lines as they were before it. corrected_id names the invoice at the start of a chain and
 * based_on_id the document a correction starts from; Start works out both for a new one, Save
 * stores the record and Find reads it back. The readers of these tables ask HasTables first and
 * take a data file without them as one with no corrections, whereas Save refuses it. NextNumber
 * looks only at the numbers in documents.
 */
#include "store/CorrectionRegister.h"

#include <cstdio>

#include "store/AmountRules.h"
#include "store/RecordId.h"
#include "store/dbSQL.h"

namespace {

// Shared by Find and Save. Its order must match both the column indexes in Find and the values
// bound in Save.
const char* const kLineColumns = "nazwa, ilosc, jm, suma_netto, vat, pkwiu, netto";

// A LIKE pattern matching the texts that end with `tail`, every wildcard in it escaped.
std::string EndsWithPattern(const std::string& tail)
{
    // The leading "%" stays a wildcard while those in the tail are escaped: "/A_1" becomes
    // "%/A\_1". The query must name the backslash in its ESCAPE clause.
    std::string pattern = "%";
    for (char c : tail) {
        if (c == '%' || c == '_' || c == '\\')
            pattern += '\\';
        pattern += c;
    }
    return pattern;
}

} // namespace

// Returns false so that a caller can report and leave in one statement. Call it straight after the
// failing statement, while LastError still speaks of that one.
bool CorrectionRegister::Fail(std::string* error)
{
    *error = fDb.LastError();
    return false;
}

bool CorrectionRegister::HasTables()
{
    dbResult result =
        fDb.fetch_row("SELECT count(*) FROM sqlite_master WHERE type='table' AND name IN "
                      "('document_corrections', 'document_correction_lines')");
    // Both tables must be there; one alone counts as none.
    return result && result.Text(1, 0) == "2";
}

bool CorrectionRegister::Find(int64 id, CorrectionRecord* record, std::string* error)
{
    // False with an empty error means there is no such correction, false with a text means a query
    // failed. Start relies on this difference.
    error->clear();
    if (!HasTables())
        return false;
    dbResult row =
        fDb.fetch_row("SELECT corrected_id, based_on_id, reason, effect, buyer_nazwa, buyer_adres, "
                      "buyer_kod, buyer_miasto, buyer_nip FROM document_corrections "
                      "WHERE document_id=?",
                      {id});
    if (!row)
        return Fail(error);
    if (row.Rows() < 1)
        return false;
    dbResult lines =
        fDb.fetch_row(std::string("SELECT ") + kLineColumns +
                          " FROM document_correction_lines WHERE document_id=? ORDER BY id",
                      {id});
    if (!lines)
        return Fail(error);
    // Filled on the side and moved out at the end, so a failure in either query leaves the
    // caller's record as it was.
    CorrectionRecord found;
    found.documentId = id;
    found.correctedId = ReadId(row.Text(1, 0));
    found.basedOnId = ReadId(row.Text(1, 1));
    found.reason = row.Text(1, 2);
    found.effect = row.Text(1, 3);
    found.buyerBefore = {row.Text(1, 4), row.Text(1, 5), row.Text(1, 6), row.Text(1, 7),
                         row.Text(1, 8)};
    for (int32 line = 1; line <= lines.Rows(); line++)
        found.linesBefore.push_back({lines.Text(line, 0), lines.Text(line, 1), lines.Text(line, 2),
                                     lines.Text(line, 3), lines.Text(line, 4), lines.Text(line, 5),
                                     lines.Text(line, 6)});
    *record = std::move(found);
    return true;
}

bool CorrectionRegister::IsCorrection(int64 id)
{
    if (!HasTables())
        return false;
    // A failed query also answers false here; Find is the one that tells failure from absence.
    dbResult row = fDb.fetch_row("SELECT 1 FROM document_corrections WHERE document_id=?", {id});
    return row && row.Rows() > 0;
}

bool CorrectionRegister::CorrectionIds(std::unordered_set<int64>* ids, std::string* error)
{
    ids->clear();
    if (!HasTables())
        return true;
    // Fail is reached only when the read itself fails. The set may then hold the ids read so far.
    return fDb.fetch_each("SELECT document_id FROM document_corrections", [ids](const dbRow& row) {
        ids->insert(ReadId(row.Text(0)));
    }) || Fail(error);
}

// The where text goes into the SQL as it stands, so it must be a fixed condition and never user
// input. It needs exactly two placeholders, since id is bound twice.
bool CorrectionRegister::ReadRefs(const std::string& where, int64 id,
                                  std::vector<DocumentRef>* corrections, std::string* error)
{
    corrections->clear();
    if (!HasTables())
        return true;
    // The join leaves out a correction whose own row in documents is gone, as it has no number to
    // show.
    dbResult rows =
        fDb.fetch_row("SELECT c.document_id, d.numer FROM document_corrections c JOIN documents d "
                      "ON d.id = c.document_id WHERE " +
                          where + " ORDER BY c.document_id",
                      {id, id});
    if (!rows)
        return Fail(error);
    for (int32 row = 1; row <= rows.Rows(); row++)
        corrections->push_back({ReadId(rows.Text(row, 0)), rows.Text(row, 1)});
    return true;
}

bool CorrectionRegister::CorrectionsOf(int64 invoiceId, std::vector<DocumentRef>* corrections,
                                       std::string* error)
{
    // The second condition keeps a document from being listed as its own correction.
    return ReadRefs("c.corrected_id=? AND c.document_id<>?", invoiceId, corrections, error);
}

bool CorrectionRegister::BuiltOn(int64 id, std::vector<DocumentRef>* corrections,
                                 std::string* error)
{
    // Corrections of the document itself are left out, as CorrectionsOf lists those. What remains
    // are corrections of another invoice that were built on this one.
    return ReadRefs("c.based_on_id=? AND c.corrected_id<>?", id, corrections, error);
}

bool CorrectionRegister::Start(int64 chosen, int64* correctedId, int64* basedOnId,
                               std::string* error)
{
    error->clear();
    dbResult stored = fDb.fetch_row("SELECT id FROM documents WHERE id=?", {chosen});
    if (!stored)
        return Fail(error);
    if (stored.Rows() < 1) {
        *error = "Nie ma takiego dokumentu (ID " + IdText(chosen) + ").";
        return false;
    }
    *correctedId = chosen;
    *basedOnId = chosen;
    if (!HasTables())
        return true;
    CorrectionRecord record;
    // When the chosen document is itself a correction, the new one must correct the same invoice.
    // An empty error after false means an ordinary invoice, which stays the corrected one.
    if (Find(chosen, &record, error))
        *correctedId = record.correctedId;
    else if (!error->empty())
        return false;
    // The highest id counts as the latest correction. If invoice 10 has corrections 14 and 17,
    // choosing 10 or 14 gives corrected 10 and based on 17. max() returns one row even when
    // nothing matches, so row 1 can be read, and an id of 0 falls back to the invoice.
    dbResult latest = fDb.fetch_row(
        "SELECT max(document_id) FROM document_corrections WHERE corrected_id=?", {*correctedId});
    if (!latest)
        return Fail(error);
    const int64 last = ReadId(latest.Text(1, 0));
    *basedOnId = last != 0 ? last : *correctedId;
    return true;
}

// Runs several statements and opens no transaction, so they succeed or fail as one only inside a
// transaction the caller holds.
bool CorrectionRegister::Save(const CorrectionRecord& record, std::string* error)
{
    if (!HasTables()) {
        *error = "Plik danych nie ma jeszcze tabel faktur korygujących (nie został uaktualniony).";
        return false;
    }
    const CorrectionBuyer& buyer = record.buyerBefore;
    const dbValue id(record.documentId);
    // Saving a document again overwrites its row. Its old lines are deleted before the new ones go
    // in, or each save would add another set.
    if (!fDb.exec(
            "INSERT INTO document_corrections (document_id, corrected_id, based_on_id, reason, "
            "effect, "
            "buyer_nazwa, buyer_adres, buyer_kod, buyer_miasto, buyer_nip) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT (document_id) DO UPDATE SET "
            "corrected_id=excluded.corrected_id, based_on_id=excluded.based_on_id, "
            "reason=excluded.reason, effect=excluded.effect, buyer_nazwa=excluded.buyer_nazwa, "
            "buyer_adres=excluded.buyer_adres, buyer_kod=excluded.buyer_kod, "
            "buyer_miasto=excluded.buyer_miasto, buyer_nip=excluded.buyer_nip",
            {id, record.correctedId, record.basedOnId, record.reason, record.effect, buyer.nazwa,
             buyer.adres, buyer.kod, buyer.miasto, buyer.nip}) ||
        !fDb.exec("DELETE FROM document_correction_lines WHERE document_id=?", {id}))
        return Fail(error);
    for (const CorrectionLine& line : record.linesBefore) {
        if (!fDb.exec(std::string("INSERT INTO document_correction_lines (document_id, ") +
                          kLineColumns + ") VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                      {id, line.nazwa, line.ilosc, line.jm, line.suma_netto, line.vat, line.pkwiu,
                       line.netto}))
            return Fail(error);
    }
    return true;
}

std::string CorrectionRegister::NextNumber(const std::string& series)
{
    long long highest = 0;
    // LIKE only narrows the rows down. In SQLite it ignores the case of ASCII letters by default
    // and also matches longer series with the same ending, so the callback compares exactly.
    fDb.fetch_each("SELECT numer FROM documents WHERE numer LIKE ? ESCAPE '\\'",
                   {EndsWithPattern("/" + series)}, [&](const dbRow& row) {
                       const std::string numer = row.Text(0);
                       const std::string::size_type slash = numer.find('/');
                       // The series is all after the first "/": "1/A/KOR/2027" is not of
                       // "KOR/2027".
                       if (slash == std::string::npos ||
                           numer.compare(slash + 1, std::string::npos, series) != 0)
                           return;
                       // Compared as a number, since as text "10000" would sort before "9999". A
                       // part without leading digits reads as 0 and does not raise the highest.
                       const long long number = ReadWholeNumber(numer.substr(0, slash));
                       highest = number > highest ? number : highest;
                   });
    char text[32];
    // Gives only the part before the slash, padded to at least four digits: "0007/KOR/2027" as the
    // highest leads to "0008", and a series with no numbers yet starts at "0001".
    std::snprintf(text, sizeof text, "%04lld", highest + 1);
    return text;
}
