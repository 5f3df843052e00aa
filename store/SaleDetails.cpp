/*
 * Stores the sale facts that sit beside the original tables, following one rule: a default value
 * normally takes no row, so a missing row reads as the default. Available() finds out whether the
 * five extra tables exist, and both the readers and the writers depend on its answer. Readers fall
 * back to defaults without the tables; writers go through CanWrite(), which lets a default pass as
 * nothing to do and refuses the rest. Engine failures end in Fail(), which keeps the text for
 * Error() and returns false.
 */
#include "store/SaleDetails.h"

#include "store/RecordId.h"
#include "store/dbSQL.h"

namespace {

const char* const kMissingTables =
    "Plik danych nie został jeszcze uzupełniony o kraj nabywcy, ceny brutto i MPP (aktualizacja pliku "
    "przy uruchomieniu programu nie powiodła się). Uruchom program ponownie.";

// Result cells arrive as text, so a stored 1 comes back as "1"; anything else, including the ""
// given for NULL, counts as false.
bool IsOne(const std::string& text) { return text == "1"; }

} // namespace

bool SaleDetails::Available()
{
    // -1 means not asked, 0 missing, 1 present. A found answer is kept for the life of the object,
    // so tables created later go unnoticed by it. All five must exist: a count of 4 gives 0.
    if (fAvailable < 0) {
        dbResult result = fDb.fetch_row(
            "SELECT count(*) FROM sqlite_master WHERE type='table' AND name IN "
            "('client_buyer', 'product_vat', 'company_vat', 'document_sale', 'line_sale')");
        if (!result)
            return false; // asked again next time
        fAvailable = result.Text(1, 0) == "5" ? 1 : 0;
    }
    return fAvailable == 1;
}

// Any register row for the document itself, whatever its status, takes it off the list. With
// corrections, a register row of the corrected invoice does so too, but only as 'sent' or
// 'accepted'. Example: private invoice 7 was accepted and 9 corrects it; the row for 7 matches
// through document_corrections, so 9 is not listed. The environment is joined in as SQL, so a
// literal must come already quoted.
std::string SaleDetails::OutsideKsefIds(const std::string& environment, bool withCorrections)
{
    const std::string known =
        withCorrections ? "(k.document_id = s.document_id OR (k.status IN ('sent', 'accepted') AND "
                          "k.document_id IN (SELECT corrected_id FROM document_corrections WHERE "
                          "document_id = s.document_id)))"
                        : "k.document_id = s.document_id";
    return "SELECT s.document_id AS document_id FROM document_sale s WHERE s.buyer_private=1 AND "
           "NOT EXISTS (SELECT 1 FROM ksef_invoices k WHERE k.environment=" +
           environment + " AND " + known + ")";
}

bool SaleDetails::Fail()
{
    // Taken at once, because the next call on the connection replaces its error.
    fError = fDb.UserError();
    return false;
}

// Three outcomes: false is a refusal with the reason set; true with *skip means success without
// running a statement; true without *skip means the tables are there to write to.
bool SaleDetails::CanWrite(bool isDefault, bool* skip)
{
    *skip = !Available();
    if (*skip && !isDefault) {
        fError = kMissingTables;
        return false;
    }
    return true;
}

bool SaleDetails::Exec(const std::string& statement, const std::vector<dbValue>& values)
{
    return fDb.exec(statement, values) || Fail();
}

// The output is reset first, so missing tables, a missing row and a failed query all leave the
// defaults behind; only the failed query returns false.
bool SaleDetails::ReadClient(int64 clientId, ClientBuyer* buyer)
{
    *buyer = ClientBuyer();
    if (!Available())
        return true;
    dbResult row = fDb.fetch_row("SELECT country, private_person FROM client_buyer WHERE client_id=?", {clientId});
    if (!row)
        return Fail();
    if (row.Rows() > 0)
        *buyer = {row.Text(1, 0), IsOne(row.Text(1, 1))};
    return true;
}

bool SaleDetails::WriteClient(int64 clientId, const ClientBuyer& buyer)
{
    // Must match the defaults of ClientBuyer, since the row is deleted on this test and later
    // reads rely on those defaults. The comparison is exact: an empty country is not "PL" and gets
    // a row.
    const bool isDefault = buyer.country == "PL" && !buyer.privatePerson;
    bool skip = false;
    if (!CanWrite(isDefault, &skip))
        return false;
    // A client going back from "DE" to "PL" loses its row here. Without the tables there is
    // nothing to delete and the call succeeds.
    if (skip || isDefault)
        return skip || Exec("DELETE FROM client_buyer WHERE client_id=?", {clientId});
    return Exec("INSERT OR REPLACE INTO client_buyer (client_id, country, private_person) VALUES (?, ?, ?)",
                {clientId, buyer.country, int32(buyer.privatePerson)});
}

