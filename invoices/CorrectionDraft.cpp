/*
 * Fills a CorrectionDraft from the data file, either for a correction still to be issued or for
 * one already stored. Both ways settle the CorrectionRecord first, because the corrected invoice's
 * id in it drives ReadCorrected, and then read a document's header, buyer and lines with
 * ReadDocument. A new draft copies what it read into the record as the "before" side, while a
 * stored one gets its record from the register. The reads stop at the first failure, so a draft
 * may be half filled after false.
 */
#include "invoices/CorrectionDraft.h"

#include "invoices/InvoiceNumber.h"
#include "store/DateRules.h"
#include "store/KsefRegister.h"
#include "store/RecordId.h"
#include "store/SaleDetails.h"
#include "store/dbSQL.h"

namespace {

const char* const kNoTables = "Plik danych nie ma jeszcze tabel faktur korygujących (nie został "
                              "uaktualniony): korekty nie można wystawić.";

// A document's header, buyer and lines; false with the reason.
bool ReadDocument(dbSQL& db, int64 id, DocumentHeaderFields::Texts* header,
                  DocumentBuyerFields::Typed* buyer, std::vector<DocumentLine>* lines,
                  std::string* error)
{
    // Cells are addressed by row from 1 and by column from 0 in the order of the SELECT: column 1
    // is data_wystawienia, column 11 nabywca_imie. A column put in the middle shifts the indexes
    // of those after it.
    dbResult row =
        db.fetch_row("SELECT numer, data_wystawienia, data_sprzedazy, miejsce_wystawienia, "
                     "forma_platnosci, termin, nabywca_nazwa, nabywca_adres, nabywca_kod, "
                     "nabywca_miasto, nabywca_nip, nabywca_imie FROM documents WHERE id=?",
                     {id});
    // ORDER BY id fixes the order of the lines, which the pairing with the split payment marks
    // below goes by.
    dbResult stored = db.fetch_row("SELECT nazwa, suma_netto, vat, ilosc, pkwiu, jm, netto FROM "
                                   "documents_zamowienie WHERE id_document=? ORDER BY id",
                                   {IdText(id)});
    // A document without lines passes: only its header row is required.
    if (!row || !stored || row.Rows() < 1) {
        *error = row && stored ? "Nie ma dokumentu (ID " + IdText(id) + ")." : db.LastError();
        return false;
    }
    SplitInvoiceNumber(row.Cell(1, 0), &header->number, &header->series);
    header->issued = row.Text(1, 1);
    header->sold = row.Text(1, 2);
    header->place = row.Text(1, 3);
    header->paymentPosition = row.Text(1, 4);
    header->termPosition = row.Text(1, 5);
    *buyer = {row.Text(1, 6), row.Text(1, 7),  row.Text(1, 8),
              row.Text(1, 9), row.Text(1, 10), row.Text(1, 11)};
    // The annex 15 marks go with the lines into the correction: its FA(3) lines keep them.
    std::vector<LineSale> facts;
    SaleDetails details(db);
    if (!details.ReadLines(id, &facts)) {
        *error = details.Error();
        return false;
    }
    for (int32 line = 1; line <= stored.Rows(); line++) {
        // The braces fill DocumentLine by position, so the SELECT has to keep the order of its
        // members: name, net sum, rate, quantity, PKWiU, unit, unit price.
        lines->push_back({stored.Text(line, 0), stored.Text(line, 1), stored.Text(line, 2),
                          stored.Text(line, 3), stored.Text(line, 4), stored.Text(line, 5),
                          stored.Text(line, 6)});
        // Rows count from 1 but facts from 0, so row 3 takes its mark from facts[2]. Lines past
        // the end of facts get no mark.
        lines->back().splitPayment =
            line <= static_cast<int32>(facts.size()) && facts[line - 1].splitPayment;
    }
    return true;
}

// What KSeF knows of document `id` in the environment invoices go to now, as the window
// names it.
std::string KsefText(dbSQL& db, int64 id)
{
    KsefRegister ksef(db);
    KsefSettings settings;
    KsefRecord record;
    std::string error;
    // The settings are read before Find because they name the environment to look in. A failure of
    // these steps gives the same text as a status not listed below.
    if (!ksef.HasRegister() || !ksef.ReadSettings(&settings, &error) ||
        !ksef.Find(id, settings.environment, &record, &error))
        return "poza KSeF";
    if (record.status == "accepted")
        return "numer KSeF " + record.ksefNumber;
    if (record.status == "sent")
        return "wysłana do KSeF, bez numeru KSeF";
    if (record.status == "rejected")
        return "odrzucona przez KSeF";
    return "poza KSeF";
}

} // namespace

