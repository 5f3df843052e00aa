#pragma once
#include <string>

#include "platform/app/SupportDefs.h"
#include "printing/QrSymbol.h"

class dbSQL;
struct KsefRecord;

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

    // The register's record that the page of invoice id shows: production's while KSeF
    // production holds the invoice (accepted, or sent with the answer still out), else
    // the one of the environment invoices go to now (likewise). False when there is none
    // (or the file has no register).
    static bool Shown(dbSQL& db, int64 id, KsefRecord* record);
    // The code the page shows for invoice id: the one made when it was issued offline,
    // else the one of the record Shown finds; false when there is none.
    static bool Find(dbSQL& db, int64 id, VerificationCode* code);
    // The code of a record accepted (its number under it) or sent (none yet); false for
    // any other.
    static bool Of(const KsefRecord& record, VerificationCode* code);
    // The code of an invoice KSeF accepted in environment, as named; false for an
    // environment the program does not know or a link that cannot be encoded.
    static bool Make(const std::string& environment, const std::string& sellerNip, const std::string& issueDate,
                     const std::string& sha256Base64, const std::string& ksefNumber, VerificationCode* code);
};