bool SaleDetails::ReadProductSplitPayment(int64 productId, bool* splitPayment)
{
    *splitPayment = false;
    if (!Available())
        return true;
    dbResult row = fDb.fetch_row("SELECT split_payment FROM product_vat WHERE product_id=?", {productId});
    if (!row)
        return Fail();
    *splitPayment = row.Rows() > 0 && IsOne(row.Text(1, 0));
    return true;
}

// Only true is ever stored: the mark is the presence of a row holding 1, and clearing it deletes
// the row.
bool SaleDetails::WriteProductSplitPayment(int64 productId, bool splitPayment)
{
    bool skip = false;
    if (!CanWrite(!splitPayment, &skip))
        return false;
    if (skip || !splitPayment)
        return skip || Exec("DELETE FROM product_vat WHERE product_id=?", {productId});
    return Exec("INSERT OR REPLACE INTO product_vat (product_id, split_payment) VALUES (?, 1)", {productId});
}

bool SaleDetails::ReadCashAccounting(bool* cashAccounting)
{
    *cashAccounting = false;
    if (!Available())
        return true;
    dbResult row = fDb.fetch_row("SELECT cash_accounting FROM company_vat WHERE id=1");
    if (!row)
        return Fail();
    *cashAccounting = row.Rows() > 0 && IsOne(row.Text(1, 0));
    return true;
}

bool SaleDetails::WriteCashAccounting(bool cashAccounting)
{
    bool skip = false;
    if (!CanWrite(!cashAccounting, &skip))
        return false;
    // Unlike the other writers, this one stores false as 0 in the single row with id 1; a 0 and a
    // missing row read alike.
    return skip || Exec("INSERT OR REPLACE INTO company_vat (id, cash_accounting) VALUES (1, ?)",
                        {int32(cashAccounting)});
}

bool SaleDetails::ReadDocument(int64 documentId, DocumentSale* sale)
{
    *sale = DocumentSale();
    if (!Available())
        return true;
    dbResult row = fDb.fetch_row(
        "SELECT buyer_country, buyer_private, gross_prices FROM document_sale WHERE document_id=?", {documentId});
    if (!row)
        return Fail();
    if (row.Rows() > 0)
        *sale = {{row.Text(1, 0), IsOne(row.Text(1, 1))}, IsOne(row.Text(1, 2))};
    return true;
}

bool SaleDetails::WriteDocument(int64 documentId, const DocumentSale& sale)
{
    // All three facts must be defaults for the row to go: a Polish company invoiced in gross
    // prices still needs one.
    const bool isDefault = sale.buyer.country == "PL" && !sale.buyer.privatePerson && !sale.grossPrices;
    bool skip = false;
    if (!CanWrite(isDefault, &skip))
        return false;
    if (skip || isDefault)
        return skip || Exec("DELETE FROM document_sale WHERE document_id=?", {documentId});
    return Exec("INSERT OR REPLACE INTO document_sale (document_id, buyer_country, buyer_private, gross_prices) "
                "VALUES (?, ?, ?, ?)",
                {documentId, sale.buyer.country, int32(sale.buyer.privatePerson), int32(sale.grossPrices)});
}

// Gives exactly one entry for each line of the invoice, so callers can match entries to lines by
// position. The LEFT JOIN keeps lines without a line_sale row, and without the tables the NULL
// columns keep the same count; both read as false and empty texts.
bool SaleDetails::ReadLines(int64 documentId, std::vector<LineSale>* lines)
{
    lines->clear();
    const std::string ofDocument = "FROM documents_zamowienie WHERE id_document=? ORDER BY id";
    dbResult rows = Available()
                        ? fDb.fetch_row("SELECT s.split_payment, s.unit_gross, s.gross FROM documents_zamowienie z "
                                        "LEFT JOIN line_sale s ON s.line_id = z.id WHERE z.id_document=? ORDER BY z.id",
                                        {IdText(documentId)})
                        : fDb.fetch_row("SELECT NULL, NULL, NULL " + ofDocument, {IdText(documentId)});
    if (!rows)
        return Fail();
    for (int32 row = 1; row <= rows.Rows(); row++)
        lines->push_back({IsOne(rows.Text(row, 0)), rows.Text(row, 1), rows.Text(row, 2)});
    return true;
}

bool SaleDetails::WriteLine(int64 lineId, const LineSale& line)
{
    // A default line runs no statement, not even a DELETE, so the line id must not already have a
    // row with other facts.
    const bool isDefault = !line.splitPayment && line.unitGross.empty() && line.gross.empty();
    bool skip = false;
    if (!CanWrite(isDefault, &skip))
        return false;
    return skip || isDefault || Exec("INSERT OR REPLACE INTO line_sale (line_id, split_payment, unit_gross, gross) "
                        "VALUES (?, ?, ?, ?)",
                        {lineId, int32(line.splitPayment), line.unitGross, line.gross});
}
