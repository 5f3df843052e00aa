/*
 * Loads the seller and the selected invoices from the data file into plain structs. ReadInvoices
 * builds one WHERE clause with its values and reuses both for the headers, the lines and the
 * corrections, so all of them cover the same invoices. The headers come first and fix the vector;
 * the lines, sale details and corrections are then attached by id through pointers into it. Tables
 * that an older file may lack are asked about first, and without them the defaults of the structs
 * stand. Result rows count from 1, columns from 0.
 */
#include "ksef/KsefReader.h"

#include <algorithm>
#include <unordered_map>

#include "store/AmountRules.h"
#include "store/CorrectionRegister.h"
#include "store/DateRules.h"
#include "store/KsefRegister.h"
#include "store/RecordId.h"
#include "store/SaleDetails.h"
#include "store/dbSQL.h"

namespace {

// The order of the columns is tied to the fields array in ReadInvoices: adding or moving one means
// changing both.
const char* const kInvoiceColumns =
    "SELECT id, numer, data_wystawienia, data_sprzedazy, miejsce_wystawienia, forma_platnosci, "
    "nabywca_nazwa, nabywca_adres, nabywca_kod, nabywca_miasto, nabywca_nip, termin FROM documents";

// The seller's cash accounting, or NULL (none) in a file without the facts kept beside the
// original tables.
const char* const kSellerBeside[2][2] = {{", NULL", ""},
                                        {", v.cash_accounting", " LEFT JOIN company_vat v ON v.id = config.id"}};

bool IsOne(const std::string& text) { return text == "1"; }

// Up to so many records are asked for by their ids; more, and their table is read whole.
constexpr size_t kAskedAtMost = 500;

// Each invoice by its id, for the rows read after them.
std::unordered_map<int64_t, KsefInvoice*> ById(std::vector<KsefInvoice>* invoices)
{
    // The pointers hold only while the vector is neither resized nor moved from element to
    // element, so this is called once all invoices are in.
    std::unordered_map<int64_t, KsefInvoice*> byId;
    for (KsefInvoice& invoice : *invoices)
        byId[invoice.id] = &invoice;
    return byId;
}

// The line of result row `row` whose columns 1 to 6 are nazwa, ilosc, jm, suma_netto, vat
// and netto.
KsefLine LineAt(const dbResult& r, int32 row)
{
    // Fills KsefLine's first six members in their declared order; splitPayment and the gross
    // values keep their defaults until ReadDetails.
    return {r.Text(row, 1), r.Text(row, 2), r.Text(row, 3), r.Text(row, 4), r.Text(row, 5), r.Text(row, 6)};
}

std::string Placeholders(size_t count)
{
    // A count of 3 gives "?,?,?". Values are bound and never pasted into the statement, so the
    // count must equal the number of values passed with it.
    std::string text;
    for (size_t i = 0; i < count; i++)
        text += i ? ",?" : "?";
    return text;
}

} // namespace

bool KsefReader::HasDetails()
{
    // A negative value means not asked yet; the answer is then kept for the life of the reader.
    if (fHasDetails < 0)
        fHasDetails = SaleDetails(fDb).Available() ? 1 : 0;
    return fHasDetails == 1;
}

bool KsefReader::ReadSeller(KsefSeller* seller, std::string* error)
{
    // The bool picks the row: 0 selects a constant NULL, 1 the joined column. Either way the
    // result has eight columns, so column 7 can be read below. The LEFT JOIN keeps the seller when
    // company_vat has no row for it.
    const char* const* beside = kSellerBeside[HasDetails()];
    dbResult r = fDb.fetch_row(std::string("SELECT firma, ulica_nr, kod, miasto, nip, bank, nr_konta") + beside[0] +
                               " FROM config" + beside[1] + " WHERE config.id=1");
    // A failed query and an empty table both end here but get different messages, as only the
    // first leaves an error in the connection.
    if (!r || r.Rows() < 1) {
        *error = r ? "brak danych firmy (tabela config, wiersz 1)" : fDb.LastError();
        return false;
    }
    *seller = {r.Text(1, 0), r.Text(1, 1), r.Text(1, 2), r.Text(1, 3),
               r.Text(1, 4), r.Text(1, 5), r.Text(1, 6), IsOne(r.Text(1, 7))};
    return true;
}

