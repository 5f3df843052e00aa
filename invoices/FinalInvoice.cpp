/*
 * Looks up an invoice's KSeF production record and turns the status "accepted" or "sent" into the
 * Polish line shown to the user.
 */
#include "invoices/FinalInvoice.h"

#include "store/KsefRegister.h"

bool FinalInvoice::Check(dbSQL& db, int64 id, std::string* text)
{
    KsefRegister ksef(db);
    KsefRecord record;
    std::string error;
    if (!ksef.HasRegister() || !ksef.Find(id, "prod", &record, &error))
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
    // Other statuses, such as "rejected", do not make the invoice final.
    return false;
}
