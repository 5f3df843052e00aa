#pragma once
#include <string>

#include "platform/app/SupportDefs.h"
#include "printing/QrSymbol.h"

class dbSQL;

// KOD I of an invoice in (or on its way to) KSeF: the link that verifies it (the
// environment's address, the seller's NIP, the issue date, the SHA-256 of the exact XML
// sent or frozen) as an ISO/IEC 18004 QR code, and what is printed under it: the KSeF
// number, or "OFFLINE" while KSeF has given none.
struct VerificationCode {
    std::string link;
    std::string ksefNumber;  // empty while KSeF has not given one
    std::string environment; // where it goes or went: "test", "demo", "prod"
    QrSymbol symbol;

    // The KSeF number, or "OFFLINE".
    std::string Label() const;

    // The code the page shows for invoice id: the one made when it was issued offline; else
    // production's acceptance, else the one of the environment invoices go to now; else the
    // one of a sending (production's, or the environment's now) still without its number.
    // False when there is none (or the file has no register).
    static bool Find(dbSQL& db, int64 id, VerificationCode* code);
};
