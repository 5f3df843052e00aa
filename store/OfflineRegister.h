#pragma once
#include <set>
#include <string>
#include <vector>

#include "platform/app/SupportDefs.h"
#include "store/dbValue.h"

class dbSQL;

// An invoice issued offline, as the data file keeps it (ksef_offline). state: "frozen"
// (its FA(3) is final: the page's codes carry its hash) or "correcting" (KSeF refused it
// for a technical reason and it is open for its technical correction). Dates "YYYY-MM-DD";
// frozenAt a register time (KsefRegister::Now).
struct OfflineRecord {
    int64 documentId = 0;
    std::string environment;      // where it goes: "test", "demo", "prod"
    std::string mode;             // OfflineMode::Name
    std::string state = "frozen";
    std::string issueDate;        // P_1
    std::string endsOn;           // the end of KSeF's unavailability or failure, when the mode has one
    std::string deadline;
    std::string frozenAt;
    std::string xml;              // the exact bytes sent
    std::string xmlSha256;        // SHA-256 of xml, Base64
    std::string certificateSerial; // the Offline certificate that signed KOD II
    std::string invoiceLink;      // KOD I
    std::string certificateLink;  // KOD II
    std::string correctsSha256;   // the refused file this one technically corrects, or empty
};

// A file of an offline invoice that a technical correction replaced, with why KSeF
// refused it (ksef_offline_files).
struct OfflineFile {
    int64 documentId = 0;
    std::string environment, xml, xmlSha256, frozenAt, refusedCode, refusedText, replacedAt;
};

// Reads and writes the invoices issued offline through one connection; every value is
// bound. The file's triggers keep a frozen invoice, its lines and its row as they are
// (the writes here then fail with their text). A file from before offline invoicing has
// none of the tables: HasTables() is false and every call fails saying so.
class OfflineRegister {
public:
    explicit OfflineRegister(dbSQL& db) : fDb(db) {}

    bool HasTables();

    // The row of invoice id; false with an empty error when it was not issued offline.
    bool Find(int64 id, OfflineRecord* record, std::string* error);
    // Every row of environment (all when empty), oldest issue first, without the xml.
    bool List(const std::string& environment, std::vector<OfflineRecord>* records, std::string* error);
    // The frozen invoices of environment KSeF has not accepted there yet, oldest issue
    // first, without the xml.
    bool Waiting(const std::string& environment, std::vector<OfflineRecord>* records, std::string* error);

    // The invoices issued offline for environment, in any state, that have no KSeF number
    // there yet: what a report marks as offline ("OFF" in JPK).
    bool Unnumbered(const std::string& environment, std::set<int64>* ids, std::string* error);

    // Keeps a newly frozen invoice (state "frozen").
    bool Freeze(const OfflineRecord& record, std::string* error);
    // Opens a frozen invoice for its technical correction; the file refuses it unless KSeF
    // refused the very file it holds.
    bool StartCorrection(int64 id, std::string* error);
    // Freezes the technical correction of invoice `record.documentId` in place of the file
    // KSeF refused, which is kept with KSeF's reason (refusedCode, refusedText); the new row
    // names the first refused file as the one it corrects. One transaction.
    bool FreezeCorrection(OfflineRecord record, const std::string& refusedCode, const std::string& refusedText,
                          std::string* error);
    // The files a technical correction replaced, oldest first.
    bool Files(int64 id, std::vector<OfflineFile>* files, std::string* error);

    // KSeF took the invoice, sent online, as offline: it came after its issue day.
    bool RecordTakenOffline(int64 id, const std::string& environment, const std::string& issueDate,
                            const std::string& invoicingDate, std::string* error);
    bool TakenOffline(int64 id, const std::string& environment, bool* taken, std::string* error);

private:
    bool Fail(std::string* error);
    bool Select(const std::string& where, const std::vector<dbValue>& values, bool withXml,
                std::vector<OfflineRecord>* records, std::string* error);

    dbSQL& fDb;
};