bool KsefReader::ReadOne(int64_t id, KsefSeller* seller, KsefInvoice* invoice, std::string* error)
{
    Selection selection;
    selection.ids = {id};
    std::vector<KsefInvoice> invoices;
    std::vector<int64_t> missing;
    if (!ReadSeller(seller, error) || !ReadInvoices(selection, &invoices, &missing, error))
        return false;
    // With a single id asked for, an empty result says as much as the missing list, which is
    // therefore not looked at.
    if (invoices.empty()) {
        *error = "nie ma takiej faktury (ID " + std::to_string(id) + ")";
        return false;
    }
    *invoice = std::move(invoices.front());
    return true;
}

bool KsefReader::ReadTerms(std::string* error)
{
    dbResult r = fDb.fetch_row("SELECT CAST(id AS INTEGER), ile FROM dni");
    if (!r) {
        *error = fDb.LastError();
        return false;
    }
    // Cleared only after the query has succeeded, so a failure leaves the earlier terms in place.
    fTerms.clear();
    for (int32 row = 1; row <= r.Rows(); row++)
        fTerms.emplace_back(ReadId(r.Text(row, 0)), r.Text(row, 1));
    return true;
}

bool KsefReader::ReadInvoices(const Selection& selection, std::vector<KsefInvoice>* invoices,
                              std::vector<int64_t>* missing, std::string* error)
{
    std::string where;
    std::vector<dbValue> values;
    // Explicit ids win over all, and all over the date range. The where text and values made here
    // must stay paired, since ReadLines and ReadCorrections put the same clause into a subquery.
    if (!selection.ids.empty()) {
        where = " WHERE id IN (" + Placeholders(selection.ids.size()) + ")";
        values.assign(selection.ids.begin(), selection.ids.end());
    } else if (!selection.all) {
        where = " WHERE data_wystawienia BETWEEN ? AND ?";
        // BETWEEN includes both days, and texts in YYYY-MM-DD form compare in date order.
        values = {selection.from, selection.to};
    }
    // The invoices come out by id, not in the order asked for, and an id given twice still yields
    // one invoice.
    dbResult r = fDb.fetch_row(std::string(kInvoiceColumns) + where + " ORDER BY id", values);
    // ReadTerms sets its own error; the connection's error is copied only when the first query is
    // the one that failed.
    if (!r || !ReadTerms(error)) {
        if (!r)
            *error = fDb.LastError();
        return false;
    }
    invoices->clear();
    invoices->reserve(static_cast<size_t>(r.Rows()));
    for (int32 row = 1; row <= r.Rows(); row++) {
        KsefInvoice invoice;
        invoice.id = ReadId(r.Text(row, 0));
        // Entry 0 belongs to column 1, as column 0 is the id: numer is column 1 and termin, the
        // eleventh entry, column 11.
        std::string* fields[] = {&invoice.numer, &invoice.data_wystawienia,
                                 &invoice.data_sprzedazy, &invoice.miejsce_wystawienia,
                                 &invoice.forma_platnosci, &invoice.nabywca_nazwa,
                                 &invoice.nabywca_adres, &invoice.nabywca_kod,
                                 &invoice.nabywca_miasto, &invoice.nabywca_nip, &invoice.termin};
        for (int32 column = 1; column < 12; column++)
            *fields[column - 1] = r.Text(row, column);
        // The due date as the program shows it: issue date plus the term's days.
        std::string days = "0";
        // A term that is 0 or not found among fTerms leaves the days at "0".
        const int64_t term = ReadId(invoice.termin);
        for (const auto& [id, ile] : fTerms)
            if (id == term && term != 0)
                days = ile;
        invoice.dueDate = GetDateSet(invoice.data_wystawienia, ReadWholeNumber(days));
        invoices->push_back(std::move(invoice));
    }
    // Runs only for a selection by id; a date range or all invoices can have nothing missing. The
    // list is added to, not cleared.
    for (int64_t id : selection.ids) {
        bool found = std::any_of(invoices->begin(), invoices->end(),
                                 [&](const KsefInvoice& i) { return i.id == id; });
        if (!found)
            missing->push_back(id);
    }
    // Pairs each line's id with its place in the invoices, which is how ReadDetails finds the line
    // for a stored mark.
    std::vector<std::pair<int64_t, KsefLine*>> lines;
    // ReadLines must run first, because ReadDetails works on the pointers it returns. From here on
    // no line may be added to or removed from an invoice.
    return ReadLines(where, values, invoices, &lines, error) &&
           (!HasDetails() || ReadDetails(invoices, lines, error)) && ReadCorrections(where, values, invoices, error);
}

