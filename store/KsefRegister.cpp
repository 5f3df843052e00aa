#include "store/KsefRegister.h"

#include <ctime>
#include <cstdlib>

#include "store/dbSQL.h"

namespace {

// The text columns of ksef_invoices after document_id, in this order everywhere.
struct Column {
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
    int32 index = 1;
    for (const Column& column : kColumns)
        record.*column.field = result.Text(row, index++);
    return record;
}

} // namespace

bool KsefRegister::Fail(std::string* error)
{
    *error = fDb.LastError();
    return false;
}

bool KsefRegister::HasRegister()
{
    dbResult result = fDb.fetch_row(
        "SELECT count(*) FROM sqlite_master WHERE type='table' AND name IN ('ksef_invoices', 'ksef_settings')");
    return result && result.Text(1, 0) == "2";
}

bool KsefRegister::Find(int64 documentId, const std::string& environment, KsefRecord* record,
                        std::string* error)
{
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
    std::vector<dbValue> values{environment};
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
    statuses->clear();
    for (int32 row = 1; row <= result.Rows(); row++)
        (*statuses)[std::strtoll(result.Text(row, 0).c_str(), nullptr, 10)] = result.Text(row, 1);
    return true;
}

bool KsefRegister::Save(KsefRecord* record, std::string* error)
{
    record->updatedAt = Now();
    std::string names = "document_id", marks = "?", updates;
    std::vector<dbValue> values{record->documentId};
    for (const Column& column : kColumns) {
        names += std::string(", ") + column.name;
        marks += ", ?";
        updates += std::string(updates.empty() ? "" : ", ") + column.name + "=excluded." + column.name;
        values.emplace_back(record->*column.field);
    }
    if (!fDb.exec("INSERT INTO ksef_invoices (" + names + ") VALUES (" + marks +
                      ") ON CONFLICT (document_id, environment) DO UPDATE SET " + updates,
                  values))
        return Fail(error);
    return true;
}

bool KsefRegister::ReadSettings(KsefSettings* settings, std::string* error)
{
    dbResult result = fDb.fetch_row("SELECT environment, context_nip, api_address FROM ksef_settings WHERE id=1");
    if (!result)
        return Fail(error);
    if (result.Rows() == 1) {
        settings->environment = result.Text(1, 0);
        settings->contextNip = result.Text(1, 1);
        settings->apiAddress = result.Text(1, 2);
    }
    return true;
}

bool KsefRegister::WriteSettings(const KsefSettings& settings, std::string* error)
{
    if (!fDb.exec("INSERT INTO ksef_settings (id, environment, context_nip, api_address) VALUES (1, ?, ?, ?) "
                  "ON CONFLICT (id) DO UPDATE SET environment=excluded.environment, "
                  "context_nip=excluded.context_nip, api_address=excluded.api_address",
                  {settings.environment, settings.contextNip, settings.apiAddress}))
        return Fail(error);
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
    return "do wysłania";
}

std::string KsefRegister::Now()
{
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}
