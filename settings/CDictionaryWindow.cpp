/*
 * Edits a small dictionary of name and value pairs, with the queries, labels, message codes and
 * rules all taken from DictionaryTraits, so one window serves different dictionaries. Load fills
 * the list at construction; after that each button's message leads to adding, changing or deleting
 * a row. Those methods write to the database first and touch the list only after the commit, so a
 * failed write leaves the list as it was. Under percentRule the percent sign belongs to the
 * display: Load adds it and Stored strips it before writing.
 */
#include "settings/CDictionaryWindow.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "platform/app/BMessage.h"
#include "platform/columnlist/CLVColumn.h"
#include "platform/columnlist/ColumnListView.h"
#include "platform/interface/BBox.h"
#include "platform/interface/BButton.h"
#include "platform/interface/BFont.h"
#include "platform/interface/BTextControl.h"
#include "platform/interface/BView.h"
#include "platform/interface/FieldRefusal.h"
#include "platform/interface/InitTextControl.h"
#include "settings/DictionaryItem.h"
#include "settings/PlaceOnMainFrame.h"
#include "settings/SettingsAlert.h"
#include "store/AmountRules.h"
#include "store/RecordId.h"
#include "store/dbSQL.h"
#include "store/dbTransaction.h"

namespace {

const BRect kWindowFrame(0, 0, 280, 280);
const rgb_color kBackground = {216, 216, 216, 255};
constexpr int32 kNoLimit = 0;

// Column 3's label (null here) is the window's own.
const CLVColumnEntry kColumns[] = {
    {nullptr, 20, CLV_SPACER, 20},
    {"ID", 40, CLV_HIDDEN, 20},
    {"Nazwa", 150, CLV_NOT_RESIZABLE, 20},
    {nullptr, 53, CLV_NOT_RESIZABLE, 20},
};

// A name that reads as a whole number (or is "0") is a percentage.
bool IsPercentName(const char* name)
{
    // Zero fails the "> 0" test, which is why its text is compared separately.
    return ReadWholeNumber(name) > 0 || std::string(name ? name : "") == "0";
}

std::string WithPercent(const char* text)
{
    return std::string(text ? text : "") + "%";
}

} // namespace

CDictionaryWindow::CDictionaryWindow(const DictionaryTraits& traits)
    : BWindow(kWindowFrame, "Ustawienia", B_FLOATING_WINDOW, B_NOT_RESIZABLE | B_NOT_ZOOMABLE,
              B_CURRENT_WORKSPACE),
      fTraits(traits),
      fDb(std::make_unique<dbSQL>())
{
    // The database object must exist by now, because building the controls also loads the list.
    CreateGUI();
}

CDictionaryWindow::~CDictionaryWindow()
{
    fDb->close();
}