bool KsefReader::ReadLines(const std::string& where, const std::vector<dbValue>& values,
                           std::vector<KsefInvoice>* invoices, std::vector<std::pair<int64_t, KsefLine*>>* lines,
                           std::string* error)
{
    // The casts make id_document compare and sort as a number like documents.id. The line's own id
    // stands last, in column 7, so that columns 1 to 6 match LineAt.
    dbResult r = fDb.fetch_row(
        "SELECT CAST(id_document AS INTEGER), nazwa, ilosc, jm, suma_netto, vat, netto, id "
        "FROM documents_zamowienie "
        "WHERE CAST(id_document AS INTEGER) IN (SELECT id FROM documents" +
            where + ") ORDER BY CAST(id_document AS INTEGER), id",
        values);
    if (!r) {
        *error = fDb.LastError();
        return false;
    }
    const std::unordered_map<int64_t, KsefInvoice*> byId = ById(invoices);
    // Keeps the invoice and an index rather than a pointer to the line: lines grows in this loop,
    // and a reallocation would leave such pointers dangling.
    std::vector<std::pair<int64_t, std::pair<KsefInvoice*, size_t>>> placed;
    for (int32 row = 1; row <= r.Rows(); row++) {
        auto it = byId.find(ReadId(r.Text(row, 0)));
        if (it == byId.end())
            continue;
        // Has to come before the push_back: the size at this moment is the index the new line will
        // get, 0 for the first.
        placed.push_back({ReadId(r.Text(row, 7)), {it->second, it->second->lines.size()}});
        it->second->lines.push_back(LineAt(r, row));
    }
    // The lines stay where they are from here on: what reads their facts may point at them.
    lines->reserve(placed.size());
    for (const auto& [id, at] : placed)
        lines->emplace_back(id, &at.first->lines[at.second]);
    return true;
}

std::string KsefReader::KsefNumberExpression(std::vector<dbValue>* values)
{
    // A constant NULL keeps the column count, so the caller reads column 11 in either case.
    if (!KsefRegister(fDb).HasRegister())
        return "NULL";
    std::string environment = "(SELECT environment FROM ksef_settings WHERE id=1)";
    // A set environment is bound as a value and appended to values; otherwise the subquery takes
    // the one in the settings.
    if (!fEnvironment.empty()) {
        environment = "?";
        values->emplace_back(fEnvironment);
    }
    return "(SELECT k.ksef_number FROM ksef_invoices k WHERE k.document_id = c.corrected_id AND "
           "k.status = 'accepted' AND k.environment = " +
           environment + ")";
}

bool KsefReader::ReadCorrections(const std::string& where, const std::vector<dbValue>& values,
                                 std::vector<KsefInvoice>* invoices, std::string* error)
{
    // An empty selection or a file without the correction tables is a success with nothing to add.
    if (invoices->empty() || !CorrectionRegister(fDb).HasTables())
        return true;
    std::vector<dbValue> bound;
    const std::string ksefNumber = KsefNumberExpression(&bound);
    // Values bind in the order of their question marks, and the environment's stands in the SELECT
    // list, ahead of those in WHERE. For ids 7 and 9 with an environment set, bound is the
    // environment, 7, 9.
    bound.insert(bound.end(), values.begin(), values.end());
    const std::string chosen = " IN (SELECT id FROM documents" + where + ")";
    // The LEFT JOIN keeps a correction even when its corrected invoice has no row in documents.
    dbResult r = fDb.fetch_row(
        "SELECT c.document_id, c.corrected_id, c.reason, c.effect, d.numer, d.data_wystawienia, c.buyer_nazwa, "
        "c.buyer_adres, c.buyer_kod, c.buyer_miasto, c.buyer_nip, " +
            ksefNumber +
            " FROM document_corrections c LEFT JOIN documents d ON d.id = c.corrected_id "
            "WHERE c.document_id" +
            chosen,
        bound);
    // Has no environment placeholder, so it takes the plain values instead of bound.
    dbResult lines = fDb.fetch_row("SELECT document_id, nazwa, ilosc, jm, suma_netto, vat, netto FROM "
                                   "document_correction_lines WHERE document_id" +
                                       chosen + " ORDER BY document_id, id",
                                   values);
    if (!r || !lines) {
        *error = fDb.LastError();
        return false;
    }
    const std::unordered_map<int64_t, KsefInvoice*> byId = ById(invoices);
    for (int32 row = 1; row <= r.Rows(); row++) {
        auto it = byId.find(ReadId(r.Text(row, 0)));
        if (it == byId.end())
            continue;
        KsefInvoice& invoice = *it->second;
        invoice.isCorrection = true;
        KsefCorrection& correction = invoice.correction;
        correction.correctedId = ReadId(r.Text(row, 1));
        // Entry 0 belongs to column 2, as columns 0 and 1 are the two ids; the KSeF number,
        // appended last to the SELECT, is column 11 and the tenth entry.
        std::string* fields[] = {&correction.reason,         &correction.effect,        &correction.correctedNumber,
                                 &correction.correctedIssued, &correction.nabywca_nazwa, &correction.nabywca_adres,
                                 &correction.nabywca_kod,     &correction.nabywca_miasto, &correction.nabywca_nip,
                                 &correction.correctedKsefNumber};
        for (int32 column = 2; column < 12; column++)
            *fields[column - 2] = r.Text(row, column);
    }
    // Ordered by id within each document, so linesBefore keeps the order of the stored rows.
    for (int32 row = 1; row <= lines.Rows(); row++) {
        auto it = byId.find(ReadId(lines.Text(row, 0)));
        if (it != byId.end())
            it->second->correction.linesBefore.push_back(LineAt(lines, row));
    }
    return true;
}

