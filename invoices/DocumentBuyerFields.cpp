/*
 * Builds the buyer's controls in one of two layouts and moves the buyer between them, the clients
 * table and the header of a save. fTyped, set by the second constructor, tells the other methods
 * which controls exist: without it fNip, fCode and fTown stay null. A choice in the picker goes
 * through ClientChosen to GetNabywca, which overwrites the fields. For a save, PrepareRead comes
 * before CheckBuyer, since it would otherwise wipe the mark of a refusal, and Read comes last.
 */
#include "invoices/DocumentBuyerFields.h"

#include "invoices/DocumentCommands.h"
#include "invoices/DocumentWriter.h"
#include "invoices/EditorControls.h"
#include "platform/interface/BBox.h"
#include "platform/interface/BChooserField.h"
#include "platform/interface/BTextControl.h"
#include "platform/interface/BTextView.h"
#include "platform/interface/FieldRefusal.h"
#include "store/dbSQL.h"

namespace {

const char* const kNoBuyerText =
    "Pole „Nabywca” nie może być puste: wybierz kontrahenta przyciskiem obok.";
const char* const kNoTypedBuyerText =
    "Pole „Nabywca” nie może być puste: wpisz nazwę nabywcy albo wybierz kontrahenta przyciskiem obok.";

// The clients to choose from (the chooser puts them in Polish collation).
const char* const kClientQuery = "SELECT firma FROM clients ORDER BY id";

const FieldPlan kBuyerField = {"nabywca", BRect(10, 50, 340, 70), "Nabywca: ", "Nabywca: ", 0,
                               "", 0};
const FieldPlan kAddressField = {"adres", BRect(10, 80, 285, 100), "adres: ", "Nabywca: ", 0,
                                 "", 0};

// As the client editor takes a tax number: a Polish NIP, an EU VAT number or another
// country's, in capitals.
const char* const kTaxNumber = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-. ";

// The typed fields, in box coordinates.
enum TypedField { kTypedName, kTypedNip, kTypedStreet, kTypedCode, kTypedTown };
// Indexed by TypedField, so the rows must keep the order of that enum.
const FieldPlan kTypedFields[] = {
    {"nabywca", BRect(10, 18, 440, 38), "Nabywca: ", "Nabywca:  ", 0, "", 512},
    {"nip", BRect(475, 18, 700, 38), "NIP: ", "NIP:  ", 0, kTaxNumber, 20},
    {"adres", BRect(10, 44, 300, 64), "Adres: ", "Nabywca:  ", 0, "", 100},
    {"kod", BRect(315, 44, 440, 64), "Kod: ", "Kod:  ", 0, "0123456789-", 10},
    {"miasto", BRect(475, 44, 700, 64), "Miasto: ", "Miasto:  ", 0, "", 50},
};
// Fits the gap in the first row: the name ends at 440, the picker takes 445 to 455, the NIP starts
// at 475.
const BRect kTypedPicker(445, 17, 455, 37);

} // namespace

DocumentBuyerFields::DocumentBuyerFields(BView* parent, dbSQL& db, const std::string& buyer,
                                         const std::string& address)
    : fDb(db)
{
    fBuyer = AddPlannedField(parent, kBuyerField, buyer);
    // Disabled, so the name can't be typed over and stays one that came from the constructor or
    // the catalogue.
    fBuyer->SetEnabled(false);
    CreatePicker(parent, BRect(343, 49, 353, 69));
    fAddress = AddPlannedField(parent, kAddressField, address);
    fAddress->SetEnabled(false);
}

DocumentBuyerFields::DocumentBuyerFields(BView* parent, BRect frame, const char* label, dbSQL& db,
                                         const Typed& buyer)
    : fDb(db),
      fTyped(true),
      fContact(buyer.contact)
{
    // The typed fields become children of this box, so their frames count from its corner and not
    // from the parent's.
    BBox* box = new BBox(frame, "buyerbox", B_FOLLOW_LEFT | B_FOLLOW_TOP,
                         B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE_JUMP, B_FANCY_BORDER);
    box->SetLabel(label);
    parent->AddChild(box);
    fBuyer = AddPlannedField(box, kTypedFields[kTypedName], buyer.name);
    CreatePicker(box, kTypedPicker);
    fNip = AddPlannedField(box, kTypedFields[kTypedNip], buyer.nip);
    // kTaxNumber lists capitals only; a small letter would fall outside it.
    fNip->TextView()->SetUpperCaseField(true);
    fAddress = AddPlannedField(box, kTypedFields[kTypedStreet], buyer.street);
    fCode = AddPlannedField(box, kTypedFields[kTypedCode], buyer.code);
    fTown = AddPlannedField(box, kTypedFields[kTypedTown], buyer.town);
}

