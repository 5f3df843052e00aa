#pragma once
#include <string>

#include "platform/app/SupportDefs.h"
#include "platform/interface/BRect.h"
#include "store/InvoicePayments.h"

class BCheckBox;
class BView;
class DateTextControl;
class dbSQL;

// The payment of an invoice editor: "Zapłacona" and the day it was paid. It shows the
// invoice's payment as the list says it (what the user marked, else cash paid on the day of
// issue). Only a change the user makes is saved: an invoice left alone keeps following its
// form of payment. Its controls send 'zpck' (the tick) and 'zpdc' (the day committed).
class DocumentPaymentFields {
public:
    DocumentPaymentFields(BView* parent, BRect tick, BRect day);

    // Shows the payment of stored invoice id (0 for a new one): its mark, else by `cash`
    // paid on `issued`.
    void Load(dbSQL& db, int64 id, bool cash, const std::string& issued);
    // Another form of payment was chosen: a tick the user left alone follows it.
    void FormChanged(bool cash, const std::string& issued);
    // The tick was toggled: ticked shows a day (today unless one was there).
    void Ticked();

    // True once the user changed the tick or the day.
    bool Touched() const { return fTouched; }
    void SetTouched(bool touched) { fTouched = touched; }
    // False when ticked with a day that does not exist (said, marked, focused).
    bool Check();
    // What is to be stored: paid on the day, or unpaid.
    PaymentMark Mark() const;

    BCheckBox* Tick() const { return fTick; }
    DateTextControl* Day() const { return fDay; }

private:
    void Show(bool paid, const std::string& day);

    BCheckBox* fTick = nullptr;
    DateTextControl* fDay = nullptr;
    bool fTouched = false;
};
