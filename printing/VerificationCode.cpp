/*
 * Picks the register record an invoice's page shows and turns an accepted one into a link, its QR
 * symbol and the KSeF number. Find chains Shown, Of and Make, and a false from one of them ends
 * it.
 */
#include "printing/VerificationCode.h"

#include "ksef/api/KsefEnvironment.h"
#include "store/KsefRegister.h"

bool VerificationCode::Shown(dbSQL& db, int64 id, KsefRecord* record)
{
    KsefRegister ksef(db);
    KsefSettings settings;
    std::string error;
    if (!ksef.HasRegister() || !ksef.ReadSettings(&settings, &error))
        return false;
    // Production comes first whatever the current environment is. The second lookup reuses record,
    // so its content counts only when true is returned.
    if (ksef.Find(id, "prod", record, &error) && (record->status == "accepted" || record->status == "sent"))
        return true;
    return ksef.Find(id, settings.environment, record, &error) && record->status == "accepted";
}

bool VerificationCode::Find(dbSQL& db, int64 id, VerificationCode* code)
{
    KsefRecord record;
    return Shown(db, id, &record) && Of(record, code);
}

bool VerificationCode::Of(const KsefRecord& record, VerificationCode* code)
{
    // A production record that Shown finds as "sent" ends here without a code.
    return record.status == "accepted" &&
           Make(record.environment, record.sellerNip, record.issueDate, record.xmlSha256, record.ksefNumber, code);
}

bool VerificationCode::Make(const std::string& environment, const std::string& sellerNip, const std::string& issueDate,
                            const std::string& sha256Base64, const std::string& ksefNumber, VerificationCode* code)
{
    const KsefEnvironment* known = KsefEnvironment::Find(environment);
    if (known == nullptr)
        return false;
    // The fields are filled before the last checks, so a false result can leave code partly set.
    code->link = known->VerificationUrl(sellerNip, issueDate, sha256Base64);
    code->ksefNumber = ksefNumber;
    code->environment = environment;
    return !code->link.empty() && QrSymbol::Encode(code->link, &code->symbol);
}
