/*
 * Saves an invoice's header, buyer, sale facts and lines in a single transaction, so that a
 * failure at one step undoes them all. Save opens and commits the transaction; Write inside it
 * checks the number, finds the buyer, inserts or updates the header, and then stores what hangs on
 * the header's id. The header goes in with a zero total, which SaveProdukty replaces once the
 * lines are summed. The steps report failure by returning false through Fail, which keeps the
 * first error in fError.
 */
#include "invoices/DocumentWriter.h"

#include <cstdlib>

#include "store/AmountRules.h"
#include "store/SaleDetails.h"
#include "store/dbSQL.h"
#include "store/dbTransaction.h"

namespace {

// Header columns in the order the statements name them; the buyer's six sit between
// the payment form and the term and are left out when no client matches.
const char* const kLeadColumns[] = {"numer", "suma_brutto", "data_wystawienia",
                                    "data_sprzedazy", "miejsce_wystawienia", "forma_platnosci"};
// FindBuyer fills Buyer::values in this order in both of its branches; a change here has to be
// made there too.
const char* const kBuyerColumns[] = {"nabywca_nazwa", "nabywca_adres", "nabywca_kod",
                                     "nabywca_miasto", "nabywca_nip", "nabywca_imie"};
const char* const kTermColumn = "termin";
// A placeholder for the total, written on updates as well as inserts, until SaveProdukty sets the
// sum.
const char* const kZeroTotal = "0.00";

// The NULL id lets the database number the line. The eight marks take their values in the order of
// the columns named, with the net and the rate ahead of the quantity.
const char* const kLineInsert =
    "INSERT INTO documents_zamowienie (id, nazwa, suma_netto, vat, ilosc, pkwiu, jm, netto, "
    "id_document) VALUES (NULL, ?, ?, ?, ?, ?, ?, ?, ?)";

std::string Decimal(int64 number)
{
    return std::to_string(number);
}

} // namespace

// The client row whose data the header copies; found is false when none matched.
struct DocumentWriter::Buyer {
    bool found = false;
    std::vector<dbValue> values; // in the order of kBuyerColumns
    bool factsKnown = false;     // a client of that name gave its country and mark
    ClientBuyer facts;
};

DocumentWriter::DocumentWriter(dbSQL& db) : fDb(db), fDetails(db) {}

DocumentWriter::Outcome DocumentWriter::Save(const DocumentHeader& header,
                                             const std::vector<DocumentLine>& lines, int64 id,
                                             const Addition& addition)
{
    fSavedId = 0;
    fNumberFree = false;
    fError.clear();
    // The transaction starts before the number is checked, so the check and the insert that relies
    // on it belong together.
    dbTransaction transaction(fDb);
    if (!transaction.IsActive()) {
        Fail();
        return kFailed;
    }
    const Outcome outcome = Write(header, lines, id, addition);
    if (outcome != kSaved)
        return outcome; // the transaction rolls back as it goes
    if (!transaction.Commit()) {
        Fail();
        // Write has already set the id, but after a failed commit it names nothing that was
        // stored.
        fSavedId = 0;
        return kFailed;
    }
    return kSaved;
}