void CDictionaryWindow::CreateGUI()
{
    BView* top = new BView(kWindowFrame, fTraits.viewName, B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
    top->SetViewColor(kBackground);
    BBox* box = new BBox(BRect(10, 10, 270, 270), "", B_FOLLOW_LEFT | B_FOLLOW_TOP);
    box->SetLabel(fTraits.boxLabel);
    top->AddChild(box);

    // The list has to be created before Load, which adds its rows to fList.
    CreateList(box);
    Load();
    fNameField = AddField(box, BRect(20, 150, 230, 170), "nazwa", "nazwa: ", "",
                          fTraits.nameMaxBytes);
    fValueField = AddField(box, BRect(20, 180, 230, 200), fTraits.valueFieldName,
                           fTraits.valueFieldLabel, fTraits.valueAllowed, fTraits.valueMaxBytes);
    // Adding needs no selection, so this button starts enabled; the other two wait until a row is
    // chosen.
    fAddButton = MakeButton(box, BRect(15, 220, 85, 240), "add", "Dodaj", fTraits.addCode, true);
    fDeleteButton =
        MakeButton(box, BRect(95, 220, 165, 240), "delete", "Usuń", fTraits.deleteCode, false);
    fChangeButton =
        MakeButton(box, BRect(175, 220, 245, 240), "save", "Zmień", fTraits.changeCode, false);
    AddChild(top);
}

void CDictionaryWindow::CreateList(BView* box)
{
    BView* container = nullptr;
    fList = new ColumnListView(BRect(10, 20, 235, 130), &container, nullptr, B_FOLLOW_ALL_SIDES,
                               B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE,
                               B_SINGLE_SELECTION_LIST, false, false, true, false,
                               B_FANCY_BORDER, be_plain_font);
    // kColumns is constant and shared, so the window's own label is put into a local copy.
    CLVColumnEntry columns[std::size(kColumns)];
    std::copy(std::begin(kColumns), std::end(kColumns), columns);
    columns[DictionaryItem::kValueColumn].label = fTraits.valueColumnLabel;
    fList->AddColumns(columns);
    fList->SetSelectionMessage(new BMessage(fTraits.selectionCode));
    box->AddChild(container);
}

BTextControl* CDictionaryWindow::AddField(BView* box, BRect frame, const char* name,
                                          const char* label, const char* allowed,
                                          int32 maxBytes)
{
    BTextControl* field = new BTextControl(frame, name, label, "", nullptr);
    // The width comes from one text for both fields, not from each label, so their inputs line up.
    field->SetDivider(be_plain_font->StringWidth(fTraits.labelWidthText));
    InitTextControl(field, allowed, maxBytes);
    box->AddChild(field);
    return field;
}

BButton* CDictionaryWindow::MakeButton(BView* box, BRect frame, const char* name,
                                       const char* label, uint32 code, bool enabled)
{
    BButton* button = new BButton(frame, name, label, new BMessage(code));
    button->SetEnabled(enabled);
    box->AddChild(button);
    return button;
}

// Places the window over the main frame before it becomes visible.
void CDictionaryWindow::Show(BRect mainFrame)
{
    PlaceOnMainFrame(this, mainFrame);
    BWindow::Show();
}

void CDictionaryWindow::MessageReceived(BMessage* message)
{
    // The codes are known only at run time from the traits, so they cannot be case labels. Where
    // two codes are equal, the earlier test wins.
    const uint32 code = message->what;
    if (code == fTraits.selectionCode)
        SelectionChanged();
    else if (code == fTraits.addCode)
        AddPozycja();
    else if (code == fTraits.deleteCode)
        DelPozycja();
    else if (code == fTraits.changeCode)
        ChangePozycja();
    else
        BWindow::MessageReceived(message);
}

// The leading :: picks the free function; without it this method would call itself without end.
void CDictionaryWindow::InitTextControl(BTextControl* control, const char* allowed,
                                        int32 maxBytes)
{
    ::InitTextControl(control, allowed, maxBytes);
}

void CDictionaryWindow::Load()
{
    dbResult rows = fDb->fetch_row(fTraits.listQuery);
    // Rows are numbered from 1 up to and including Rows(), while the cells within a row count from
    // 0.
    for (int32 row = 1; row <= rows.Rows(); row++) {
        const char* id = rows.Cell(row, 0);
        const char* name = rows.Cell(row, 1);
        const char* value = rows.Cell(row, 2);
        // The name alone decides, and both texts then get the sign: "23" with value "23" is listed
        // as "23%" and "23%", while "zw" stays as stored.
        if (fTraits.percentRule && IsPercentName(name))
            fList->AddItem(
                fTraits.makeItem(id, WithPercent(name).c_str(), WithPercent(value).c_str()));
        else
            fList->AddItem(fTraits.makeItem(id, name, value));
    }
}

// Returns true only when the row is both stored and listed. On a refusal or a failed write the
// typed texts stay in the fields for another try.
bool CDictionaryWindow::AddPozycja()
{
    const std::string name = fNameField->Text();
    const std::string value = fValueField->Text();
    // Marks left by an earlier refusal are cleared on both fields first, since the checks below
    // stop at the first field that fails.
    for (BTextControl* field : {fNameField, fValueField})
        MarkField(field, false);
    for (BTextControl* field : {fNameField, fValueField}) {
        if (*field->Text() == '\0') {
            RefuseField(field, EmptyFieldText(FieldName(field)));
            return false;
        }
    }
    std::string storedValue, shownValue;
    if (!CheckValue(value, &storedValue, &shownValue))
        return false;
    int64 id = 0;
    if (!Write(fTraits.insertStatement, {Stored(name), storedValue}, &id))
        return false;
    // Listed as typed; the numbered form shows when the window is opened again.
    fList->AddItem(fTraits.makeItem(IdText(id).c_str(), name.c_str(), shownValue.c_str()));
    ClearFields();
    fDeleteButton->SetEnabled(false);
    fChangeButton->SetEnabled(false);
    return true;
}

bool CDictionaryWindow::ChangePozycja()
{
    DictionaryItem* item = SelectedItem();
    if (item == nullptr)
        return false;
    const std::string name = fNameField->Text();
    const std::string value = fValueField->Text();
    MarkField(fValueField, false);
    std::string storedValue, shownValue;
    if (!CheckValue(value, &storedValue, &shownValue))
        return false;
    // The values are bound in this order, so updateStatement must take the name, then the value,
    // then the id.
    if (!Write(fTraits.updateStatement, {Stored(name), storedValue, std::string(item->Id())}))
        return false;
    // The existing item is altered in place, so the list has to be told to redraw it.
    item->SetTexts(name.c_str(), shownValue.c_str());
    fList->InvalidateItem(fList->IndexOf(item));
    ClearFields();
    // Nothing here drops the selection, so deleting the same row stays possible; changing it waits
    // for a new selection message.
    fChangeButton->SetEnabled(false);
    return true;
}

bool CDictionaryWindow::DelPozycja()
{
    DictionaryItem* item = SelectedItem();
    if (item == nullptr)
        return false;
    if (!Write(fTraits.deleteStatement, {std::string(item->Id())}))
        return false;
    // The item leaves the list before it is freed, so the list never holds a dangling pointer.
    // Both happen only once the database row is gone.
    fList->RemoveItem(item);
    delete item;
    ClearFields();
    fDeleteButton->SetEnabled(false);
    fChangeButton->SetEnabled(false);
    return true;
}

void CDictionaryWindow::SelectionChanged()
{
    DictionaryItem* item = SelectedItem();
    fDeleteButton->SetEnabled(item != nullptr);
    fChangeButton->SetEnabled(item != nullptr);
    // Losing the selection turns the buttons off but keeps whatever is typed in the fields.
    if (item == nullptr)
        return;
    // The fields get the displayed texts, percent sign included; Stored removes it again if the
    // row is saved.
    fNameField->SetText(item->Name());
    fValueField->SetText(item->Value());
}

DictionaryItem* CDictionaryWindow::SelectedItem() const
{
    // The cast holds because the rows added here come from fTraits.makeItem. Callers treat null as
    // no selection.
    return static_cast<DictionaryItem*>(fList->ItemAt(fList->CurrentSelection()));
}

// Gives two forms of the value, one to write and one to list. Without a check function any text
// passes as typed; with one, a refusal marks the field and leaves the caller nothing to write.
bool CDictionaryWindow::CheckValue(const std::string& typed, std::string* stored, std::string* shown)
{
    *stored = Stored(typed);
    *shown = typed;
    std::string why;
    if (fTraits.checkValue == nullptr)
        return true;
    if (!fTraits.checkValue(typed, stored, &why)) {
        RefuseField(fValueField, why);
        return false;
    }
    // Typed otherwise than it is spelled ("np ii"), a rate shows as it is stored.
    if (*stored != Stored(typed))
        *shown = *stored;
    return true;
}

// Under percentRule every percent sign is dropped, wherever it stands: "8%" becomes "8". Other
// dictionaries keep the text unchanged.
std::string CDictionaryWindow::Stored(const std::string& text) const
{
    if (!fTraits.percentRule)
        return text;
    std::string stored;
    for (char c : text) {
        if (c != '%')
            stored += c;
    }
    return stored;
}

// Runs one statement in its own transaction and returns true only after the commit. *newId is set
// as soon as the statement succeeds, so it means something only when the result is true; callers
// that insert nothing leave it null.
bool CDictionaryWindow::Write(const char* statement, const std::vector<dbValue>& values,
                              int64* newId)
{
    bool stored = false;
    {
        dbTransaction transaction(*fDb);
        stored = transaction.IsActive() && fDb->exec(statement, values);
        // The id is read straight after the insert, before another statement can replace it.
        if (stored && newId != nullptr)
            *newId = fDb->insert_id();
        stored = stored && transaction.Commit();
    } // a failure is rolled back before the alert waits for the user
    if (!stored)
        ShowSettingsError(fDb->UserError().c_str());
    return stored;
}

void CDictionaryWindow::ClearFields()
{
    fNameField->SetText("");
    fValueField->SetText("");
}
