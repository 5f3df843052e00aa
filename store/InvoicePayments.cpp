/*
 * Keeps what the user said of payments as one row per marked invoice. MarkPaid() and MarkUnpaid()
 * build a single mark and hand it to Write(), which runs Put() for the ids inside one transaction;
 * Put() alone changes the table. Reads turn rows back into marks through MarkOf(). Each read or
 * write asks HasTable() first, so a file without the table gives no marks or a clear reason
 * instead of an engine error.
 */
#include "store/InvoicePayments.h"

#include <cstdlib>
#include <cstring>

#include "store/DateRules.h"
#include "store/KsefRegister.h"
#include "store/dbSQL.h"
#include "store/dbTransaction.h"

namespace {

// A stored row never reads as kDefault, which is told only by the absence of a row. NULL or a
// number other than 1 in `paid` is unpaid, and a date beside an unpaid mark is dropped.
PaymentMark MarkOf(const char* paid, const char* paidOn)
{
    PaymentMark mark;
    const bool isPaid = paid != nullptr && std::strtol(paid, nullptr, 10) == 1;
    mark.state = isPaid ? PaymentMark::kPaid : PaymentMark::kUnpaid;
    if (isPaid && paidOn != nullptr)
        mark.paidOn = paidOn;
    return mark;
}

} // namespace

bool InvoicePayments::HasTable()
{
    // In a result, rows count from 1 and columns from 0, so (1, 0) is the first cell.
    dbResult result = fDb.fetch_row(
        "SELECT count(*) FROM sqlite_master WHERE type='table' AND name='invoice_payments'");
    return result && result.Text(1, 0) == "1";
}

bool InvoicePayments::MarkPaid(const std::vector<int64>& ids, const std::string& date,
                               std::string* error)
{
    // Checked before Write(), so a bad date starts no transaction.
    if (!IsCalendarDate(date)) {
        *error = "Data zapłaty musi być istniejącą datą w postaci RRRR-MM-DD.";
        return false;
    }
    PaymentMark mark;
    mark.state = PaymentMark::kPaid;
    mark.paidOn = date;
    return Write(ids, mark, error);
}

bool InvoicePayments::MarkUnpaid(const std::vector<int64>& ids, std::string* error)
{
    PaymentMark mark;
    mark.state = PaymentMark::kUnpaid;
    return Write(ids, mark, error);
}

bool InvoicePayments::Put(int64 id, const PaymentMark& mark, std::string* error)
{
    if (!HasTable()) {
        *error = "Plik danych nie ma jeszcze miejsca na zapłaty (jest tylko do odczytu albo nie "
                 "dało się go uzupełnić). Niczego nie zapisano.";
        return false;
    }
    bool ok = true;
    if (mark.state == PaymentMark::kDefault) {
        // kDefault has no stored form, so forgetting is a delete; it also succeeds when there was
        // no row.
        ok = fDb.exec("DELETE FROM invoice_payments WHERE document_id=?", {dbValue(id)});
    } else {
        // When the invoice is gone the SELECT gives no row, the INSERT writes nothing and that
        // still counts as success, so one deleted invoice does not undo a whole batch.
        const bool paid = mark.state == PaymentMark::kPaid;
        // Only a stored invoice: one deleted meanwhile gets no mark.
        ok = fDb.exec("INSERT OR REPLACE INTO invoice_payments (document_id, paid, paid_on, updated_at) "
                      "SELECT ?, ?, ?, ? WHERE EXISTS (SELECT 1 FROM documents WHERE id=?)",
                      {dbValue(id), dbValue(int64(paid ? 1 : 0)), paid ? dbValue(mark.paidOn) : dbValue(nullptr),
                       dbValue(KsefRegister::Now()), dbValue(id)});
    }
    if (!ok)
        *error = fDb.LastError().empty() ? "Nie udało się zapisać zapłaty." : fDb.LastError();
    return ok;
}

bool InvoicePayments::Write(const std::vector<int64>& ids, const PaymentMark& mark,
                            std::string* error)
{
    // The id 0 is a filler: Put() makes the same check and returns before using it.
    if (!HasTable())
        return Put(0, mark, error); // says why
    dbTransaction transaction(fDb);
    bool ok = transaction.IsActive();
    if (!ok)
        *error = fDb.LastError();
    // Stops at the first failure, keeping that invoice's reason in *error. An empty `ids` writes
    // nothing and succeeds.
    for (size_t i = 0; ok && i < ids.size(); i++)
        ok = Put(ids[i], mark, error);
    if (ok && !transaction.Commit()) {
        ok = false;
        *error = fDb.LastError();
    }
    // The reason was copied to *error above, so a change of LastError() during the rollback cannot
    // replace it.
    if (!ok)
        transaction.Rollback();
    return ok;
}

std::unordered_map<int64, PaymentMark> InvoicePayments::ReadAll()
{
    std::unordered_map<int64, PaymentMark> marks;
    if (!HasTable())
        return marks;
    fDb.fetch_each("SELECT document_id, paid, paid_on FROM invoice_payments", [&marks](const dbRow& row) {
        marks[std::strtoll(row.Text(0).c_str(), nullptr, 10)] = MarkOf(row.Cell(1), row.Cell(2));
    });
    return marks;
}

PaymentMark InvoicePayments::Read(int64 id)
{
    if (!HasTable())
        return PaymentMark();
    dbResult result = fDb.fetch_row("SELECT paid, paid_on FROM invoice_payments WHERE document_id=?", {id});
    // A failed query and a missing row look the same to the caller: kDefault.
    if (!result || result.Rows() < 1)
        return PaymentMark();
    return MarkOf(result.Cell(1, 0), result.Cell(1, 1));
}