void DocumentBuyerFields::CreatePicker(BView* parent, BRect frame)
{
    fClientField = AddChooser(parent, "fnabywca", frame, "", kMsgBuyerChosen, fDb, kClientQuery);
}

void DocumentBuyerFields::GetFirmy()
{
    std::vector<std::pair<std::string, std::string>> choices;
    fDb.fetch_each(kClientQuery, [&choices](const dbRow& row) { choices.emplace_back(row.Text(0), ""); });
    fClientField->SetChoices(choices);
}

void DocumentBuyerFields::GetNabywca(const char* firma)
{
    // Both queries start with firma and ulica_nr, so columns 0 and 1 mean the same in either
    // layout. When several clients share a name, the one with the lowest id is taken. The typed
    // layout also reads imie and nazwisko, for the contact that no control shows.
    dbResult row = fDb.fetch_row(fTyped ? "SELECT firma, ulica_nr, kod, miasto, nip, imie, nazwisko FROM clients "
                                          "WHERE firma=? ORDER BY id LIMIT 1"
                                        : "SELECT firma, ulica_nr FROM clients WHERE firma=? ORDER BY id LIMIT 1",
                                 {firma});
    // Data rows count from 1 and columns from 0: Text(1, 0) is the name in the first row.
    if (row.Rows() < 1)
        return;
    fBuyer->SetText(row.Text(1, 0).c_str());
    fAddress->SetText(row.Text(1, 1).c_str());
    if (!fTyped)
        return;
    fCode->SetText(row.Text(1, 2).c_str());
    fTown->SetText(row.Text(1, 3).c_str());
    fNip->SetText(row.Text(1, 4).c_str());
    // As an invoice saved for that client keeps it.
    fContact = row.Text(1, 5) + " " + row.Text(1, 6);
}

void DocumentBuyerFields::ClientChosen()
{
    if (fClientField->Marked() >= 0)
        GetNabywca(fClientField->MarkedLabel());
}

void DocumentBuyerFields::PrepareRead()
{
    // fNip is null in the picked layout, hence the test in the loop.
    for (BTextControl* field : {fBuyer, fNip}) {
        if (field)
            MarkField(field, false);
    }
}

bool DocumentBuyerFields::CheckBuyer()
{
    if (!IsEmpty(fBuyer))
        return true;
    if (fTyped)
        return Refuse(fBuyer, kNoTypedBuyerText);
    // The name field is disabled in this layout, so the refusal also gets the picker, the control
    // where the user can put it right.
    return Refuse(fBuyer, kNoBuyerText, fClientField);
}

void DocumentBuyerFields::Read(DocumentHeader* header) const
{
    // In the picked layout the name is all that is handed over; the header's other buyer fields
    // and typedBuyer stay as the caller left them.
    header->buyer = fBuyer->Text();
    if (!fTyped)
        return;
    const Typed typed = Current();
    header->typedBuyer = true;
    header->buyerAddress = typed.street;
    header->buyerCode = typed.code;
    header->buyerTown = typed.town;
    header->buyerNip = typed.nip;
    header->buyerContact = typed.contact;
}

DocumentBuyerFields::Typed DocumentBuyerFields::Current() const
{
    Typed typed;
    typed.name = fBuyer->Text();
    typed.street = fAddress->Text();
    // The controls read below exist in the typed layout alone. For a picked buyer code, town, NIP
    // and contact come back empty.
    if (fTyped) {
        typed.code = fCode->Text();
        typed.town = fTown->Text();
        typed.nip = fNip->Text();
        typed.contact = fContact;
    }
    return typed;
}
