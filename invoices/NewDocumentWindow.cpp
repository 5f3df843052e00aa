/*
 * Runs the invoice editor, for a new invoice or a stored one given by id. The constructor fills
 * fHeader from the database or with proposals, CreateGUI builds the controls from it, and a stored
 * invoice then gets its lines, total and KSeF note. After that, work arrives through
 * MessageReceived. The line list is the working copy of the lines: AddPozycja writes the product
 * fields into it, EditPozycja reads them back, and fChangePosition tells a change (0 or more) from
 * an addition (-1). SaveDocument checks the fields and passes header and lines to DocumentWriter.
 */
#include "invoices/NewDocumentWindow.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "invoices/CDocumentView.h"
#include "invoices/DateTextControl.h"
#include "invoices/DocProductItem.h"
#include "invoices/DocumentWriter.h"
#include "invoices/FinalInvoice.h"
#include "invoices/InvoiceNumber.h"
#include "invoices/LineRules.h"
#include "platform/app/AppDefs.h"
#include "platform/columnlist/CLVColumn.h"
#include "platform/columnlist/ColumnListView.h"
#include "platform/interface/BAlert.h"
#include "platform/interface/BBox.h"
#include "platform/interface/BButton.h"
#include "platform/interface/BMenu.h"
#include "platform/interface/BMenuField.h"
#include "platform/interface/BMenuItem.h"
#include "platform/interface/BPopUpMenu.h"
#include "platform/interface/BStringView.h"
#include "platform/interface/BTextControl.h"
#include "platform/interface/BTextView.h"
#include "platform/interface/FieldRefusal.h"
#include "platform/interface/InitTextControl.h"
#include "store/AmountRules.h"
#include "store/DateRules.h"
#include "store/KsefRegister.h"
#include "store/RecordId.h"
#include "store/dbSQL.h"

namespace {

// Sets the size of the window and of its background, and Show centres the window by it.
const BRect kFrame(0, 0, 595, 470);
const rgb_color kBackgroundColor = {216, 216, 216, 255};

// The add button carries this label, or the next one while a listed line is open for changing.
const char* const kAddLabel = "Dodaj pozycję";
const char* const kChangeLabel = "Zmień dane";
const char* const kTakenNumberText = "Juz istnieje faktura o takim numerze!";
const char* const kSeriesName = "Seria";
const char* const kNoBuyerText =
    "Pole „Nabywca” nie może być puste: wybierz kontrahenta przyciskiem obok.";

// Payment forms by their stored index; the menu lists index 1 first.
const char* const kZaplata[] = {"Przelew", "Gotówka"};

// What a field holds, beyond its allowed characters.
enum FieldKind {
    kTextKind,
    kDecimalKind, // an amount or a quantity: "," is its point, one point at most
    kDateKind,    // a date: committed in the stored form
};

// The text fields, in the order they are built. A null divider string means divider 0.
struct FieldSpec {
    const char* name;
    BRect frame;
    const char* label;
    // Only the width of this text in the plain font matters; it is not shown.
    const char* divider;
    // 0 means that the field sends no message.
    uint32 command;
    const char* allowed;
    int32 maxBytes;
    FieldKind kind = kTextKind;
};

// These values index kFields, so both must keep the same order.
enum FieldIndex {
    kNumberField,
    kSeriesField,
    kPlaceField,
    kIssuedField,
    kSoldField,
    kDueField,
    kBuyerField,
    kAddressField,
    kNameField,
    kQuantityField,
    kUnitPriceField,
    kRateField,
    kPkwiuField,
    kUnitField,
};

const char* const kDigits = "0123456789";
const char* const kDateChars = "0123456789-."; // "." for the day-first form
const char* const kDecimalChars = "0123456789.";

// The issue and sale dates must stay kDateKind: CreateGUI casts those two fields to
// DateTextControl.
const FieldSpec kFields[] = {
    {"numer", BRect(10, 20, 120, 40), "Numer faktury: ", "Numer faktury:  ", kMsgNumberChanged,
     kDigits, 4},
    {"seria", BRect(123, 20, 190, 40), "/", "/ ", kMsgNumberChanged, "", 10},
    {"miejsce", BRect(210, 20, 380, 40), "Miejscowość: ", "Miejscowosc:  ", 0, "", 50},
    {"DataW", BRect(390, 20, 580, 40), "Data wystawienia: ", "Data wystawienia:   ",
     kMsgTermChanged, kDateChars, 10, kDateKind},
    {"DataS", BRect(390, 50, 580, 70), "Data sprzedaży: ", "Data wystawienia:   ", 0,
     kDateChars, 10, kDateKind},
    {"dataT", BRect(480, 80, 580, 100), "DataT: ", nullptr, 0, kDateChars, 10, kDateKind},
    {"nabywca", BRect(10, 50, 340, 70), "Nabywca: ", "Nabywca: ", 0, "", 0},
    {"adres", BRect(10, 80, 285, 100), "adres: ", "Nabywca: ", 0, "", 0},
    // In the product box, in box coordinates.
    {"nazwa_produktu", BRect(60, 20, 430, 40), "Nazwa: ", "Nazwa:  ", kMsgProductNameChanged, "",
     100},
    {"ilosc", BRect(450, 20, 560, 40), "Ilość: ", "Ilosc:  ", 0, kDecimalChars, 8, kDecimalKind},
    {"netto", BRect(10, 50, 210, 60), "cena netto: ", "cena netto:  ", 0, kDecimalChars, 12,
     kDecimalKind},
    {"vat", BRect(230, 50, 300, 60), "vat: ", "vat:  ", 0, kDigits, 2},
    {"pkwiu", BRect(320, 50, 450, 60), "PKWiU: ", "PKWIU:  ", 0, "0123456789-.", 20},
    {"jm", BRect(470, 50, 560, 60), "jm: ", "jm:  ", 0, "", 4},
};

// Line list columns: id, name, quantity, net, rate, gross, PKWiU, unit, unit net price.
enum LineColumn {
    // Starts at 1 because column 0 of kColumns is the spacer.
    kIdColumn = 1,
    kNameColumn,
    kQuantityColumn,
    kNetColumn,
    kRateColumn,
    kGrossColumn,
    kPkwiuColumn,
    kUnitColumn,
    kUnitPriceColumn,
};

// The order must match LineColumn. Hidden columns still carry data: PKWiU and the unit net price
// are read back when a line is edited or saved.
const CLVColumnEntry kColumns[] = {
    {nullptr, 20, CLV_SPACER, 20},
    {"ID", 40, CLV_HIDDEN, 20},
    {"Nazwa", 276, CLV_NOT_RESIZABLE, 20},
    {"Ilość", 34, CLV_NOT_RESIZABLE, 20},
    {"Cena netto", 84, CLV_NOT_RESIZABLE, 20},
    {"Vat", 30, CLV_NOT_RESIZABLE, 20},
    {"Cena brutto", 84, CLV_NOT_RESIZABLE, 20},
    {"PKWiU", 0, CLV_HIDDEN, 20},
    {"Jm", 26, CLV_NOT_RESIZABLE, 20},
    {"Cena Netto Jednostkowa", 0, CLV_HIDDEN, 20},
};


void ShowAlert(const char* text, alert_type type)
{
    (new BAlert("Kolvex", text, "OK", nullptr, nullptr, 0, type))->Go();
}

std::string NotADateText(const BTextControl* field)
{
    return "Pole „" + FieldName(field) + "” musi zawierać istniejącą datę w postaci RRRR-MM-DD.";
}

// Looks at the first byte only, so a field holding just spaces counts as filled.
bool IsEmpty(const BTextControl* field)
{
    return *field->Text() == '\0';
}

} // namespace

