#pragma once
#include <string>
#include <vector>

#include "invoices/DocumentBuyerFields.h"
#include "invoices/DocumentHeaderFields.h"
#include "invoices/DocumentWriter.h"
#include "store/CorrectionRegister.h"

class dbSQL;

// What the correction window opens with, read from the data file: the correction's record
// (the invoice corrected, where its "before" comes from, reason, effect, the buyer and
// lines before), the corrected invoice as the window names it, and the correction's own
// header, buyer and lines after. A new correction starts from the invoice's latest
// correction (or the invoice): its after becomes the "before", and a copy of it the after.
class CorrectionDraft {
public:
    // A new correction of document `chosen` (an invoice, or a correction standing for the
    // invoice it corrects); false with the reason (Polish) in error.
    bool ReadNew(dbSQL& db, int64 chosen, std::string* error);
    // The stored correction `id`; false with the reason in error.
    bool ReadStored(dbSQL& db, int64 id, std::string* error);

    // The lines before, as the line lists hold them.
    std::vector<DocumentLine> LinesBefore() const;

    CorrectionRecord record;
    std::string correctedNumber, correctedIssued;
    std::string correctedKsef; // "numer KSeF …", "poza KSeF", ...
    DocumentHeaderFields::Texts header;
    DocumentBuyerFields::Typed buyerAfter;
    std::vector<DocumentLine> linesAfter;

private:
    bool ReadCorrected(dbSQL& db, std::string* error);
};

// A line as the line lists hold it and as a correction keeps it before.
DocumentLine FromStored(const CorrectionLine& line);
CorrectionLine ToStored(const DocumentLine& line);
// The buyer as the typed fields hold it and as a correction keeps it before.
CorrectionBuyer ToStored(const DocumentBuyerFields::Typed& buyer);
