#include "printing/VerificationCode.h"

#include "ksef/api/KsefEnvironment.h"
#include "store/KsefRegister.h"
#include "store/OfflineRegister.h"

namespace {

bool OnItsWay(const KsefRecord& record) { return record.status == "accepted" || record.status == "sent"; }

// KOD I of an invoice issued offline: the link made when it was frozen, and its number once
// KSeF accepted it.
bool FromOffline(dbSQL& db, int64 id, VerificationCode* code)
{
    OfflineRegister offline(db);
    OfflineRecord row;
    std::string error;
    if (!offline.HasTables() || !offline.Find(id, &row, &error) || row.invoiceLink.empty())
        return false;
    KsefRecord record;
    const bool accepted = KsefRegister(db).Find(id, row.environment, &record, &error) && record.status == "accepted";
    code->link = row.invoiceLink;
    code->ksefNumber = accepted ? record.ksefNumber : std::string();
    code->environment = row.environment;
    return QrSymbol::Encode(code->link, &code->symbol);
}

} // namespace

std::string VerificationCode::Label() const { return ksefNumber.empty() ? "OFFLINE" : ksefNumber; }

bool VerificationCode::Shown(dbSQL& db, int64 id, KsefRecord* record)
{
    KsefRegister ksef(db);
    KsefSettings settings;
    std::string error;
    if (!ksef.HasRegister() || !ksef.ReadSettings(&settings, &error))
        return false;
    if (ksef.Find(id, "prod", record, &error) && OnItsWay(*record))
        return true;
    return ksef.Find(id, settings.environment, record, &error) && OnItsWay(*record);
}

bool VerificationCode::Find(dbSQL& db, int64 id, VerificationCode* code)
{
    // An offline invoice's code is the one on its paper since it was issued.
    if (FromOffline(db, id, code))
        return true;
    KsefRecord record;
    return Shown(db, id, &record) && Of(record, code);
}

bool VerificationCode::Of(const KsefRecord& record, VerificationCode* code)
{
    return OnItsWay(record) && Make(record.environment, record.sellerNip, record.issueDate, record.xmlSha256,
                                    record.status == "accepted" ? record.ksefNumber : std::string(), code);
}

bool VerificationCode::Make(const std::string& environment, const std::string& sellerNip, const std::string& issueDate,
                            const std::string& sha256Base64, const std::string& ksefNumber, VerificationCode* code)
{
    const KsefEnvironment* known = KsefEnvironment::Find(environment);
    if (known == nullptr)
        return false;
    code->link = known->VerificationUrl(sellerNip, issueDate, sha256Base64);
    code->ksefNumber = ksefNumber;
    code->environment = environment;
    return !code->link.empty() && QrSymbol::Encode(code->link, &code->symbol);
}
