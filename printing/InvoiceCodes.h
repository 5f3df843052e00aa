#pragma once
#include <string>
#include <vector>

#include "platform/app/SupportDefs.h"
#include "printing/PrintedInvoice.h"
#include "printing/VerificationCode.h"

class dbSQL;

// The codes both layouts print on an invoice, left to right: KOD I with its label (the
// KSeF number, or "OFFLINE"), and for an invoice issued offline KOD II ("CERTYFIKAT"),
// its link signed with the firm's Offline certificate when the invoice was frozen.
struct InvoiceCodes {
    VerificationCode first;         // KOD I
    std::vector<PrintedCode> codes; // what is drawn, KOD I first

    // False when the invoice carries no code (never sent, nor issued offline).
    static bool Find(dbSQL& db, int64 id, InvoiceCodes* codes);
};
