/*
 * Runs the box in which an invoice line is typed, together with the buttons that add and delete
 * lines. fChangePosition holds the mode: negative while a new line is entered, otherwise the list
 * position of the line opened for changing. EditPozycja opens a line, AddPozycja writes the fields
 * to the list in either mode, and LeaveChanging empties the fields and returns to adding. Whether
 * prices are gross is kept by the line list; the tick box and the price label follow it through
 * UpdateGrossPricesBox.
 */
#include "invoices/DocumentLineEntry.h"


#include <string>

#include "invoices/DocProductItem.h"
#include "invoices/DocumentCommands.h"
#include "invoices/DocumentLineList.h"
#include "invoices/EditorControls.h"
#include "invoices/LineRules.h"
#include "platform/app/BMessage.h"
#include "platform/columnlist/CLVListItem.h"
#include "platform/columnlist/ColumnListView.h"
#include "platform/interface/BBox.h"
#include "platform/interface/BButton.h"
#include "platform/interface/BCheckBox.h"
#include "platform/interface/BChooserField.h"
#include "platform/interface/BTextControl.h"
#include "platform/interface/FieldRefusal.h"
#include "ksef/VatRate.h"
#include "store/AmountRules.h"
#include "store/RecordId.h"
#include "store/SaleDetails.h"
#include "store/dbSQL.h"
#include "store/UnitRules.h"

namespace {

// The products to choose from: each code with its name beside it.
const char* const kProductQuery = "SELECT kod, nazwa FROM products";
const char* const kAddLabel = "Dodaj pozycję";
const char* const kChangeLabel = "Zmień dane";
const char* const kNetPriceLabel = "cena netto: ";
const char* const kGrossPriceLabel = "cena brutto: ";

const char* const kDecimalChars = "0123456789.";

// These values index kFields, so both must keep the same order.
enum FieldIndex {
    kNameField,
    kQuantityField,
    kUnitPriceField,
    kRateField,
    kPkwiuField,
    kUnitField,
};

// In box coordinates.
// Every field says when it is committed: Enter in any of them adds the line.
const FieldPlan kFields[] = {
    {"nazwa_produktu", BRect(60, 20, 430, 40), "Nazwa: ", "Nazwa:  ", kMsgProductNameChanged, "",
     100},
    {"ilosc", BRect(450, 20, 560, 40), "Ilość: ", "Ilosc:  ", kMsgProductNameChanged, kDecimalChars, 8,
     kDecimalKind},
    {"netto", BRect(10, 50, 210, 60), kNetPriceLabel, "cena netto:  ", kMsgProductNameChanged, kDecimalChars,
     12, kDecimalKind},
    // A percentage, or a rate FA(3) names ("np II", "0 WDT").
    {"vat", BRect(230, 50, 300, 60), "vat: ", "vat:  ", kMsgProductNameChanged, VatRate::TypedCharacters(), 5},
    {"pkwiu", BRect(320, 50, 450, 60), "PKWiU: ", "PKWIU:  ", kMsgProductNameChanged, "0123456789-.", 20},
    {"jm", BRect(470, 50, 560, 60), "jm: ", "jm:  ", kMsgProductNameChanged, "", 4},
};

} // namespace

DocumentLineEntry::DocumentLineEntry(BView* parent, const Frames& frames, DocumentLineList& lines,
                                     dbSQL& db)
    : fLines(lines),
      fDb(db)
{
    CreateBox(parent, frames.box);
    fAddButton = new BButton(frames.add, "add", kAddLabel, new BMessage(kMsgAddLine));
    fDeleteButton =
        new BButton(frames.remove, "del", "Usuń pozycję", new BMessage(kMsgDeleteLine));
    parent->AddChild(fAddButton);
    parent->AddChild(fDeleteButton);
    // Nothing is typed or selected yet. UpdateAddButton, EditPozycja and the selection handlers
    // enable the buttons later.
    for (BButton* button : {fAddButton, fDeleteButton})
        button->SetEnabled(false);
}