// An id of 0 or less means a new invoice, and only then is the number checked. A positive id whose
// row is gone is inserted again under the same id: with id 7 and no such row, the new header gets
// id 7.
DocumentWriter::Outcome DocumentWriter::Write(const DocumentHeader& header,
                                              const std::vector<DocumentLine>& lines, int64 id,
                                              const Addition& addition)
{
    const bool isNew = id <= 0;
    if (isNew) {
        bool taken = false;
        if (!IsNumberTaken(header.numer, &taken))
            return kFailed;
        if (taken)
            return kNumberTaken;
        // Stays true when a later step fails: it says that the number was free, not that the
        // invoice was saved.
        fNumberFree = true;
    }
    Buyer buyer;
    if (!FindBuyer(header, &buyer))
        return kFailed;

    bool exists = false;
    if (!isNew && !Exists(id, &exists))
        return kFailed;
    if (isNew || !exists) {
        if (!InsertHeader(header, buyer, isNew ? 0 : id))
            return kFailed;
        // The new id has to be read before the lines are inserted, since each of those inserts
        // changes what insert_id() returns.
        fSavedId = isNew ? fDb.insert_id() : id;
    } else {
        if (!UpdateHeader(header, buyer, id))
            return kFailed;
        fSavedId = id;
    }
    // All three steps need the header's id, and the first to fail stops the rest. The bare Fail()
    // below keeps an error they recorded and falls back on the database's own message when there
    // is none.
    if (!SaveSale(header, buyer, fSavedId) || !SaveProdukty(fSavedId, lines, header.grossPrices) ||
        (addition && !addition(fSavedId, &fError))) {
        Fail();
        fSavedId = 0;
        return kFailed;
    }
    return kSaved;
}

bool DocumentWriter::SaveSale(const DocumentHeader& header, const Buyer& buyer, int64 id)
{
    DocumentSale sale;
    // Without a matching client the stored sale is read first, so that writing it back keeps the
    // buyer's facts saved earlier. The pricing mark is then taken from the header in either case.
    if (!buyer.factsKnown && !fDetails.ReadDocument(id, &sale))
        return Fail(fDetails.Error());
    if (buyer.factsKnown)
        sale.buyer = buyer.facts;
    sale.grossPrices = header.grossPrices;
    return fDetails.WriteDocument(id, sale) || Fail(fDetails.Error());
}

bool DocumentWriter::SaveProdukty(int64 id, const std::vector<DocumentLine>& lines, bool grossPrices)
{
    const std::string key = Decimal(id);
    // The lines are replaced as a whole, so their ids change with each save. Inserting them in the
    // order given makes ascending ids repeat that order, which is how the line list reads them
    // back.
    if (!fDb.exec("DELETE FROM documents_zamowienie WHERE id_document='" + key + "'"))
        return Fail();
    double sum = 0;
    for (const DocumentLine& line : lines) {
        if (!fDb.exec(kLineInsert, {line.name, line.net, line.rate, line.quantity, line.pkwiu,
                                    line.unit, line.unitPrice, key}))
            return Fail();
        // insert_id() here is the id of the line just inserted, which ties these facts to it.
        if (!fDetails.WriteLine(fDb.insert_id(), {line.splitPayment, line.unitGross, line.gross}))
            return Fail(fDetails.Error());
        // Priced gross, the total is what the buyer was quoted: the lines' gross values.
        sum += grossPrices ? ReadAmount(line.gross) : ObliczBrutto(line.net.c_str(), line.rate.c_str());
    }
    // Grosses of 123 and 54 are stored as "177.00"; a negative sum is stored as zero.
    const std::string total = FormatAmount(sum < 0 ? 0 : sum);
    if (!fDb.exec("UPDATE documents SET suma_brutto=? WHERE id=" + key, {total}))
        return Fail();
    return true;
}

bool DocumentWriter::IsNumberTaken(const std::string& numer, bool* taken)
{
    dbResult found = fDb.fetch_row("SELECT id FROM documents WHERE numer=? LIMIT 1", {numer});
    // An invalid result is a failed query, while a valid one without rows means a free number. On
    // failure the caller's flag is left as it was.
    if (!found.IsValid())
        return Fail();
    *taken = found.Rows() > 0;
    return true;
}

