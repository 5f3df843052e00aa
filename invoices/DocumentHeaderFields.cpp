/*
 * Builds the header controls, works out the due date and carries the header through a save. The
 * due date follows from the issue date and the marked term, whose number of days is read back from
 * its menu label. In a save PrepareRead must come first, because it rewrites day-first dates that
 * CheckDates and Read then take as they stand. ShowSaveOutcome ends the save and decides whether
 * the number stays marked.
 */
#include "invoices/DocumentHeaderFields.h"

#include <algorithm>

#include "invoices/CDocumentView.h"
#include "invoices/DateTextControl.h"
#include "invoices/DocumentCommands.h"
#include "invoices/DocumentWriter.h"
#include "invoices/EditorControls.h"
#include "invoices/InvoiceNumber.h"
#include "platform/interface/BAlert.h"
#include "platform/interface/BMenu.h"
#include "platform/interface/BMenuItem.h"
#include "platform/interface/BPopUpMenu.h"
#include "platform/interface/FieldRefusal.h"
#include "store/AmountRules.h"
#include "store/DateRules.h"

namespace {

const char* const kTakenNumberText = "Juz istnieje faktura o takim numerze!";

const char* const kSeriesName = "Seria";

// Payment forms by their stored index; the menu lists index 1 first.
const char* const kZaplata[] = {"Przelew", "Gotówka"};

const char* const kDigits = "0123456789";
const char* const kDateChars = "0123456789-."; // "." for the day-first form

enum FieldIndex { kNumberField, kSeriesField, kPlaceField, kIssuedField, kSoldField, kDueField };

// Indexed by FieldIndex, so the rows must keep the order of that enum.
const FieldPlan kFields[] = {
    {"numer", BRect(10, 20, 120, 40), "Numer faktury: ", "Numer faktury:  ", kMsgNumberChanged,
     kDigits, 4},
    {"seria", BRect(123, 20, 190, 40), "/", "/ ", kMsgNumberChanged, "", 10},
    {"miejsce", BRect(210, 20, 380, 40), "Miejscowość: ", "Miejscowosc:  ", 0, "", 50},
    {"DataW", BRect(390, 20, 580, 40), "Data wystawienia: ", "Data wystawienia:   ",
     kMsgTermChanged, kDateChars, 10, kDateKind},
    {"DataS", BRect(390, 50, 580, 70), "Data sprzedaży: ", "Data wystawienia:   ", 0,
     kDateChars, 10, kDateKind},
    {"dataT", BRect(480, 80, 580, 100), "DataT: ", nullptr, 0, kDateChars, 10, kDateKind},
};

DateTextControl* AddDateField(BView* parent, FieldIndex index, const std::string& text)
{
    // The cast relies on AddPlannedField making a DateTextControl for a row of kDateKind, so index
    // must name such a row.
    return static_cast<DateTextControl*>(AddPlannedField(parent, kFields[index], text));
}

std::string NotADateText(const BTextControl* field)
{
    return "Pole „" + FieldName(field) + "” musi zawierać istniejącą datę w postaci RRRR-MM-DD.";
}

} // namespace

DocumentHeaderFields::DocumentHeaderFields(BView* parent, CDocumentView& view, const Texts& texts)
    : fView(view)
{
    fNumber = AddPlannedField(parent, kFields[kNumberField], texts.number);
    fSeries = AddPlannedField(parent, kFields[kSeriesField], texts.series);
    fPlace = AddPlannedField(parent, kFields[kPlaceField], texts.place);
    fIssued = AddDateField(parent, kIssuedField, texts.issued);
    fSold = AddDateField(parent, kSoldField, texts.sold);
    CreateMenus(parent, texts);
    // Shown for the user: Read passes on the term and not this text.
    fDue = AddPlannedField(parent, kFields[kDueField], texts.due);
}

void DocumentHeaderFields::CreateMenus(BView* parent, const Texts& texts)
{
    // Adding index 1 before index 0 puts "Gotówka" at position 0 and "Przelew" at position 1. The
    // default paymentPosition "1" therefore marks "Przelew". A position with no item marks
    // nothing.
    fPaymentMenu = new BPopUpMenu("");
    for (int index : {1, 0})
        fPaymentMenu->AddItem(new BMenuItem(kZaplata[index], new BMessage(kMsgPaymentFormChosen)));
    if (BMenuItem* marked = fPaymentMenu->ItemAt(ReadWholeNumber(texts.paymentPosition)))
        marked->SetMarked(true);
    AddMenuField(parent, "fzaplata", BRect(297, 80, 447, 100), "Forma płatności: ",
                 be_plain_font->StringWidth("Forma platnosci: ") + 3, fPaymentMenu);

    fTermMenu = new BPopUpMenu("termin");
    // The items have to be there before one can be marked.
    LoadDniFromDatabase();
    // termPosition counts from 1 and the menu from 0: "2" marks the item at index 1, the second
    // term. "0" gives -1, which has no item, and no term is marked.
    if (BMenuItem* marked = fTermMenu->ItemAt(ReadWholeNumber(texts.termPosition) - 1))
        marked->SetMarked(true);
    AddMenuField(parent, "termin", BRect(433, 80, 533, 100), "", 0, fTermMenu);
}