void DocumentLineEntry::CreateBox(BView* parent, BRect frame)
{
    BBox* box = new BBox(frame, "box", B_FOLLOW_LEFT | B_FOLLOW_TOP,
                         B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE_JUMP, B_FANCY_BORDER);
    box->SetLabel("Dane towaru / usługi");
    parent->AddChild(box);

    fProductField = AddChooser(box, "fkod", BRect(10, 20, 20, 40), "kod", kMsgProductChosen, fDb,
                               kProductQuery);

    fName = AddPlannedField(box, kFields[kNameField], "");
    fQuantity = AddPlannedField(box, kFields[kQuantityField], "");
    fUnitPrice = AddPlannedField(box, kFields[kUnitPriceField], "");
    fRate = AddPlannedField(box, kFields[kRateField], "");
    fPkwiu = AddPlannedField(box, kFields[kPkwiuField], "");
    // The unit takes the dictionary's longest ("usł.", "opak.").
    FieldPlan unit = kFields[kUnitField];
    // The limit counts bytes, and "ł" takes two in UTF-8: "usł." is four letters and signs but
    // five bytes, more than the 4 in the table. The plan is copied because kFields is constant.
    unit.maxBytes = UnitFieldBytes(fDb);
    fUnit = AddPlannedField(box, unit, "");
    // Goods and services of annex 15 (split payment); filled from the product.
    fSplitPayment = new BCheckBox(BRect(10, 80, 250, 100), "mpp", "Załącznik nr 15 (MPP)", nullptr);
    // This box has no message, so ticking it tells the window nothing; AddPozycja reads it when
    // the line is taken.
    box->AddChild(fSplitPayment);
    fGrossPrices = new BCheckBox(BRect(430, 80, 560, 100), "brutto", "Ceny brutto",
                                 new BMessage(kMsgGrossPricesChanged));
    box->AddChild(fGrossPrices);
}

void DocumentLineEntry::GetProdukty()
{
    std::vector<std::pair<std::string, std::string>> choices;
    fDb.fetch_each(kProductQuery, [&choices](const dbRow& row) {
        choices.emplace_back(row.Text(0), row.Text(1));
    });
    fProductField->SetChoices(choices);
}

void DocumentLineEntry::ShowProdukt(const char* kod)
{
    // If a code occurs more than once, the product with the lowest id is shown. An unknown code
    // leaves the fields as they are.
    dbResult row = fDb.fetch_row(
        "SELECT nazwa, netto, vat, pkwiu, jm, id FROM products WHERE kod=? ORDER BY id LIMIT 1", {kod});
    if (row.Rows() < 1)
        return;
    bool splitPayment = false;
    SaleDetails(fDb).ReadProductSplitPayment(ReadId(row.Text(1, 5)), &splitPayment);
    // Priced gross, the product's gross price, as its editor shows it.
    const std::string price = fLines.GrossPrices()
                                  ? FormatAmount(ObliczBruttoProdukt(row.Text(1, 1).c_str(), row.Text(1, 2).c_str()))
                                  : row.Text(1, 1);
    // A chosen product starts with quantity "1", also when it replaces the contents of a line
    // being changed.
    SetProductFields(row.Text(1, 0).c_str(), "1", price.c_str(), ShownRate(row.Cell(1, 2)).c_str(),
                     row.Text(1, 3).c_str(), row.Text(1, 4).c_str(), splitPayment);
}

void DocumentLineEntry::ProductChosen()
{
    if (fProductField->Marked() >= 0)
        ShowProdukt(fProductField->MarkedLabel());
    // Runs even when nothing is marked. A choice does not end the changing of a line:
    // fChangePosition stays, and AddPozycja then puts the chosen product in the open line.
    UpdateAddButton();
}