// A null or empty id opens a new invoice.
NewDocumentWindow::NewDocumentWindow(BRect mainFrame, CDocumentView* view, const char* id)
    : BWindow(kFrame, "Faktura", B_FLOATING_WINDOW, B_NOT_RESIZABLE | B_NOT_ZOOMABLE),
      fDocumentView(view),
      fId(id ? id : ""),
      fMainFrame(mainFrame)
{
    // Today is the proposal for both dates; GetRow overwrites them when the stored invoice is
    // found.
    fHeader.issued = GetDate(0);
    fHeader.sold = GetDate(0);

    fBackground = new BView(kFrame, "newdocumentdraw", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
    fBackground->SetViewColor(kBackgroundColor);

    // This has to come before CreateGUI, which copies fHeader into the controls.
    if (!fId.empty()) {
        GetRow(fId.c_str());
    } else {
        fHeader.place = GetMiastoFromDatabase();
        GetNextNumber();
    }
    CreateGUI();
    // Sets the title and the save button once the window runs.
    PostMessage(kMsgNumberChanged);
    if (!fId.empty()) {
        // The order matters: the total is summed from the listed lines, and ShowKsefState can only
        // disable controls that already exist.
        ListProdukty(fId.c_str());
        SumaProdukty();
        ShowKsefState();
    }
    AddChild(fBackground);
    // A final invoice ignores kMsgNumberChanged, so this is the title it keeps.
    SetTitle(("Faktura " + fHeader.number + " / " + fHeader.series).c_str());
}

NewDocumentWindow::~NewDocumentWindow() = default;

// Puts the window's middle at half the main frame's right and bottom, in whole pixels: right 1023
// and bottom 767 give 511 - 297 = 214 and 383 - 235 = 148.
void NewDocumentWindow::Show()
{
    const float half = static_cast<float>(static_cast<int32>(kFrame.Width()) / 2);
    const float halfHeight = static_cast<float>(static_cast<int32>(kFrame.Height()) / 2);
    MoveTo(std::trunc(fMainFrame.right / 2) - half, std::trunc(fMainFrame.bottom / 2) - halfHeight);
    BWindow::Show();
}

// Shows a KSeF note in two cases: the invoice is final in production, which also locks the window,
// or the environment chosen in the settings rejected it, which leaves it editable.
void NewDocumentWindow::ShowKsefState()
{
    fReadOnly = FinalInvoice::Check(Db(), IdNumber(), &fKsefText);
    if (!fReadOnly) {
        KsefRegister ksef(Db());
        KsefSettings settings;
        KsefRecord record;
        std::string error;
        // Each step needs the one before it: the settings are read only with a register, and they
        // name the environment to search.
        if (ksef.HasRegister() && ksef.ReadSettings(&settings, &error) &&
            ksef.Find(IdNumber(), settings.environment, &record, &error) && record.status == "rejected")
            fKsefText = "KSeF odrzucił tę fakturę: " + record.errorText;
    }
    if (fKsefText.empty())
        return;
    // Fits between the row of the total, ending at 410, and the bottom buttons, starting at 435.
    BStringView* note = new BStringView(BRect(20, 412, 580, 432), "ksef", fKsefText.c_str());
    note->SetFontSize(10);
    note->SetWordWrap(true);
    // Gives the whole text even if the note's 20 units of height cannot hold it.
    note->SetToolTip(fKsefText.c_str());
    fBackground->AddChild(note);
    if (fReadOnly)
        MakeReadOnly(fBackground);
}

// Walks the view tree recursively, because the product fields sit inside the box and not directly
// on the background. "Anuluj" stays enabled so the window can still be closed.
void NewDocumentWindow::MakeReadOnly(BView* parent)
{
    for (int32 i = 0; i < parent->CountChildren(); i++) {
        BView* child = parent->ChildAt(i);
        if (auto* control = dynamic_cast<BControl*>(child)) {
            // fCancelButton must already be set here, so this can only run after CreateButtons.
            if (control != fCancelButton)
                control->SetEnabled(false);
        } else if (auto* menu = dynamic_cast<BMenuField*>(child)) {
            menu->SetEnabled(false);
        }
        MakeReadOnly(child);
    }
}

void NewDocumentWindow::MessageReceived(BMessage* message)
{
    // A final invoice only shows its due date and closes: no line opens, no button wakes
    // up, nothing saves.
    if (fReadOnly && message->what != kMsgCancelDocument && message->what != kMsgTermChanged) {
        // Other messages still reach the base class, so the window itself keeps working.
        BWindow::MessageReceived(message);
        return;
    }
    switch (message->what) {
    case kMsgAddLine:
        AddPozycja();
        // Also runs after a refused line; the list is then unchanged and the sum comes out the
        // same.
        SumaProdukty();
        break;
    case kMsgNumberChanged:
        NumberChanged();
        break;
    case kMsgProductNameChanged:
        UpdateAddButton();
        break;
    case kMsgTermChanged:
        ObliczTermin();
        break;
    case kMsgDeleteLine:
        DelPozycja();
        SumaProdukty();
        FocusLineEntry(); // the disabled button would pass the focus on to "Anuluj"
        break;
    case kMsgLineInvoked:
        LineInvoked();
        break;
    case kMsgLineSelected:
        LineSelected();
        break;
    case kMsgCancelDocument:
        // Closing goes through the message queue, so the current message is finished first.
        PostMessage(B_QUIT_REQUESTED);
        break;
    case kMsgSaveDocument:
        // After a refused or failed save the window stays open with all that was typed.
        if (SaveDocument())
            PostMessage(B_QUIT_REQUESTED);
        break;
    case kMsgBuyerChosen:
        // The menu is in radio mode, so the marked item is the client just chosen.
        if (BMenuItem* client = fClientMenu->FindMarked())
            GetNabywca(client->Label());
        break;
    case kMsgProductChosen:
        if (BMenuItem* product = fProductMenu->FindMarked())
            ShowProdukt(product->Label());
        // ShowProdukt changes the name from code rather than by typing, so the button is brought
        // up to date here.
        UpdateAddButton();
        break;
    default:
        BWindow::MessageReceived(message);
        break;
    }
}

// Header ---------------------------------------------------------------------------------

void NewDocumentWindow::CreateGUI()
{
    fNumber = AddTextField(fBackground, kNumberField, fHeader.number);
    fSeries = AddTextField(fBackground, kSeriesField, fHeader.series);
    fPlace = AddTextField(fBackground, kPlaceField, fHeader.place);
    // The cast holds because AddTextField builds a DateTextControl for kDateKind. The exact type
    // is needed for Normalize in ReadHeader.
    fIssued =
        static_cast<DateTextControl*>(AddTextField(fBackground, kIssuedField, fHeader.issued));
    fSold = static_cast<DateTextControl*>(AddTextField(fBackground, kSoldField, fHeader.sold));
    CreateMenus();
    fDue = AddTextField(fBackground, kDueField, fHeader.due);
    // The due date is computed once the window runs.
    PostMessage(kMsgTermChanged);
    fBuyer = AddTextField(fBackground, kBuyerField, fHeader.buyer);
    // The name is not typed but comes from a row of clients through GetNabywca, so DocumentWriter
    // can find the client by it.
    fBuyer->SetEnabled(false);

    fClientMenu = new BMenu("", B_ITEMS_IN_COLUMN);
    fClientMenu->SetRadioMode(true);
    GetFirmy();
    fClientField =
        AddMenuField(fBackground, "fnabywca", BRect(343, 49, 353, 69), "", 0, fClientMenu);

    fAddress = AddTextField(fBackground, kAddressField, fHeader.address);
    // For display only: ReadHeader does not read it, and DocumentWriter copies the address from
    // clients again.
    fAddress->SetEnabled(false);
    CreateLineList();
    CreateProductBox();
    CreateButtons();
}

// Both menus are filled before an item is marked, since the stored values are positions in them.
void NewDocumentWindow::CreateMenus()
{
    fPaymentMenu = new BPopUpMenu("");
    // Puts "Gotówka" at position 0 and "Przelew" at 1. The position is what gets saved, so another
    // order would change the meaning of stored invoices.
    for (int index : {1, 0})
        fPaymentMenu->AddItem(new BMenuItem(kZaplata[index], nullptr));
    if (BMenuItem* marked = fPaymentMenu->ItemAt(ReadWholeNumber(fHeader.paymentPosition)))
        marked->SetMarked(true);
    AddMenuField(fBackground, "fzaplata", BRect(297, 80, 447, 100), "Forma płatności: ",
                 be_plain_font->StringWidth("Forma platnosci: ") + 3, fPaymentMenu);

    fTermMenu = new BPopUpMenu("termin");
    LoadDniFromDatabase();
    // The stored term counts from 1: "3" marks the item at index 2, and "0" asks for index -1 and
    // marks nothing.
    if (BMenuItem* marked = fTermMenu->ItemAt(ReadWholeNumber(fHeader.termPosition) - 1))
        marked->SetMarked(true);
    AddMenuField(fBackground, "termin", BRect(433, 80, 533, 100), "", 0, fTermMenu);
}

void NewDocumentWindow::CreateLineList()
{
    BView* container = nullptr;
    // The list hands back the container that holds it, and that container is what joins the
    // window.
    fLines = new ColumnListView(BRect(10, 120, 570, 280), &container, nullptr,
                                B_FOLLOW_LEFT | B_FOLLOW_TOP,
                                B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE,
                                B_SINGLE_SELECTION_LIST, false, true, true, true, B_FANCY_BORDER,
                                be_plain_font);
    fLines->AddColumns(kColumns);
    // Selecting a line only affects the buttons; invoking it opens the line in the product fields.
    fLines->SetSelectionMessage(new BMessage(kMsgLineSelected));
    fLines->SetInvocationMessage(new BMessage(kMsgLineInvoked));
    fBackground->AddChild(container);
}

void NewDocumentWindow::CreateProductBox()
{
    BBox* box = new BBox(BRect(10, 300, 580, 380), "box", B_FOLLOW_LEFT | B_FOLLOW_TOP,
                         B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE_JUMP, B_FANCY_BORDER);
    box->SetLabel("Dane towaru / usługi");
    fBackground->AddChild(box);

    // Its items carry product codes, by which ShowProdukt finds the row to copy into the fields.
    fProductMenu = new BMenu("kod", B_ITEMS_IN_COLUMN);
    fProductMenu->SetRadioMode(true);
    GetProdukty();
    fProductField = AddMenuField(box, "fkod", BRect(10, 20, 20, 40), "", 0, fProductMenu);

    // The product fields are children of the box, so their frames in kFields count from its
    // corner.
    fName = AddTextField(box, kNameField, "");
    fQuantity = AddTextField(box, kQuantityField, "");
    fUnitPrice = AddTextField(box, kUnitPriceField, "");
    fRate = AddTextField(box, kRateField, "");
    fPkwiu = AddTextField(box, kPkwiuField, "");
    fUnit = AddTextField(box, kUnitField, "");
}

void NewDocumentWindow::CreateButtons()
{
    fAddButton = new BButton(BRect(480, 390, 580, 410), "add", kAddLabel, new BMessage(kMsgAddLine));
    fDeleteButton = new BButton(BRect(370, 390, 470, 410), "del", "Usuń pozycję",
                                new BMessage(kMsgDeleteLine));
    // Stands until SumaProdukty first runs, which for a new invoice is after the first line is
    // added.
    fTotal = new BStringView(BRect(20, 390, 300, 410), "dozaplaty", "Do zapłaty: 0.00zł");
    BFont bold(be_bold_font);
    bold.SetSize(11);
    fTotal->SetFont(&bold);
    fCancelButton = new BButton(BRect(30, 435, 130, 455), "cancel", "Anuluj",
                                new BMessage(kMsgCancelDocument));
    fSaveButton = new BButton(BRect(150, 435, 250, 455), "save", "Zapisz dokument",
                              new BMessage(kMsgSaveDocument));
    fBackground->AddChild(fAddButton);
    fBackground->AddChild(fDeleteButton);
    fBackground->AddChild(fTotal);
    fBackground->AddChild(fCancelButton);
    fBackground->AddChild(fSaveButton);
    // Each button waits for its own event: saving for a number, adding for a product name,
    // deleting for a selected line.
    for (BButton* button : {fAddButton, fDeleteButton, fSaveButton})
        button->SetEnabled(false);
}

// Builds one field from its row in kFields, with text as its starting content, and adds it to
// parent. Fields inside the product box must be given the box as parent.
BTextControl* NewDocumentWindow::AddTextField(BView* parent, int index, const std::string& text)
{
    const FieldSpec& entry = kFields[index];
    BMessage* message = entry.command != 0 ? new BMessage(entry.command) : nullptr;
    const uint32 mode = B_FOLLOW_LEFT | B_FOLLOW_TOP;
    const uint32 flags = B_WILL_DRAW | B_NAVIGABLE;
    BTextControl* field =
        entry.kind == kDateKind
            ? new DateTextControl(entry.frame, entry.name, entry.label, text.c_str(), message,
                                  mode, flags)
            : new BTextControl(entry.frame, entry.name, entry.label, text.c_str(), message, mode,
                               flags);
    // The divider text may differ from the label so that fields line up: "Data sprzedaży" takes
    // the width of "Data wystawienia", and "adres" that of "Nabywca".
    field->SetDivider(entry.divider ? be_plain_font->StringWidth(entry.divider) : 0);
    InitTextControl(field, entry.allowed, entry.maxBytes);
    // Set for each field, so a kind other than kDecimalKind switches the decimal handling off.
    field->TextView()->SetDecimalField(entry.kind == kDecimalKind);
    parent->AddChild(field);
    return field;
}

BMenuField* NewDocumentWindow::AddMenuField(BView* parent, const char* name, BRect frame,
                                            const char* label, float divider, BMenu* menu)
{
    BMenuField* field = new BMenuField(frame, name, label, menu);
    field->SetDivider(divider);
    parent->AddChild(field);
    return field;
}

// Inside the class this name hides the free function. The "::" in the body reaches that function;
// without it the method would call itself.
void NewDocumentWindow::InitTextControl(BTextControl* control, const char* allowed, int maxBytes)
{
    ::InitTextControl(control, allowed, maxBytes);
}

// Loads the header of a stored invoice into fHeader. The id text is read as a number before it
// becomes part of the query.
void NewDocumentWindow::GetRow(const char* id)
{
    dbResult row = Db().fetch_row(
        "SELECT numer, data_wystawienia, data_sprzedazy, miejsce_wystawienia, forma_platnosci, "
        "termin, nabywca_nazwa, nabywca_adres FROM documents WHERE id=" +
        IdText(ReadId(id)));
    // If the invoice is gone, fHeader keeps the values it had, with today as both dates.
    if (row.Rows() < 1)
        return;
    // Cell may give null, which the split accepts as an empty text; the other columns are taken as
    // strings.
    SplitInvoiceNumber(row.Cell(1, 0), &fHeader.number, &fHeader.series);
    fHeader.issued = row.Text(1, 1);
    fHeader.sold = row.Text(1, 2);
    fHeader.place = row.Text(1, 3);
    fHeader.paymentPosition = row.Text(1, 4);
    fHeader.termPosition = row.Text(1, 5);
    fHeader.buyer = row.Text(1, 6);
    fHeader.address = row.Text(1, 7);
}

// The place proposed on a new invoice; a stored one brings its own from GetRow.
std::string NewDocumentWindow::GetMiastoFromDatabase()
{
    dbResult row = Db().fetch_row("SELECT m_wystawienia FROM config WHERE id=1");
    return row.Text(1, 0);
}

// The argument is ignored and the result is today's date. The "::" is needed because this method
// hides the free function of the same name.
std::string NewDocumentWindow::GetDate(int /*unused*/)
{
    return ::GetDate();
}

// Adds one item per result row, labelled with the given column and the suffix. Each item gets a
// message of its own, because a menu item owns the message it is given.
void NewDocumentWindow::FillMenu(BMenu* menu, const char* query, int32 column,
                                 const char* suffix, uint32 command)
{
    dbResult rows = Db().fetch_row(query);
    for (int32 row = 1; row <= rows.Rows(); row++) {
        const std::string label = rows.Text(row, column) + suffix;
        menu->AddItem(new BMenuItem(label.c_str(), new BMessage(command)));
    }
}

void NewDocumentWindow::GetFirmy()
{
    // Column 1 is firma, since the query also selects the id.
    FillMenu(fClientMenu, "SELECT id, firma FROM clients ORDER BY firma", 1, "", kMsgBuyerChosen);
}

void NewDocumentWindow::GetProdukty()
{
    FillMenu(fProductMenu, "SELECT kod FROM products", 0, "", kMsgProductChosen);
}

void NewDocumentWindow::LoadDniFromDatabase()
{
    // ORDER BY id keeps the positions steady, which matters because an invoice stores its term as
    // a position. ObliczTermin reads the number of days back from the label.
    FillMenu(fTermMenu, "SELECT  ile FROM dni ORDER BY id", 0, " dni", kMsgTermChanged);
}

// Picks the row by the same rule as DocumentWriter::FindBuyer, lowest id first, so the client
// shown is the one whose data is copied on saving.
void NewDocumentWindow::GetNabywca(const char* firma)
{
    dbResult row = Db().fetch_row(
        "SELECT firma, ulica_nr FROM clients WHERE firma=? ORDER BY id LIMIT 1", {firma});
    if (row.Rows() < 1)
        return;
    fBuyer->SetText(row.Text(1, 0).c_str());
    fAddress->SetText(row.Text(1, 1).c_str());
}

// Fills the product fields with quantity "1" but adds nothing to the list. fChangePosition stays
// as it is, so choosing a product while a line is open replaces what that line will get.
void NewDocumentWindow::ShowProdukt(const char* kod)
{
    dbResult row = Db().fetch_row(
        "SELECT nazwa, netto, vat, pkwiu, jm FROM products WHERE kod=? ORDER BY id LIMIT 1", {kod});
    if (row.Rows() < 1)
        return;
    SetProductFields(row.Text(1, 0).c_str(), "1", row.Text(1, 1).c_str(),
                     ShownRate(row.Cell(1, 2)).c_str(), row.Text(1, 3).c_str(),
                     row.Text(1, 4).c_str());
}

// Works out the due date from the issue date and the marked term. Without a marked term the field
// is left alone.
void NewDocumentWindow::ObliczTermin()
{
    BMenuItem* term = fTermMenu->FindMarked();
    if (term == nullptr)
        return;
    // A day that does not exist has no due date (rather than a made-up one).
    const std::string issued = NormalizeTypedDate(fIssued->Text());
    if (!IsCalendarDate(issued)) {
        fDue->SetText("");
        return;
    }
    // The label starts with the number, so "14 dni" gives 14.
    const int32 days = ReadWholeNumber(term->Label());
    fDue->SetText(fDocumentView->GetDateSet(issued.c_str(), days).c_str());
}

// Only the number decides whether saving is possible; series, buyer and dates are checked when the
// user saves.
void NewDocumentWindow::NumberChanged()
{
    fSaveButton->SetEnabled(!IsEmpty(fNumber));
    SetTitle((std::string("Faktura ") + fNumber->Text() + " / " + fSeries->Text()).c_str());
}

// Line items ------------------------------------------------------------------------------

void NewDocumentWindow::ListProdukty(const char* id)
{
    // Saved order: the lines come back as they were listed.
    dbResult rows = Db().fetch_row(
        "SELECT id, nazwa, ilosc, suma_netto, vat, pkwiu, jm, netto FROM documents_zamowienie "
        "WHERE id_document='" +
        IdText(ReadId(id)) + "' ORDER BY id");
    for (int32 row = 1; row <= rows.Rows(); row++) {
        const char* net = rows.Cell(row, 3);
        const char* rate = rows.Cell(row, 4);
        // The gross is not read from the database but worked out again from the stored net and
        // rate.
        const std::string gross = FormatAmount(LineGross(net, rate));
        fLines->AddItem(new DocProductItem(rows.Cell(row, 0), rows.Cell(row, 1), rows.Cell(row, 2),
                                           net, ShownRate(rate).c_str(), gross.c_str(),
                                           rows.Cell(row, 5), rows.Cell(row, 6),
                                           rows.Cell(row, 7)));
    }
}

// Adds the product fields as a new line or, with a line open, writes them into that line. Returns
// false when a field was refused or the open line no longer exists.
bool NewDocumentWindow::AddPozycja()
{
    // Clears the marks of an earlier attempt, so only the field refused now stands out.
    for (BTextControl* field : {fName, fQuantity, fUnitPrice, fRate, fPkwiu, fUnit})
        MarkField(field, false);
    const std::string name = fName->Text();
    const bool changing = fChangePosition >= 0;
    if (!changing && name.empty())
        return Refuse(fName, EmptyFieldText(FieldName(fName)));
    // Not asked while changing: the open line is in the list itself and would be found under its
    // own name.
    if (!changing && SearchNazwa(name.c_str()))
        return Refuse(fName, "Pozycja „" + name + "” jest już na fakturze.");
    // Quantity and unit price may stay empty, as LineFromFields puts "0" and "0.00" in their
    // place.
    for (BTextControl* field : {fRate, fPkwiu, fUnit}) {
        if (IsEmpty(field))
            return Refuse(field, EmptyFieldText(FieldName(field)));
    }
    const LineTexts line = LineFromFields(name, fQuantity->Text(), fUnitPrice->Text(),
                                          fRate->Text(), fPkwiu->Text(), fUnit->Text());
    if (!changing) {
        // The text "id" only fills the hidden column. ReadLines does not pass it on, and the
        // database numbers the lines on saving.
        fLines->AddItem(new DocProductItem("id", line.name.c_str(), line.quantity.c_str(),
                                           line.net.c_str(), line.rate.c_str(),
                                           line.gross.c_str(), line.pkwiu.c_str(),
                                           line.unit.c_str(), line.unitPrice.c_str()));
    } else {
        auto* row = static_cast<DocProductItem*>(fLines->ItemAt(fChangePosition));
        // Without a line at that position there is nothing to change, so the editor goes back to
        // adding.
        if (row == nullptr) {
            LeaveChanging();
            return false;
        }
        row->SetLineTexts(line.name.c_str(), line.quantity.c_str(), line.net.c_str(),
                          line.rate.c_str(), line.gross.c_str(), line.pkwiu.c_str(),
                          line.unit.c_str(), line.unitPrice.c_str());
        // The texts changed inside an existing item, so its row has to be redrawn.
        fLines->InvalidateItem(fChangePosition);
    }
    // Empties the fields and sets fChangePosition to -1, so the next press adds a line.
    LeaveChanging();
    FocusLineEntry();
    return true;
}

// Goes to the product menu when there are products to choose from, else straight to the name
// field.
void NewDocumentWindow::FocusLineEntry()
{
    if (fProductMenu->CountItems() > 0)
        fProductField->MakeFocus(true);
    else
        fName->MakeFocus(true);
}

// Returns false so that a check can mark the field and leave in one statement. The focus view is
// for fields that cannot take the focus themselves, such as the disabled buyer.
bool NewDocumentWindow::Refuse(BTextControl* field, const std::string& why, BView* focus)
{
    RefuseField(field, why, focus);
    return false;
}

// Copies the selected line into the product fields and remembers its position; the list changes
// only when AddPozycja runs.
void NewDocumentWindow::EditPozycja()
{
    const int32 selected = fLines->CurrentSelection();
    const CLVListItem* row = fLines->ItemAt(selected);
    if (row == nullptr)
        return;
    fChangePosition = selected;
    SetProductFields(row->ColumnText(kNameColumn), row->ColumnText(kQuantityColumn),
                     row->ColumnText(kUnitPriceColumn), row->ColumnText(kRateColumn),
                     row->ColumnText(kPkwiuColumn), row->ColumnText(kUnitColumn));
    fAddButton->SetLabel(kChangeLabel);
    // Enabled directly, because the name is already in the list and would otherwise count as a
    // duplicate.
    fAddButton->SetEnabled(true);
}

void NewDocumentWindow::DelPozycja()
{
    const int32 selected = fLines->CurrentSelection();
    if (selected >= 0) {
        // The list's notice that the selection went away is not the user's deselection:
        // it must not end changing another line.
        fLines->SetSelectionMessage(nullptr);
        // RemoveItem only takes the item out of the list; deleting it is up to the caller.
        delete fLines->RemoveItem(selected);
        // Without this the delete button would no longer follow the user's selection.
        fLines->SetSelectionMessage(new BMessage(kMsgLineSelected));
        // The open line stays the one that was opened.
        if (selected == fChangePosition)
            LeaveChanging();
        else if (selected < fChangePosition)
            fChangePosition--;
    }
    fDeleteButton->SetEnabled(false);
}

// Compares byte by byte, so names that differ only in case are different lines.
bool NewDocumentWindow::SearchNazwa(const char* name) const
{
    for (const CLVListItem* row : fLines->Items()) {
        if (strcmp(row->ColumnText(kNameColumn), name) == 0)
            return true;
    }
    return false;
}

// Sums the lines afresh from the texts in the list, so it must be called after each change to the
// list.
void NewDocumentWindow::SumaProdukty()
{
    double sum = 0;
    for (const CLVListItem* row : fLines->Items())
        sum += LineGross(row->ColumnText(kNetColumn), row->ColumnText(kRateColumn));
    fTotal->SetText(TotalLabel(TotalDue(sum)).c_str());
}

void NewDocumentWindow::UpdateAddButton()
{
    // An open line can be confirmed under its own name, so the duplicate test counts only when
    // adding. An empty name is turned away later, in AddPozycja.
    fAddButton->SetEnabled(fChangePosition >= 0 || !SearchNazwa(fName->Text()));
}

// Handles both selecting and deselecting, which send the same message; the current selection tells
// them apart.
void NewDocumentWindow::LineSelected()
{
    if (fLines->CurrentSelection() >= 0) {
        fDeleteButton->SetEnabled(true);
        return;
    }
    // Deselecting ends an open change and empties the fields. With no line open only the button is
    // reset, and what the user has typed stays.
    if (fChangePosition >= 0)
        LeaveChanging();
    else
        ResetAddButton();
    fDeleteButton->SetEnabled(false);
}

// An invocation can arrive with nothing selected, and then there is no line to open.
void NewDocumentWindow::LineInvoked()
{
    if (fLines->CurrentSelection() < 0) {
        fDeleteButton->SetEnabled(false);
        return;
    }
    EditPozycja();
    fDeleteButton->SetEnabled(true);
}

// Leaves the product fields alone. The button stays disabled until the name changes, a product is
// chosen or a line is opened.
void NewDocumentWindow::ResetAddButton()
{
    fAddButton->SetLabel(kAddLabel);
    fAddButton->SetEnabled(false);
    fChangePosition = -1;
}

// Ends a change or a finished addition; what is in the product fields is lost.
void NewDocumentWindow::LeaveChanging()
{
    SetProductFields("", "", "", "", "", "");
    ResetAddButton();
}

void NewDocumentWindow::SetProductFields(const char* name, const char* quantity,
                                         const char* unitPrice, const char* rate,
                                         const char* pkwiu, const char* unit)
{
    fName->SetText(name);
    fQuantity->SetText(quantity);
    fUnitPrice->SetText(unitPrice);
    fRate->SetText(rate);
    fPkwiu->SetText(pkwiu);
    fUnit->SetText(unit);
}

// Numbering and saving ----------------------------------------------------------------------

void NewDocumentWindow::GetNextNumber()
{
    // The last invoice is the one with the highest id, not the one with the highest number.
    dbResult last = Db().fetch_row("SELECT numer FROM documents ORDER BY id DESC LIMIT 1");
    fHeader.number = NextInvoiceNumber(last.Cell(1, 0), &fHeader.series);
    // The first invoice of all gets a series the user can save under: the year.
    if (last.Rows() < 1)
        fHeader.series = FirstInvoiceSeries(GetDate(0));
}

// Checks, writes and then refreshes the main list. Returns true only after a commit, which is what
// lets the caller close the window.
bool NewDocumentWindow::SaveDocument()
{
    DocumentHeader header;
    if (!ReadHeader(&header))
        return false;
    // Noted now because fId is set after a successful save.
    const bool isNew = fId.empty();
    DocumentWriter writer(Db());
    // An id of 0 or less makes Save treat the invoice as new and check its number.
    const DocumentWriter::Outcome outcome = writer.Save(header, ReadLines(), IdNumber());
    // Black only when the check found the number free: a save that failed before it (a
    // locked file) leaves a taken number marked.
    if (isNew && outcome != DocumentWriter::kNumberTaken && writer.NumberWasFree())
        MarkField(fNumber, false);
    switch (outcome) {
    case DocumentWriter::kNumberTaken:
        // The window stays open with the number marked, so the user can enter another and save
        // again.
        RefuseField(fNumber, kTakenNumberText);
        return false;
    case DocumentWriter::kFailed:
        ShowAlert(writer.Error().c_str(), B_STOP_ALERT);
        return false;
    case DocumentWriter::kSaved:
        break;
    }
    // From now on this window holds the stored invoice: saving again updates it.
    fId = IdText(writer.SavedId());
    ReloadDocumentList();
    return true;
}

// Fills the header only after all checks have passed; the first field that fails is marked and
// ends the method.
bool NewDocumentWindow::ReadHeader(DocumentHeader* header)
{
    // As committing them would: dates typed the Polish way in their stored form.
    fIssued->Normalize();
    fSold->Normalize();
    // The number is left out on purpose: its mark for a taken number may go only when SaveDocument
    // learns that the number is free.
    const std::initializer_list<BTextControl*> checked = {fSeries, fBuyer, fIssued, fSold};
    for (BTextControl* field : checked)
        MarkField(field, false);
    if (IsEmpty(fNumber))
        return Refuse(fNumber, EmptyFieldText(FieldName(fNumber)));
    // The series field is labelled "/", so the message uses a name of its own.
    if (IsEmpty(fSeries))
        return Refuse(fSeries, EmptyFieldText(kSeriesName));
    // The buyer field is disabled, so the focus goes to the client menu beside it.
    if (IsEmpty(fBuyer))
        return Refuse(fBuyer, kNoBuyerText, fClientField);
    for (DateTextControl* date : {fIssued, fSold}) {
        if (!IsCalendarDate(date->Text()))
            return Refuse(date, NotADateText(date));
    }
    header->numer = JoinInvoiceNumber(fNumber->Text(), fSeries->Text());
    header->issued = fIssued->Text();
    header->sold = fSold->Text();
    header->place = fPlace->Text();
    header->buyer = fBuyer->Text();
    // With nothing marked the index is -1, which is stored as 0, "Gotówka".
    header->payment = std::max<int32>(fPaymentMenu->FindMarkedIndex(), 0);
    // Turns the index into a position counted from 1: the first item gives 1, and no marked item
    // gives -1 + 1 = 0.
    header->term = std::max<int32>(fTermMenu->FindMarkedIndex(), -1) + 1;
    return true;
}

std::vector<DocumentLine> NewDocumentWindow::ReadLines() const
{
    std::vector<DocumentLine> lines;
    lines.reserve(fLines->CountItems());
    for (const CLVListItem* row : fLines->Items()) {
        // The values follow the member order of DocumentLine, where net and rate come before
        // quantity, and not the order of the columns. "22%" is stored as "22".
        lines.push_back({row->ColumnText(kNameColumn), row->ColumnText(kNetColumn),
                         StoredRate(row->ColumnText(kRateColumn)),
                         row->ColumnText(kQuantityColumn), row->ColumnText(kPkwiuColumn),
                         row->ColumnText(kUnitColumn), row->ColumnText(kUnitPriceColumn)});
    }
    return lines;
}

void NewDocumentWindow::ReloadDocumentList()
{
    // The list belongs to the main window: refill it under that window's lock.
    const bool locked = fDocumentView->LockLooper();
    fDocumentView->fList->MakeEmpty();
    fDocumentView->LoadDocuments();
    if (locked)
        fDocumentView->UnlockLooper();
}

// The connection is borrowed from the document view, so this window depends on that view staying
// alive.
dbSQL& NewDocumentWindow::Db() const
{
    return *fDocumentView->fDbSQL;
}

int64 NewDocumentWindow::IdNumber() const
{
    return ReadId(fId);
}
