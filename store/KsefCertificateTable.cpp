/*
 * Stores certificate rows in ksef_certificates, looked up by type. One array pairs each column
 * name with the struct member it fills; the SELECT list, the reading of rows and the INSERT all
 * walk that array, so their orders agree. A failed statement returns through Fail(), which
 * supplies the reason.
 */
#include "store/KsefCertificateTable.h"

#include "store/KsefRegister.h"
#include "store/dbSQL.h"

namespace {

struct Column {
    const char* name;
    std::string KsefCertificateRow::*field;
};

// Entries may be reordered freely, since every user walks the array. A new entry needs its column
// in the table too, or each SELECT and Save() fails.
const Column kColumns[] = {
    {"type", &KsefCertificateRow::type},           {"certificate", &KsefCertificateRow::certificate},
    {"serial", &KsefCertificateRow::serial},       {"fingerprint", &KsefCertificateRow::fingerprint},
    {"owner", &KsefCertificateRow::owner},         {"nip", &KsefCertificateRow::nip},
    {"pesel", &KsefCertificateRow::pesel},         {"valid_from", &KsefCertificateRow::validFrom},
    {"valid_to", &KsefCertificateRow::validTo},    {"key_place", &KsefCertificateRow::keyPlace},
    {"key_path", &KsefCertificateRow::keyPath},    {"key_form", &KsefCertificateRow::keyForm},
    {"name", &KsefCertificateRow::name},           {"added_at", &KsefCertificateRow::addedAt},
};

std::string Names()
{
    std::string names;
    for (const Column& column : kColumns)
        names += std::string(names.empty() ? "" : ", ") + column.name;
    return names;
}

KsefCertificateRow RowAt(const dbResult& result, int32 row)
{
    KsefCertificateRow read;
    int32 at = 0;
    // Relies on the query having selected Names() and nothing before it: position 0 is the first
    // entry here.
    for (const Column& column : kColumns)
        read.*column.field = result.Text(row, at++);
    return read;
}

} // namespace

// Returns false so that callers can end with it. The fallback text matters to Find(), where false
// with an empty error means there is no such row.
bool KsefCertificateTable::Fail(std::string* error)
{
    *error = fDb.LastError();
    if (error->empty())
        *error = "błąd pliku danych";
    return false;
}

bool KsefCertificateTable::Find(const std::string& type, KsefCertificateRow* row, std::string* error)
{
    // Cleared first because an empty text is part of the answer. *row is written only when a row
    // was found.
    error->clear();
    dbResult result = fDb.fetch_row("SELECT " + Names() + " FROM ksef_certificates WHERE type=?", {type});
    if (!result)
        return Fail(error);
    if (result.Rows() != 1)
        return false;
    *row = RowAt(result, 1);
    return true;
}

bool KsefCertificateTable::All(std::vector<KsefCertificateRow>* rows, std::string* error)
{
    dbResult result = fDb.fetch_row("SELECT " + Names() + " FROM ksef_certificates ORDER BY type");
    if (!result)
        return Fail(error);
    // Emptied only after the query succeeded; on failure the caller keeps the old list.
    rows->clear();
    for (int32 row = 1; row <= result.Rows(); row++)
        rows->push_back(RowAt(result, row));
    return true;
}

bool KsefCertificateTable::Save(KsefCertificateRow* row, std::string* error)
{
    // Sets the caller's row as well, and does so even if the write then fails.
    row->addedAt = KsefRegister::Now();
    std::string marks;
    std::vector<dbValue> values;
    // One pass builds placeholders and values together, so the nth "?" belongs to the nth name in
    // Names().
    for (const Column& column : kColumns) {
        marks += marks.empty() ? "?" : ", ?";
        values.emplace_back(row->*column.field);
    }
    if (!fDb.exec("INSERT OR REPLACE INTO ksef_certificates (" + Names() + ") VALUES (" + marks + ")", values))
        return Fail(error);
    return true;
}

// Removing a type that has no row succeeds too.
bool KsefCertificateTable::Remove(const std::string& type, std::string* error)
{
    if (!fDb.exec("DELETE FROM ksef_certificates WHERE type=?", {type}))
        return Fail(error);
    return true;
}