bool DocumentLineEntry::AddPozycja()
{
    // Marks from an earlier refusal go first, so that after this attempt the one field refused now
    // stands out.
    for (BTextControl* field : {fName, fQuantity, fUnitPrice, fRate, fPkwiu, fUnit})
        MarkField(field, false);
    const std::string name = fName->Text();
    const bool changing = fChangePosition >= 0;
    if (!changing && name.empty())
        return Refuse(fName, EmptyFieldText(FieldName(fName)));
    // Asked for a new line only: a line being changed is still in the list and would be refused
    // for its own name.
    if (!changing && fLines.SearchNazwa(name.c_str()))
        return Refuse(fName, "Pozycja „" + name + "” jest już na fakturze.");
    for (BTextControl* field : {fRate, fPkwiu, fUnit}) {
        if (IsEmpty(field))
            return Refuse(field, EmptyFieldText(FieldName(field)));
    }
    std::string rate;
    // StoredForm both tests the rate and gives its stored spelling. That spelling is used just to
    // choose the text to show; the line itself gets the shown text.
    if (!VatRate::StoredForm(fRate->Text(), &rate))
        return Refuse(fRate, VatRate::UnknownText(fRate->Text()));
    // Shown as typed, unless typed otherwise than it is spelled ("np ii").
    const std::string shown = StoredRate(fRate->Text()) == rate ? fRate->Text() : ShownRate(rate.c_str());
    LineTexts line = LineFromFields(name, fQuantity->Text(), fUnitPrice->Text(), shown, fPkwiu->Text(),
                                    fUnit->Text(), fLines.GrossPrices());
    line.splitPayment = fSplitPayment->Value() == B_CONTROL_ON;
    if (!changing) {
        fLines.AddLine(line);
    } else if (!fLines.ChangeLine(fChangePosition, line)) {
        // The line could not be changed, so its position is dropped and the entry goes back to
        // adding. The caller gets false and the focus is not moved.
        LeaveChanging();
        return false;
    }
    // Only now, because ChangeLine needed the position that this resets. The tick box is updated
    // after the list has changed, since the first line added has to lock it.
    LeaveChanging();
    UpdateGrossPricesBox();
    FocusLineEntry();
    return true;
}

void DocumentLineEntry::GrossPricesChanged()
{
    fLines.SetGrossPrices(fGrossPrices->Value() == B_CONTROL_ON);
    // The label asks the list and not the tick box, so it shows the mode in which the next price
    // will be taken.
    fUnitPrice->SetLabel(fLines.GrossPrices() ? kGrossPriceLabel : kNetPriceLabel);
}

void DocumentLineEntry::KeepPricesNet()
{
    // Set before UpdateGrossPricesBox, which reads it and keeps the box disabled even while the
    // list is empty.
    fNetOnly = true;
    fGrossPrices->Hide();
    UpdateGrossPricesBox();
}

void DocumentLineEntry::UpdateGrossPricesBox()
{
    fGrossPrices->SetValue(fLines.GrossPrices() ? B_CONTROL_ON : B_CONTROL_OFF);
    // The price mode can be switched only while the list is empty, so lines entered net and gross
    // do not mix. One line locks the box; deleting the last one opens it again, unless prices are
    // kept net.
    fGrossPrices->SetEnabled(!fNetOnly && fLines.List()->CountItems() == 0);
    fUnitPrice->SetLabel(fLines.GrossPrices() ? kGrossPriceLabel : kNetPriceLabel);
}

void DocumentLineEntry::FocusLineEntry()
{
    // With an empty catalogue the chooser has nothing to offer, so typing starts at the name.
    if (fProductField->CountChoices() > 0)
        fProductField->MakeFocus(true);
    else
        fName->MakeFocus(true);
}