bool KsefReader::ReadDetails(std::vector<KsefInvoice>* invoices,
                             const std::vector<std::pair<int64_t, KsefLine*>>& lines, std::string* error)
{
    // Few records differ from the defaults: for a few invoices their rows are asked for, for
    // many the two small tables are read whole.
    std::vector<dbValue> invoiceIds, lineIds;
    for (const KsefInvoice& invoice : *invoices)
        invoiceIds.emplace_back(invoice.id);
    for (const auto& [id, line] : lines)
        lineIds.emplace_back(id);
    // Returns the clause and, above the limit, also empties ids, because a statement without
    // question marks must get no values. 500 ids are still listed, 501 read the whole table. Each
    // table is decided on its own: 300 invoices with 1200 lines list the invoices but read all
    // line marks.
    const auto among = [](const char* key, std::vector<dbValue>* ids) {
        if (ids->size() > kAskedAtMost) {
            ids->clear();
            return std::string();
        }
        return std::string(" WHERE ") + key + " IN (" + Placeholders(ids->size()) + ")";
    };
    // Both calls must come before the queries, which pass the id lists as this leaves them.
    const std::string whereInvoice = among("document_id", &invoiceIds);
    const std::string whereLine = among("line_id", &lineIds);
    dbResult sales = fDb.fetch_row(
        "SELECT document_id, buyer_country, buyer_private, gross_prices FROM document_sale" + whereInvoice, invoiceIds);
    dbResult marks =
        fDb.fetch_row("SELECT line_id, split_payment, unit_gross, gross FROM line_sale" + whereLine, lineIds);
    if (!sales || !marks) {
        *error = fDb.LastError();
        return false;
    }
    if (sales.Rows() > 0) {
        const std::unordered_map<int64_t, KsefInvoice*> byId = ById(invoices);
        for (int32 row = 1; row <= sales.Rows(); row++) {
            // When the table was read whole, it also holds rows of invoices outside the selection;
            // these are skipped.
            auto it = byId.find(ReadId(sales.Text(row, 0)));
            if (it == byId.end())
                continue;
            // An invoice without a row here keeps the defaults of KsefInvoice: buyer in PL, not
            // private, net prices.
            it->second->buyerCountry = sales.Text(row, 1);
            it->second->buyerPrivate = IsOne(sales.Text(row, 2));
            it->second->grossPrices = IsOne(sales.Text(row, 3));
        }
    }
    if (marks.Rows() > 0) {
        std::unordered_map<int64_t, KsefLine*> byLine;
        for (const auto& [id, line] : lines)
            byLine[id] = line;
        for (int32 row = 1; row <= marks.Rows(); row++) {
            // The same holds for lines: marks of unselected ones are passed over, and a selected
            // line without a mark keeps its defaults.
            auto it = byLine.find(ReadId(marks.Text(row, 0)));
            if (it == byLine.end())
                continue;
            it->second->splitPayment = IsOne(marks.Text(row, 1));
            it->second->brutto = marks.Text(row, 2);
            // If this stays empty on any line of a gross-priced invoice, InvoiceFigures computes
            // the whole invoice from its net values.
            it->second->suma_brutto = marks.Text(row, 3);
        }
    }
    return true;
}
