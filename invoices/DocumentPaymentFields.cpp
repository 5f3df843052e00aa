/*
 * Shows an invoice's payment as a tick and a day and gives it back as a PaymentMark. Load sets the
 * stored mark or the default that follows from the form of payment, and FormChanged renews that
 * default until Ticked sets fTouched. Show sets both controls together, so the day can be edited
 * only while the tick is on. Mark copies the day as it stands, so Check has to succeed first.
 */
#include "invoices/DocumentPaymentFields.h"

#include "invoices/DateTextControl.h"
#include "invoices/DocumentCommands.h"
#include "platform/app/BMessage.h"
#include "platform/interface/BCheckBox.h"
#include "platform/interface/BFont.h"
#include "platform/interface/BView.h"
#include "platform/interface/FieldRefusal.h"
#include "platform/interface/InitTextControl.h"
#include "store/DateRules.h"

DocumentPaymentFields::DocumentPaymentFields(BView* parent, BRect tick, BRect day)
{
    fTick = new BCheckBox(tick, "zaplacona", "Zapłacona", new BMessage(kMsgPaymentTicked));
    parent->AddChild(fTick);
    fDay = new DateTextControl(day, "datazaplaty", "dnia: ", "", new BMessage(kMsgPaymentDay));
    fDay->SetDivider(be_plain_font->StringWidth("dnia:  "));
    InitTextControl(fDay, "0123456789-.", 10);
    parent->AddChild(fDay);
    Show(false, "");
}

void DocumentPaymentFields::Load(dbSQL& db, int64 id, bool cash, const std::string& issued)
{
    // An id of 0 or less is not looked up, as a new invoice has no stored mark.
    const PaymentMark mark = id > 0 ? InvoicePayments(db).Read(id) : PaymentMark();
    if (mark.state == PaymentMark::kDefault)
        Show(cash, cash ? issued : "");
    else
        Show(mark.state == PaymentMark::kPaid, mark.paidOn);
}

void DocumentPaymentFields::FormChanged(bool cash, const std::string& issued)
{
    if (!fTouched)
        Show(cash, cash ? issued : "");
}

void DocumentPaymentFields::Ticked()
{
    fTouched = true;
    const bool paid = fTick->Value() == B_CONTROL_ON;
    // Ticking keeps a day already in the field and otherwise takes GetDate(). Unticking clears the
    // field, so the next tick starts from GetDate() again.
    Show(paid, paid && *fDay->Text() == '\0' ? GetDate() : std::string(paid ? fDay->Text() : ""));
    if (paid)
        fDay->MakeFocus(true);
}

bool DocumentPaymentFields::Check()
{
    if (fTick->Value() != B_CONTROL_ON)
        return true;
    // Normalizing comes before the test, so that the text judged here is the one Mark will copy.
    fDay->Normalize();
    if (IsCalendarDate(fDay->Text())) {
        MarkField(fDay, false);
        return true;
    }
    RefuseField(fDay, "Pole „Data zapłaty” musi zawierać istniejącą datę w postaci RRRR-MM-DD.");
    return false;
}

PaymentMark DocumentPaymentFields::Mark() const
{
    PaymentMark mark;
    mark.state = fTick->Value() == B_CONTROL_ON ? PaymentMark::kPaid : PaymentMark::kUnpaid;
    if (mark.state == PaymentMark::kPaid)
        mark.paidOn = fDay->Text();
    return mark;
}

void DocumentPaymentFields::Show(bool paid, const std::string& day)
{
    fTick->SetValue(paid ? B_CONTROL_ON : B_CONTROL_OFF);
    fDay->SetText(day.c_str());
    fDay->SetEnabled(paid);
}
