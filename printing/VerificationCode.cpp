#include "printing/VerificationCode.h"

#include "ksef/api/KsefEnvironment.h"
#include "store/KsefRegister.h"
#include "store/OfflineRegister.h"

namespace {

bool InStatus(KsefRegister& ksef, int64 id, const std::string& environment, const char* status,
              KsefRecord* record)
{
    std::string error;
    return ksef.Find(id, environment, record, &error) && record->status == status;
}

// KOD I of what the register says was accepted, or sent, in the record's environment.
bool FromRecord(const KsefRecord& record, VerificationCode* code)
{
    const KsefEnvironment* environment = KsefEnvironment::Find(record.environment);
    if (environment == nullptr)
        return false;
    code->link = environment->VerificationUrl(record.sellerNip, record.issueDate, record.xmlSha256);
    code->ksefNumber = record.status == "accepted" ? record.ksefNumber : std::string();
    code->environment = record.environment;
    return !code->link.empty();
}

// KOD I of an invoice issued offline: the link made when it was frozen, and its number once
// KSeF accepted it.
bool FromOffline(dbSQL& db, KsefRegister& ksef, int64 id, VerificationCode* code)
{
    OfflineRegister offline(db);
    OfflineRecord row;
    std::string error;
    if (!offline.HasTables() || !offline.Find(id, &row, &error))
        return false;
    KsefRecord record;
    code->link = row.invoiceLink;
    code->ksefNumber = InStatus(ksef, id, row.environment, "accepted", &record) ? record.ksefNumber : std::string();
    code->environment = row.environment;
    return !code->link.empty();
}

} // namespace

std::string VerificationCode::Label() const
{
    return ksefNumber.empty() ? "OFFLINE" : ksefNumber;
}

bool VerificationCode::Find(dbSQL& db, int64 id, VerificationCode* code)
{
    KsefRegister ksef(db);
    KsefSettings settings;
    KsefRecord record;
    std::string error;
    if (!ksef.HasRegister() || !ksef.ReadSettings(&settings, &error))
        return false;
    // An offline invoice's code is the one on its paper since it was issued.
    bool found = FromOffline(db, ksef, id, code);
    for (const char* status : {"accepted", "sent"})
        for (const std::string& environment : {std::string("prod"), settings.environment})
            if (!found && InStatus(ksef, id, environment, status, &record))
                found = FromRecord(record, code);
    return found && QrSymbol::Encode(code->link, &code->symbol);
}
