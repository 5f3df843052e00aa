#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/app/SupportDefs.h"

class dbSQL;

// What KSeF knows of one invoice in one environment ("test", "demo", "prod").
// status: "unsent" (do wysłania), "sent" (wysłana: handed to KSeF, or being handed —
// invoiceRef empty means the program does not know whether KSeF got it), "accepted"
// (przyjęta), "rejected" (odrzucona). Every field is text as stored; times are UTC
// "YYYY-MM-DDThh:mm:ssZ".
struct KsefRecord {
    int64 documentId = 0;
    std::string environment, status;
    std::string invoiceNumber, sellerNip, issueDate; // as sent: numer, Podmiot1 NIP, P_1
    std::string sessionRef, invoiceRef, ksefNumber, acceptedAt;
    std::string xml;       // the exact bytes sent
    std::string xmlSha256; // SHA-256 of xml, Base64
    std::string upo;       // KSeF's UPO XML, once fetched
    std::string errorCode, errorText;
    std::string sentAt, updatedAt;
};

// The KSeF settings of a data file: environment ("test" on a new file), the context
// NIP (empty: the seller's NIP from config), the legal basis of the VAT exemption that
// invoices with "zw" lines carry (empty: none given; a file of version 1 has none) and
// how the program logs into KSeF: "cert" (a KSeF certificate) or "token" (a KSeF token).
// Where an environment is, the program alone says (KsefEnvironment): the file's old
// api_address column is neither read nor written.
struct KsefSettings {
    std::string environment = "test";
    std::string contextNip;
    std::string zwBasis;
    std::string login = "cert";
};

// Reads and writes the KSeF register (tables ksef_invoices and ksef_settings, made by
// DataMigration) through one connection. Every value is bound. A file that was not
// migrated has no register: HasRegister() is false and every call fails saying so.
// An invoice sent or accepted in production is final: the file's triggers refuse to
// change it, its lines or its record (Save() then fails with their text).
class KsefRegister {
public:
    explicit KsefRegister(dbSQL& db) : fDb(db) {}

    bool HasRegister();

    // The record of documentId in environment; false with an empty error when there is
    // none, with the reason when the query failed.
    bool Find(int64 documentId, const std::string& environment, KsefRecord* record, std::string* error);
    // Records of environment for the given invoices (all when ids is empty), in invoice
    // order, without the xml and upo texts (see Find for those).
    bool List(const std::string& environment, const std::vector<int64>& ids,
              std::vector<KsefRecord>* records, std::string* error);
    // Status code per invoice id in environment, for a list column; invoices without a
    // record are absent (they are "unsent").
    bool Statuses(const std::string& environment, std::map<int64, std::string>* statuses,
                  std::string* error);
    // Writes record (keyed on documentId and environment), replacing what was there;
    // updatedAt is set to now.
    bool Save(KsefRecord* record, std::string* error);

    bool ReadSettings(KsefSettings* settings, std::string* error);
    bool WriteSettings(const KsefSettings& settings, std::string* error);

    // True when another record than (documentId, environment) holds ksefNumber.
    bool NumberTaken(const std::string& ksefNumber, int64 documentId, const std::string& environment,
                     bool* taken, std::string* error);

    // The sessions a run opens with KSeF ("online" sessions, "auth" logins), kept until
    // they are closed, so that one a killed run left open is closed by the next.
    bool SessionOpened(const std::string& environment, const std::string& kind, const std::string& reference,
                       const std::string& contextNip, std::string* error);
    bool SessionClosed(const std::string& environment, const std::string& kind, const std::string& reference,
                       std::string* error);
    // The references of environment's sessions of kind still open, for contextNip.
    bool SessionsLeftOpen(const std::string& environment, const std::string& kind, const std::string& contextNip,
                          std::vector<std::string>* references, std::string* error);

    // The Polish name of a status code: "do wysłania", "wysłana", "przyjęta", "odrzucona".
    static std::string StatusLabel(const std::string& status);
    // Now as stored in the register.
    static std::string Now();

private:
    bool Fail(std::string* error);

    dbSQL& fDb;
};