void DocumentHeaderFields::LoadDniFromDatabase()
{
    FillMenu(*fView.fDbSQL, fTermMenu, "SELECT  ile FROM dni ORDER BY id", 0, " dni",
             kMsgTermChanged);
}

void DocumentHeaderFields::ObliczTermin()
{
    BMenuItem* term = fTermMenu->FindMarked();
    if (term == nullptr)
        return;
    // A day that does not exist has no due date (rather than a made-up one).
    const std::string issued = NormalizeTypedDate(fIssued->Text());
    // The test is on a normalized copy, so a day-first date still being typed counts when a term
    // is chosen, and the field itself is left alone.
    if (!IsCalendarDate(issued)) {
        fDue->SetText("");
        return;
    }
    // The label is the number from `dni` followed by " dni": "14 dni" gives 14 days.
    const int32 days = ReadWholeNumber(term->Label());
    fDue->SetText(fView.GetDateSet(issued.c_str(), days).c_str());
}

const char* DocumentHeaderFields::Number() const
{
    return fNumber->Text();
}

const char* DocumentHeaderFields::Series() const
{
    return fSeries->Text();
}

void DocumentHeaderFields::PrepareRead()
{
    // As committing them would: dates typed the Polish way in their stored form.
    fIssued->Normalize();
    fSold->Normalize();
    // The number's mark is left out on purpose of the rule in ShowSaveOutcome: it goes once the
    // number was found free, not at the start of a save. The casts give the list a single element
    // type.
    for (BTextControl* field : {fSeries, static_cast<BTextControl*>(fIssued),
                                static_cast<BTextControl*>(fSold)})
        MarkField(field, false);
}

bool DocumentHeaderFields::CheckNumber()
{
    if (IsEmpty(fNumber))
        return Refuse(fNumber, EmptyFieldText(FieldName(fNumber)));
    // The label of this field is just "/", which would name nothing in a message, so the series
    // has a name of its own.
    if (IsEmpty(fSeries))
        return Refuse(fSeries, EmptyFieldText(kSeriesName));
    return true;
}

bool DocumentHeaderFields::CheckDates()
{
    for (DateTextControl* date : {fIssued, fSold}) {
        // The issue date is tested first, so with both dates wrong that one gets the message and
        // the focus.
        if (!IsCalendarDate(date->Text()))
            return Refuse(date, NotADateText(date));
    }
    return true;
}

void DocumentHeaderFields::Read(DocumentHeader* header) const
{
    header->numer = JoinInvoiceNumber(fNumber->Text(), fSeries->Text());
    header->issued = fIssued->Text();
    header->sold = fSold->Text();
    header->place = fPlace->Text();
    // This is the position in the menu, not the index in kZaplata: 0 for "Gotówka", 1 for
    // "Przelew". No mark counts as 0.
    header->payment = std::max<int32>(fPaymentMenu->FindMarkedIndex(), 0);
    // Back to counting from 1, as termPosition does: the second item has index 1 and is saved as
    // 2. With no term marked, -1 + 1 gives 0.
    header->term = std::max<int32>(fTermMenu->FindMarkedIndex(), -1) + 1;
}

bool DocumentHeaderFields::Cash() const
{
    // Position 0 is "Gotówka" because CreateMenus adds it first; changing the order there changes
    // the meaning here.
    return fPaymentMenu->FindMarkedIndex() == 0;
}

const char* DocumentHeaderFields::Issued() const
{
    return fIssued->Text();
}

bool DocumentHeaderFields::ShowSaveOutcome(const DocumentWriter& writer, int outcome, bool isNew)
{
    // Black only when the check found the number free: a save that failed before it (a
    // locked file) leaves a taken number marked.
    if (isNew && outcome != DocumentWriter::kNumberTaken && writer.NumberWasFree())
        MarkField(fNumber, false);
    switch (outcome) {
    case DocumentWriter::kNumberTaken:
        RefuseField(fNumber, kTakenNumberText);
        return false;
    case DocumentWriter::kFailed:
        (new BAlert("Kolvex", writer.Error().c_str(), "OK", nullptr, nullptr, 0, B_STOP_ALERT))->Go();
        return false;
    // Whatever is not one of the two cases above counts as stored, so a new kind of failure needs
    // a case of its own.
    default:
        return true;
    }
}
