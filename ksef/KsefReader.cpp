#include "ksef/KsefReader.h"

#include <algorithm>
#include <unordered_map>

#include "store/AmountRules.h"
#include "store/DateRules.h"
#include "store/RecordId.h"
#include "store/SaleDetails.h"
#include "store/dbSQL.h"

namespace {

const char* const kInvoiceColumns =
    "SELECT id, numer, data_wystawienia, data_sprzedazy, miejsce_wystawienia, forma_platnosci, "
    "nabywca_nazwa, nabywca_adres, nabywca_kod, nabywca_miasto, nabywca_nip, termin";

// The facts kept beside the original tables, or NULLs (the defaults) in a file without them.
struct Beside {
    const char* columns;
    const char* join;
};
const Beside kSeller[2] = {{", NULL", ""},
                           {", v.cash_accounting", " LEFT JOIN company_vat v ON v.id = config.id"}};
const Beside kInvoice[2] = {{", NULL, NULL, NULL", ""},
                            {", s.buyer_country, s.buyer_private, s.gross_prices",
                             " LEFT JOIN document_sale s ON s.document_id = documents.id"}};
const Beside kLine[2] = {{", NULL, NULL, NULL", ""},
                         {", s.split_payment, s.unit_gross, s.gross",
                          " LEFT JOIN line_sale s ON s.line_id = documents_zamowienie.id"}};

bool IsOne(const std::string& text) { return text == "1"; }

std::string Placeholders(size_t count)
{
    std::string text;
    for (size_t i = 0; i < count; i++)
        text += i ? ",?" : "?";
    return text;
}

} // namespace

bool KsefReader::HasDetails()
{
    if (fHasDetails < 0)
        fHasDetails = SaleDetails(fDb).Available() ? 1 : 0;
    return fHasDetails == 1;
}

bool KsefReader::ReadSeller(KsefSeller* seller, std::string* error)
{
    const Beside& beside = kSeller[HasDetails()];
    dbResult r = fDb.fetch_row(std::string("SELECT firma, ulica_nr, kod, miasto, nip, bank, nr_konta") +
                               beside.columns + " FROM config" + beside.join + " WHERE config.id=1");
    if (!r || r.Rows() < 1) {
        *error = r ? "brak danych firmy (tabela config, wiersz 1)" : fDb.LastError();
        return false;
    }
    *seller = {r.Text(1, 0), r.Text(1, 1), r.Text(1, 2), r.Text(1, 3),
               r.Text(1, 4), r.Text(1, 5), r.Text(1, 6), IsOne(r.Text(1, 7))};
    return true;
}

bool KsefReader::ReadTerms(std::string* error)
{
    dbResult r = fDb.fetch_row("SELECT CAST(id AS INTEGER), ile FROM dni");
    if (!r) {
        *error = fDb.LastError();
        return false;
    }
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
    if (!selection.ids.empty()) {
        where = " WHERE id IN (" + Placeholders(selection.ids.size()) + ")";
        values.assign(selection.ids.begin(), selection.ids.end());
    } else if (!selection.all) {
        where = " WHERE data_wystawienia BETWEEN ? AND ?";
        values = {selection.from, selection.to};
    }
    const Beside& beside = kInvoice[HasDetails()];
    dbResult r = fDb.fetch_row(std::string(kInvoiceColumns) + beside.columns + " FROM documents" + beside.join +
                                   where + " ORDER BY id",
                               values);
    if (!r || !ReadTerms(error)) {
        if (!r)
            *error = fDb.LastError();
        return false;
    }
    invoices->clear();
    for (int32 row = 1; row <= r.Rows(); row++) {
        KsefInvoice invoice;
        invoice.id = ReadId(r.Text(row, 0));
        std::string* fields[] = {&invoice.numer, &invoice.data_wystawienia,
                                 &invoice.data_sprzedazy, &invoice.miejsce_wystawienia,
                                 &invoice.forma_platnosci, &invoice.nabywca_nazwa,
                                 &invoice.nabywca_adres, &invoice.nabywca_kod,
                                 &invoice.nabywca_miasto, &invoice.nabywca_nip, &invoice.termin};
        for (int32 column = 1; column < 12; column++)
            *fields[column - 1] = r.Text(row, column);
        if (!r.Text(row, 12).empty())
            invoice.buyerCountry = r.Text(row, 12);
        invoice.buyerPrivate = IsOne(r.Text(row, 13));
        invoice.grossPrices = IsOne(r.Text(row, 14));
        // The due date as the program shows it: issue date plus the term's days.
        std::string days = "0";
        const int64_t term = ReadId(invoice.termin);
        for (const auto& [id, ile] : fTerms)
            if (id == term && term != 0)
                days = ile;
        invoice.dueDate = GetDateSet(invoice.data_wystawienia, ReadWholeNumber(days));
        invoices->push_back(std::move(invoice));
    }
    for (int64_t id : selection.ids) {
        bool found = std::any_of(invoices->begin(), invoices->end(),
                                 [&](const KsefInvoice& i) { return i.id == id; });
        if (!found)
            missing->push_back(id);
    }
    return ReadLines(where, values, invoices, error);
}

bool KsefReader::ReadLines(const std::string& where, const std::vector<dbValue>& values,
                           std::vector<KsefInvoice>* invoices, std::string* error)
{
    const Beside& beside = kLine[HasDetails()];
    dbResult r = fDb.fetch_row(
        std::string("SELECT CAST(id_document AS INTEGER), nazwa, ilosc, jm, suma_netto, vat, netto") +
            beside.columns + " FROM documents_zamowienie" + beside.join +
            " WHERE CAST(id_document AS INTEGER) IN (SELECT id FROM documents" + where +
            ") ORDER BY CAST(id_document AS INTEGER), documents_zamowienie.id",
        values);
    if (!r) {
        *error = fDb.LastError();
        return false;
    }
    std::unordered_map<int64_t, KsefInvoice*> byId;
    for (KsefInvoice& invoice : *invoices)
        byId[invoice.id] = &invoice;
    for (int32 row = 1; row <= r.Rows(); row++) {
        auto it = byId.find(ReadId(r.Text(row, 0)));
        if (it == byId.end())
            continue;
        it->second->lines.push_back({r.Text(row, 1), r.Text(row, 2), r.Text(row, 3), r.Text(row, 4),
                                     r.Text(row, 5), r.Text(row, 6), IsOne(r.Text(row, 7)), r.Text(row, 8),
                                     r.Text(row, 9)});
    }
    return true;
}
