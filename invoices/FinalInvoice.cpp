/*
 * Decides whether an invoice may still be changed, by asking the offline register first and the
 * KSeF register second, and words the reason for the user. `text` is written only when the answer
 * is true.
 */
#include "invoices/FinalInvoice.h"

#include "store/KsefRegister.h"
#include "store/OfflineRegister.h"

bool FinalInvoice::Check(dbSQL& db, int64 id, std::string* text)
{
    KsefRegister ksef(db);
    KsefRecord record;
    std::string error;
    if (!ksef.HasRegister())
        return false;
    // Frozen offline: its codes are printed and carry the hash of its stored file.
    OfflineRegister offline(db);
    OfflineRecord issued;
    // Comes before the KSeF lookup, so a frozen offline invoice gets this text whatever its KSeF
    // status is.
    if (offline.HasTables() && offline.Find(id, &issued, &error) && issued.state == "frozen") {
        *text = "Faktura wystawiona offline (" + issued.mode + ", wysłać do KSeF do " + issued.deadline +
                ") — jej kody są na wydruku: zmiana tylko fakturą korygującą.";
        return true;
    }
    // Only the "prod" record counts: an invoice accepted in another environment stays editable.
    if (!ksef.Find(id, "prod", &record, &error))
        return false;
    if (record.status == "accepted") {
        *text = "Faktura przyjęta w KSeF (numer " + record.ksefNumber + ") — zmiana tylko fakturą korygującą.";
        return true;
    }
    if (record.status == "sent") {
        *text = "Faktura wysłana do KSeF (produkcja), odpowiedź jeszcze nie nadeszła — nie można jej zmienić "
                "ani usunąć.";
        return true;
    }
    return false;
}
