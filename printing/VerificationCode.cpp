#include "printing/VerificationCode.h"

#include "ksef/api/KsefEnvironment.h"
#include "store/KsefRegister.h"

namespace {

bool Accepted(KsefRegister& ksef, int64 id, const std::string& environment, KsefRecord* record)
{
    std::string error;
    return ksef.Find(id, environment, record, &error) && record->status == "accepted";
}

} // namespace

bool VerificationCode::Find(dbSQL& db, int64 id, VerificationCode* code)
{
    KsefRegister ksef(db);
    KsefSettings settings;
    KsefRecord record;
    std::string error;
    if (!ksef.HasRegister() || !ksef.ReadSettings(&settings, &error))
        return false;
    if (!Accepted(ksef, id, "prod", &record) && !Accepted(ksef, id, settings.environment, &record))
        return false;
    const KsefEnvironment* environment = KsefEnvironment::Find(record.environment);
    if (environment == nullptr)
        return false;
    code->link = environment->VerificationUrl(record.sellerNip, record.issueDate, record.xmlSha256);
    code->ksefNumber = record.ksefNumber;
    code->environment = record.environment;
    return !code->link.empty() && QrSymbol::Encode(code->link, &code->symbol);
}