bool CorrectionDraft::ReadNew(dbSQL& db, int64 chosen, std::string* error)
{
    CorrectionRegister corrections(db);
    if (!corrections.HasTables()) {
        *error = kNoTables;
        return false;
    }
    DocumentHeaderFields::Texts basis;
    // Start must come first: it sets the two ids the next reads use. For invoice 5 already
    // corrected by document 9, correctedId is 5 and basedOnId is 9, so the window names invoice 5
    // while the buyer and lines come from 9.
    if (!corrections.Start(chosen, &record.correctedId, &record.basedOnId, error) ||
        !ReadCorrected(db, error) ||
        !ReadDocument(db, record.basedOnId, &basis, &buyerAfter, &linesAfter, error))
        return false;
    record.buyerBefore = ToStored(buyerAfter);
    for (const DocumentLine& line : linesAfter)
        record.linesBefore.push_back(ToStored(line));
    // A return or a discount after the sale, the most common: the user says otherwise.
    record.effect = "2";
    // Its own number, today's date; the sale, payment and term as the invoice had them.
    header.series = "KOR/" + FirstInvoiceSeries(GetDate());
    // The number is counted within the series, so the series has to be set before it.
    header.number = corrections.NextNumber(header.series);
    dbResult config = db.fetch_row("SELECT m_wystawienia FROM config WHERE id=1");
    header.place = config.Text(1, 0).empty() ? basis.place : config.Text(1, 0);
    header.issued = GetDate();
    header.sold = basis.sold;
    header.paymentPosition = basis.paymentPosition;
    header.termPosition = basis.termPosition;
    return true;
}

bool CorrectionDraft::ReadStored(dbSQL& db, int64 id, std::string* error)
{
    // An empty error after a failed Find means that the id is no correction, and the reason is
    // made here. Pass error in empty, or an older text may be taken for Find's.
    if (!CorrectionRegister(db).Find(id, &record, error)) {
        if (error->empty())
            *error = "Dokument (ID " + IdText(id) + ") nie jest fakturą korygującą.";
        return false;
    }
    return ReadCorrected(db, error) &&
           ReadDocument(db, id, &header, &buyerAfter, &linesAfter, error);
}

bool CorrectionDraft::ReadCorrected(dbSQL& db, std::string* error)
{
    dbResult row = db.fetch_row("SELECT numer, data_wystawienia FROM documents WHERE id=?",
                                {record.correctedId});
    if (!row || row.Rows() < 1) {
        *error = row ? "Nie ma faktury korygowanej (ID " + IdText(record.correctedId) + ")."
                     : db.LastError();
        return false;
    }
    correctedNumber = row.Text(1, 0);
    correctedIssued = row.Text(1, 1);
    correctedKsef = KsefText(db, record.correctedId);
    return true;
}

std::vector<DocumentLine> CorrectionDraft::LinesBefore() const
{
    std::vector<DocumentLine> lines;
    for (const CorrectionLine& line : record.linesBefore)
        lines.push_back(FromStored(line));
    return lines;
}

// The members go in DocumentLine's order, which differs from CorrectionLine's: the net sum is
// second here and fourth in ToStored. The split payment mark is not carried either way.
DocumentLine FromStored(const CorrectionLine& line)
{
    return {line.nazwa, line.suma_netto, line.vat, line.ilosc, line.pkwiu, line.jm, line.netto};
}

CorrectionLine ToStored(const DocumentLine& line)
{
    return {line.name, line.quantity, line.unit, line.net, line.rate, line.pkwiu, line.unitPrice};
}

CorrectionBuyer ToStored(const DocumentBuyerFields::Typed& buyer)
{
    return {buyer.name, buyer.street, buyer.code, buyer.town, buyer.nip};
}
