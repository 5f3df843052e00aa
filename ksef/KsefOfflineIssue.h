#pragma once
#include <ctime>
#include <string>

#include "platform/app/SupportDefs.h"
#include "store/OfflineMode.h"
#include "store/OfflineRegister.h"

class dbSQL;
struct KsefCredential;

// Issues a stored invoice offline: its FA(3) is built once and kept (the exact bytes
// that will be sent, whose SHA-256 both codes carry), with KOD I (the invoice's link) and
// KOD II (the link signed with the firm's Offline certificate), the mode, the time and the
// deadline. From then on the data file keeps the invoice as it is (its triggers). The
// environment is the one the settings send to now.
//
//   KsefCredential offline;  // KsefCertificateStore::Open(KsefCertificateType::kOffline, ...)
//   OfflineRecord frozen;
//   if (!KsefOfflineIssue(db).Freeze(id, OfflineMode::kOffline24, "", offline, time(nullptr), &frozen, &why))
//       say(why);
class KsefOfflineIssue {
public:
    explicit KsefOfflineIssue(dbSQL& db) : fDb(db) {}

    // Why invoice id cannot be issued offline now, in Polish; empty when it can: the file
    // has no place for it, it is issued offline already, KSeF has it (or it is on its way),
    // or it is a correction of an invoice still on its way to KSeF.
    std::string Refusal(int64 id);
    // Freezes invoice id; endsOn ("YYYY-MM-DD") is the announced end for a mode that has
    // one. now is the time of issue. False with a Polish reason, nothing kept.
    bool Freeze(int64 id, OfflineMode::Mode mode, const std::string& endsOn, const KsefCredential& offline,
                std::time_t now, OfflineRecord* frozen, std::string* error);
    // Freezes again an invoice opened for its technical correction, as it is stored now:
    // a new file in place of the refused one (which is kept), its mode and deadline as they
    // were. False with a Polish reason, nothing changed.
    bool FreezeCorrection(int64 id, const KsefCredential& offline, std::time_t now, OfflineRecord* frozen,
                          std::string* error);

private:
    // The file, its hash and both links of invoice id as stored now, into record (whose
    // environment is set).
    bool Build(int64 id, const KsefCredential& offline, std::time_t now, OfflineRecord* record,
               std::string* error);

    dbSQL& fDb;
};
