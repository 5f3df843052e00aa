#pragma once
#include <string>

#include "platform/app/SupportDefs.h"
#include "printing/QrSymbol.h"

class dbSQL;

// KOD I of an invoice KSeF accepted: the link that verifies it (the environment's
// address, the seller's NIP, the issue date, the SHA-256 of the exact XML sent) as an
// ISO/IEC 18004 QR code, and the KSeF number printed under it.
struct VerificationCode {
    std::string link;
    std::string ksefNumber;
    std::string environment; // where KSeF accepted it: "test", "demo", "prod"
    QrSymbol symbol;

    // The acceptance the page shows for invoice id: production's, else the one of the
    // environment invoices go to now. False when neither accepted it (or the file has
    // no register).
    static bool Find(dbSQL& db, int64 id, VerificationCode* code);
};