void DocumentLineEntry::EditPozycja()
{
    const ColumnListView* list = fLines.List();
    const int32 selected = list->CurrentSelection();
    // With nothing selected there is no row, and the mode and the fields stay untouched.
    const CLVListItem* row = list->ItemAt(selected);
    if (row == nullptr)
        return;
    fChangePosition = selected;
    const LineTexts line = fLines.Line(selected);
    // The unit price goes back as it was typed, not worked out again from the amounts, so opening
    // a line and saving it unchanged starts from the same figures.
    SetProductFields(line.name.c_str(), line.quantity.c_str(), line.unitPrice.c_str(), line.rate.c_str(),
                     line.pkwiu.c_str(), line.unit.c_str(), line.splitPayment);
    fAddButton->SetLabel(kChangeLabel);
    // Enabled without asking SearchNazwa, which would find the open line's own name.
    fAddButton->SetEnabled(true);
}

void DocumentLineEntry::DelPozycja()
{
    const int32 selected = fLines.List()->CurrentSelection();
    if (selected >= 0) {
        fLines.RemoveLine(selected);
        // The open line stays the one that was opened.
        if (selected == fChangePosition)
            LeaveChanging();
        else if (selected < fChangePosition)
            fChangePosition--;
    }
    fDeleteButton->SetEnabled(false);
    // Removing the last line makes the price mode free to choose again.
    UpdateGrossPricesBox();
}

void DocumentLineEntry::UpdateAddButton()
{
    // A name already on the invoice disables the button, except while a line is being changed. An
    // empty name is refused later, in AddPozycja.
    fAddButton->SetEnabled(fChangePosition >= 0 || !fLines.SearchNazwa(fName->Text()));
}

void DocumentLineEntry::LineSelected()
{
    if (fLines.List()->CurrentSelection() >= 0) {
        // Selecting another row does not close the open line; changes still go to the line at
        // fChangePosition.
        fDeleteButton->SetEnabled(true);
        return;
    }
    // Losing the selection closes an open line and empties its fields. With none open just the
    // button is reset, so a new line half typed is kept.
    if (fChangePosition >= 0)
        LeaveChanging();
    else
        ResetAddButton();
    fDeleteButton->SetEnabled(false);
}

void DocumentLineEntry::LineInvoked()
{
    // The selection may be gone by the time the message is handled; then there is no line to open.
    if (fLines.List()->CurrentSelection() < 0) {
        fDeleteButton->SetEnabled(false);
        return;
    }
    EditPozycja();
    fDeleteButton->SetEnabled(true);
}

void DocumentLineEntry::ResetAddButton()
{
    fAddButton->SetLabel(kAddLabel);
    fAddButton->SetEnabled(false);
    // Any negative value means adding, as the tests for >= 0 elsewhere expect.
    fChangePosition = -1;
}

void DocumentLineEntry::LeaveChanging()
{
    SetProductFields("", "", "", "", "", "");
    ResetAddButton();
}

void DocumentLineEntry::SetProductFields(const char* name, const char* quantity,
                                         const char* unitPrice, const char* rate,
                                         const char* pkwiu, const char* unit, bool splitPayment)
{
    // The tick is set along with the texts, so one left from the previous product cannot pass to
    // the next line.
    fSplitPayment->SetValue(splitPayment ? B_CONTROL_ON : B_CONTROL_OFF);
    fName->SetText(name);
    fQuantity->SetText(quantity);
    fUnitPrice->SetText(unitPrice);
    fRate->SetText(rate);
    fPkwiu->SetText(pkwiu);
    fUnit->SetText(unit);
}

bool DocumentLineEntry::AddsOnEnter(BMessage* message) const
{
    void* source = nullptr;
    // The button's state stands in for the duplicate test, so after a change of name
    // UpdateAddButton has to run before this is asked.
    if (message->FindPointer("source", &source) != B_OK || !fAddButton->IsEnabled())
        return false;
    // The fields send the same message when they are left after a change as on Enter, so the field
    // itself must say which it was. The pointer from the message is compared and never followed.
    for (BTextControl* field : {fName, fQuantity, fUnitPrice, fRate, fPkwiu, fUnit})
        if (source == field)
            return field->CommittedByEnter();
    return false;
}
