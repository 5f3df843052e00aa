#include "printing/InvoiceCodes.h"

#include "store/OfflineRegister.h"

bool InvoiceCodes::Find(dbSQL& db, int64 id, InvoiceCodes* codes)
{
    if (!VerificationCode::Find(db, id, &codes->first))
        return false;
    codes->codes.clear();
    codes->codes.push_back({codes->first.symbol, codes->first.Label()});
    OfflineRegister offline(db);
    OfflineRecord row;
    std::string error;
    PrintedCode certificate;
    if (offline.HasTables() && offline.Find(id, &row, &error) && QrSymbol::Encode(row.certificateLink, &certificate.symbol)) {
        certificate.label = "CERTYFIKAT";
        codes->codes.push_back(std::move(certificate));
    }
    return true;
}
