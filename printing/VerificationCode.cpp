/*
 * Finds an invoice's accepted KSeF record, builds the verification link from it and encodes the
 * link as a grid of QR modules. Find gives up at the first step that fails.
 */
#include "printing/VerificationCode.h"

#include <qrencode.h>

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
    // The second lookup runs only if production has no acceptance, and it refills the same record.
    // The record's own environment then picks the link's address.
    if (!Accepted(ksef, id, "prod", &record) && !Accepted(ksef, id, settings.environment, &record))
        return false;
    const KsefEnvironment* environment = KsefEnvironment::Find(record.environment);
    if (environment == nullptr)
        return false;
    code->link = environment->VerificationUrl(record.sellerNip, record.issueDate, record.xmlSha256);
    code->ksefNumber = record.ksefNumber;
    return !code->link.empty() && Encode(code->link, &code->modules, &code->width);
}

bool VerificationCode::Encode(const std::string& text, std::vector<bool>* modules, int* width)
{
    // Version 0 lets the library choose the smallest symbol that fits the text. The returned code
    // must be freed here.
    QRcode* qr = QRcode_encodeString8bit(text.c_str(), 0, QR_ECLEVEL_M);
    if (qr == nullptr)
        return false;
    *width = qr->width;
    modules->assign(size_t(qr->width) * size_t(qr->width), false);
    for (size_t i = 0; i < modules->size(); i++)
        (*modules)[i] = (qr->data[i] & 1) != 0; // the lowest bit is the module's colour
    QRcode_free(qr);
    return true;
}
