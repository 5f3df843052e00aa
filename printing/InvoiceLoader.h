#pragma once
#include <string>

#include "platform/app/SupportDefs.h"

class dbSQL;
struct Fa3Document;
struct KsefRecord;
struct PrintedInvoice;

// Builds the printed invoice of a stored one, with KOD I when KSeF accepted it. An invoice
// whose FA(3) KSeF holds (accepted, or sent to production and awaiting its answer) prints
// as it was sent: the seller, buyer, lines and figures of that exact file, whatever the
// company data or the invoice say today. Any other goes through the decision the FA(3)
// export takes (in its printing mode: the same figures, texts and dates as stored); so
// does a correction's sums before and after it, which its file does not state. Reads
// only; one statement at a time on the caller's connection.
class InvoiceLoader {
public:
    explicit InvoiceLoader(dbSQL& db) : fDb(db) {}

    // False with a short Polish reason when the invoice is not there, a query failed or
    // its figures cannot be computed (a rate FA(3) does not know, a net that is no
    // number, a sum beyond 16 digits) and it was never sent; invoice is then untouched.
    bool Load(int64 id, PrintedInvoice* invoice, std::string* reason);
    // The page of invoice id is a document's rather than the data file's as it stands: a
    // correction (whose page the FA(3) decision makes), or an invoice as it was sent.
    bool PrintsDocument(int64 id);

private:
    bool Decide(int64 id, Fa3Document* document, std::string* reason);
    // The document of the file sent (record.xml); a correction takes its sums before and
    // after from decided, when that states the same differences as the file. False when
    // there is no file or it does not read.
    static bool ReadSent(const KsefRecord& record, const Fa3Document* decided, Fa3Document* document);

    dbSQL& fDb;
};