bool DocumentWriter::FindBuyer(const DocumentHeader& header, Buyer* buyer)
{
    const std::string& firma = header.buyer;
    // When several clients share the name, the one with the lowest id is used.
    dbResult row = fDb.fetch_row("SELECT firma, ulica_nr, kod, miasto, nip, imie, nazwisko, id "
                                 "FROM clients WHERE firma=? ORDER BY id LIMIT 1",
                                 {firma});
    if (!row.IsValid())
        return Fail();
    const bool client = row.Rows() > 0;
    // The country and mark of the client of that name, also for a buyer typed in the window.
    buyer->factsKnown = client;
    if (client && !fDetails.ReadClient(std::strtoll(row.Text(1, 7).c_str(), nullptr, 10), &buyer->facts))
        return Fail(fDetails.Error());
    if (header.typedBuyer) {
        buyer->found = true;
        buyer->values = {header.buyer,    header.buyerAddress, header.buyerCode,
                         header.buyerTown, header.buyerNip,     header.buyerContact};
        return true;
    }
    buyer->found = client;
    // No match is not an error: the buyer's columns are then left out of the statement, so an
    // update keeps the buyer already in the header.
    if (!buyer->found)
        return true;
    // The first five columns of the query stand in the order of kBuyerColumns; the sixth value is
    // joined from the first name and surname.
    for (int32 column = 0; column < 5; column++)
        buyer->values.emplace_back(row.Text(1, column));
    buyer->values.emplace_back(row.Text(1, 5) + " " + row.Text(1, 6));
    return true;
}

bool DocumentWriter::Exists(int64 id, bool* exists)
{
    dbResult row = fDb.fetch_row("SELECT id FROM documents WHERE id=" + Decimal(id));
    if (!row.IsValid())
        return Fail();
    *exists = row.Rows() > 0;
    return true;
}

namespace {

// The header's values in column order, with the buyer's when a client matched.
std::vector<dbValue> HeaderValues(const DocumentHeader& header, const std::vector<dbValue>& buyer)
{
    // The values must line up one to one with HeaderColumns: 13 with a buyer, 7 without. That
    // works because Buyer::values is empty whenever found is false.
    std::vector<dbValue> values{header.numer,         kZeroTotal,   header.issued,
                                header.sold,          header.place, Decimal(header.payment)};
    values.insert(values.end(), buyer.begin(), buyer.end());
    values.emplace_back(Decimal(header.term));
    return values;
}

std::vector<std::string> HeaderColumns(bool withBuyer)
{
    std::vector<std::string> columns(std::begin(kLeadColumns), std::end(kLeadColumns));
    if (withBuyer)
        columns.insert(columns.end(), std::begin(kBuyerColumns), std::end(kBuyerColumns));
    columns.emplace_back(kTermColumn);
    return columns;
}

} // namespace

bool DocumentWriter::InsertHeader(const DocumentHeader& header, const Buyer& buyer,
                                  int64 explicitId)
{
    std::string names, marks;
    // The id is written into the statement as a number and has no mark of its own, so the bound
    // values keep their places: "id, numer, …" goes with "7, ?, …".
    if (explicitId > 0) {
        names = "id, ";
        marks = Decimal(explicitId) + ", ";
    }
    const std::vector<std::string> columns = HeaderColumns(buyer.found);
    for (size_t i = 0; i < columns.size(); i++) {
        names += (i ? ", " : "") + columns[i];
        marks += i ? ", ?" : "?";
    }
    return fDb.exec("INSERT INTO documents (" + names + ") VALUES (" + marks + ")",
                    HeaderValues(header, buyer.values)) ||
           Fail();
}

bool DocumentWriter::UpdateHeader(const DocumentHeader& header, const Buyer& buyer, int64 id)
{
    std::string assignments;
    const std::vector<std::string> columns = HeaderColumns(buyer.found);
    // Gives "numer=?, suma_brutto=?, …"; the id in the condition is again plain text, which leaves
    // the marks to the header's values alone.
    for (size_t i = 0; i < columns.size(); i++)
        assignments += (i ? ", " : "") + columns[i] + "=?";
    return fDb.exec("UPDATE documents SET " + assignments + " WHERE id=" + Decimal(id),
                    HeaderValues(header, buyer.values)) ||
           Fail();
}

bool DocumentWriter::Fail(const std::string& error)
{
    // The first error stays, as it is closest to the cause; later calls on the way out do not
    // replace it. The constant false lets callers write "|| Fail()".
    if (fError.empty())
        fError = error.empty() ? fDb.UserError() : error;
    return false;
}
