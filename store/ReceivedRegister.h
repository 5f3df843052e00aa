#pragma once
#include <string>
#include <vector>

#include "platform/app/SupportDefs.h"

class dbSQL;

// One invoice the firm received through KSeF (it is the buyer), as the register keeps it.
// Every field is text as stored: amounts "1234.56" in the invoice's currency as its file
// states them, dates "YYYY-MM-DD", KSeF's times as KSeF gave them.
struct ReceivedInvoice {
    int64 id = 0;
    std::string environment; // "test", "demo", "prod"
    std::string ksefNumber;
    std::string buyerNip;    // the NIP it was fetched for
    std::string sellerNip, sellerName, invoiceNumber;
    std::string kind;        // RodzajFaktury: VAT, KOR, ZAL, ROZ, UPR, KOR_ZAL, KOR_ROZ
    std::string issueDate;
    std::string acceptedAt;  // when KSeF gave it its number: the date it was received
    std::string storedAt;    // when KSeF stored it for good (the fetch windows' date)
    std::string net, vat, gross;
    std::string currency = "PLN";
    std::string xml;         // the file's exact bytes
    std::string xmlSha256;   // SHA-256 of xml, Base64
    std::string problem;     // empty: a sound FA(3); else why it is not one (kept all the same)
    std::string fetchedAt;
};

// Where the next fetch of one environment and NIP starts, and when the last hour's
// exports were asked for (KSeF allows a few an hour, whichever program asks).
struct ReceivedFetchState {
    std::string continuation; // KSeF's date as it gave it; empty: nothing fetched yet
    std::vector<long long> exports; // milliseconds since 1970
};

// The received invoices of a data file (tables ksef_received and ksef_fetch_state, made by
// DataMigration) through one connection. Every value is bound. A file without them has no
// register: HasRegister() is false and every call fails saying so. An invoice received in
// production is final: the file's triggers refuse to change its file or delete it.
class ReceivedRegister {
public:
    explicit ReceivedRegister(dbSQL& db) : fDb(db) {}

    bool HasRegister();

    // Stores the invoices not there yet (by environment and KSeF number; added[i] says
    // which were new), in one transaction. False with the engine's text, nothing stored.
    bool Store(const std::vector<ReceivedInvoice>& invoices, std::vector<bool>* added, std::string* error);
    // The state of environment and nip (empty when never fetched); false with the reason.
    bool ReadState(const std::string& environment, const std::string& nip, ReceivedFetchState* state,
                   std::string* error);
    bool WriteState(const std::string& environment, const std::string& nip, const ReceivedFetchState& state,
                    std::string* error);

    // The invoice with register id, its file included; false with an empty error when
    // there is none, with the reason when the query failed.
    bool Find(int64 id, ReceivedInvoice* invoice, std::string* error);
    // How many invoices of environment the register holds (-1 when it cannot tell).
    int64 Count(const std::string& environment);

    // After a restore into dataFile (at the program's version): the received invoices and
    // fetch states of keptFile (the data as it was before) that the restored copy lacks are
    // put back, so what came from KSeF since the copy was made is not lost with it. A kept
    // file without them changes nothing. False with the reason.
    static bool CarryOver(const std::string& dataFile, const std::string& keptFile, std::string* error);

    // The columns the list of received invoices reads, newest first, for environment
    // (bound as the one "?"), without the files.
    static const char* ListQuery();

private:
    bool Fail(std::string* error);

    dbSQL& fDb;
};
