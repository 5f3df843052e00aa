#pragma once
#include <string>

#include "platform/app/SupportDefs.h"
#include "printing/QrSymbol.h"

class dbSQL;
struct KsefRecord;

// KOD I of an invoice KSeF accepted: the link that verifies it (the environment's
// address, the seller's NIP, the issue date, the SHA-256 of the exact XML sent) as an
// ISO/IEC 18004 QR code, and the KSeF number printed under it.
struct VerificationCode {
    std::string link;
    std::string ksefNumber;
    std::string environment; // where KSeF accepted it: "test", "demo", "prod"
    QrSymbol symbol;

    // The register's record that the page of invoice id shows: production's while KSeF
    // production holds the invoice (accepted, or sent with the answer still out), else
    // its acceptance in the environment invoices go to now. False when there is none (or
    // the file has no register).
    static bool Shown(dbSQL& db, int64 id, KsefRecord* record);
    // The code of the acceptance Shown finds; false when the invoice was never accepted.
    static bool Find(dbSQL& db, int64 id, VerificationCode* code);
    // The code of a record; false unless it is an acceptance.
    static bool Of(const KsefRecord& record, VerificationCode* code);
    // The code of an invoice KSeF accepted in environment, as named; false for an
    // environment the program does not know or a link that cannot be encoded.
    static bool Make(const std::string& environment, const std::string& sellerNip, const std::string& issueDate,
                     const std::string& sha256Base64, const std::string& ksefNumber, VerificationCode* code);
};
