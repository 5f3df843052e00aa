#pragma once
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/app/SupportDefs.h"

class dbSQL;

// The buyer as a document states it (documents.nabywca_*).
struct CorrectionBuyer {
    std::string nazwa, adres, kod, miasto, nip;
};

// One line as documents_zamowienie keeps it.
struct CorrectionLine {
    std::string nazwa, ilosc, jm, suma_netto, vat, pkwiu, netto;
};

// What a correction invoice adds to its own documents row (which holds its number, dates,
// the buyer and lines after the correction and its signed difference as suma_brutto).
struct CorrectionRecord {
    int64 documentId = 0;     // the correction
    int64 correctedId = 0;    // the invoice it corrects
    int64 basedOnId = 0;      // whose buyer and lines are its "before": the invoice, or the
                              // previous correction of it
    std::string reason;       // PrzyczynaKorekty
    std::string effect = "1"; // TypKorekty: "1", "2" or "3"
    CorrectionBuyer buyerBefore;
    std::vector<CorrectionLine> linesBefore;
};

// A document named by its id and number.
struct DocumentRef {
    int64 id = 0;
    std::string numer;
};

// Reads and writes the corrections of a data file (tables document_corrections and
// document_correction_lines, made by DataMigration) through one connection; every value
// bound. A file without them has no correction: HasTables() is false, the readers find
// nothing and Save fails saying so. The file keeps what a correction states as "before"
// unchanged: the corrected invoice, and a correction that a later one builds on, can be
// neither changed nor deleted (its triggers refuse with their text).
class CorrectionRegister
{
public:
    explicit CorrectionRegister(dbSQL& db) : fDb(db) {}

    bool HasTables();

    // The record of correction `id` with its lines before; false with an empty error when
    // `id` is no correction, with the engine's text when a query failed.
    bool Find(int64 id, CorrectionRecord* record, std::string* error);
    bool IsCorrection(int64 id);
    // Every correction's id (for the list, which marks them).
    bool CorrectionIds(std::unordered_set<int64>* ids, std::string* error);
    // The corrections of invoice `invoiceId`, in the order they were made.
    bool CorrectionsOf(int64 invoiceId, std::vector<DocumentRef>* corrections, std::string* error);
    // The later corrections that take their "before" from correction `id`.
    bool BuiltOn(int64 id, std::vector<DocumentRef>* corrections, std::string* error);

    // Where a new correction of the document `chosen` starts (an invoice, or a correction,
    // which stands for the invoice it corrects): *correctedId the invoice, *basedOnId its
    // latest correction (the invoice itself when it has none). False when `chosen` is
    // not stored or a query failed (error says which).
    bool Start(int64 chosen, int64* correctedId, int64* basedOnId, std::string* error);

    // Writes the record and its lines before, replacing what was kept for its document.
    // Meant for the save's own transaction; false with the engine's text.
    bool Save(const CorrectionRecord& record, std::string* error);

    // The highest number part of the documents numbered in `series` ("0003/KOR/2027" is
    // number 3 of series "KOR/2027") plus one, written with at least four digits; "0001"
    // for a series not used yet.
    std::string NextNumber(const std::string& series);

private:
    bool Fail(std::string* error);
    // id and number of the corrections matching `where` (two "?", both bound to id).
    bool ReadRefs(const std::string& where, int64 id, std::vector<DocumentRef>* corrections,
                  std::string* error);

    dbSQL& fDb;
};
