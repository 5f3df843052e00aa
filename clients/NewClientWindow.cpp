/*
 * Edits one client's record in a floating window and writes it back on the client tab's own
 * connection. Constant tables describe the boxes, the fields and the statements, and the Column
 * order ties them together. The twelve texts live in fTexts: a stored row fills it, the controls
 * are built from it, and each save reads the controls back into it before anything is checked. A
 * save then runs through the required fields, the tax number and one transaction that covers the
 * name check and the writes. After a commit the client tab shows the row again, and the window
 * takes a fresh baseline so that it can close.
 */
#include "clients/NewClientWindow.h"

#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "clients/CClientView.h"
#include "platform/app/AppDefs.h"
#include "platform/app/BMessage.h"
#include "platform/columnlist/ColumnListView.h"
#include "platform/interface/BAlert.h"
#include "platform/interface/BBox.h"
#include "platform/interface/BButton.h"
#include "platform/interface/BCheckBox.h"
#include "platform/interface/BFont.h"
#include "platform/interface/BMenuField.h"
#include "platform/interface/BMenuItem.h"
#include "platform/interface/BPopUpMenu.h"
#include "platform/interface/BTextControl.h"
#include "platform/interface/BTextView.h"
#include "platform/interface/FieldRefusal.h"
#include "platform/interface/InitTextControl.h"
#include "ksef/BuyerId.h"
#include "ksef/CountryCodes.h"
#include "store/RecordId.h"
#include "store/RecordWrite.h"
#include "store/SaleDetails.h"
#include "store/dbSQL.h"
#include "store/dbTransaction.h"

namespace {

// Gives the size only, because Show moves the window before it appears.
const BRect kWindowFrame(0, 0, 500, 380);
const rgb_color kBackground = {216, 216, 216, 255};

const char* const kAnyChar = "";
// A Polish NIP, an EU VAT number ("DE123456789") or another country's
// ("CHE-123.456.789 MWST"): capitals, digits and what people write numbers with.
const char* const kTaxNumber = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-. ";
const char* const kPostalCode = "0123456789-";
// "+" for a number abroad or written in full ("+48 601 234 567").
const char* const kPhone = "09123456789()- +";

// FieldPlan::box is an index into kBoxes, so reordering the boxes moves the fields with them. The
// country and the private mark go into boxes[0] whatever its label says.
struct BoxPlan {
    const char* label;
    BRect frame;
};

// "Dane firmy" has a third row: the country and the private person's mark.
const BoxPlan kBoxes[] = {
    {"Dane firmy", BRect(10, 10, 490, 120)},
    {"Adres", BRect(10, 130, 490, 210)},
    {"Kontakt", BRect(10, 220, 490, 330)},
};

// Shared by the check box and the refusal text for a bad NIP, so the message names the box exactly
// as it stands on the screen.
const char* const kPrivateLabel = "Osoba prywatna (bez NIP)";

// A code that the country list has no name for is shown as the code itself, so a message still
// tells which country is meant.
std::string CountryName(const std::string& code)
{
    const char* name = CountryCodes::NameOf(code);
    return name ? name : code;
}

// The prefix an EU firm's number is written with ("EL" for Greece), or the country's code.
std::string PrefixOf(const std::string& country)
{
    const std::string vat = CountryCodes::EuVatPrefix(country);
    return vat.empty() ? country : vat;
}

// Why the NIP field cannot be stored for a buyer of that country.
std::string NumberProblemText(const BuyerId& id, const std::string& number, const std::string& country)
{
    // Asked only after ParseTyped has refused the number. Problems without a case of their own end
    // in the unknown country text.
    switch (id.GetProblem()) {
    case BuyerId::kBadNip:
        return "NIP „" + number + "” jest nieprawidłowy: polski NIP to 10 cyfr, z których ostatnia jest "
               "cyfrą kontrolną pozostałych. Dla kontrahenta z innego kraju wybierz jego kraj, a dla osoby "
               "prywatnej zaznacz „" + kPrivateLabel + "”.";
    case BuyerId::kBadVatUe:
        return "Numer „" + number + "” nie jest numerem VAT UE (kraj: " + CountryName(country) +
               "): po przedrostku " + PrefixOf(country) + " może mieć do 12 cyfr i wielkich liter.";
    case BuyerId::kOtherCountry:
        return "Numer „" + number + "” zaczyna się od przedrostka kraju " + CountryName(id.PrefixCountry()) +
               " (" + PrefixOf(id.PrefixCountry()) + "), a kraj kontrahenta to " + CountryName(country) +
               ". Wybierz właściwy kraj albo wpisz numer z przedrostkiem " + PrefixOf(country) + ".";
    default:
        return "Nieznany kraj kontrahenta: „" + country + "”.";
    }
}

// One text field of the editor, in the order it is built.
struct FieldPlan {
    int box;
    int row; // 0, 1, 2: y 20-40, 50-70, 80-100 in the box
    // Horizontal edges inside the box, not in the window.
    float left, right;
    const char* label;
    const char* name;
    // The link from the place on the screen to the stored column. It indexes both fTexts and
    // fFields.
    NewClientWindow::Column column;
    const char* allowed;
    int maxBytes;
    // The NIP is the exception: FirstEmptyRequired skips it for a private person, although it is
    // marked required here.
    bool required;
    // Fields stacked above each other name the same string so that their inputs start at the same
    // x: "Nazwa firmy:   " serves the name, the symbol and the country menu.
    const char* labelWidth; // its width in the plain font is the divider
};

using C = NewClientWindow;
// The order here decides which empty field is reported first, and it differs from the Column
// order: the city comes before the postal code here and after it there. Each Column needs exactly
// one entry, because ReadFields goes through fFields for every column and a missing control would
// be a null pointer.
const FieldPlan kFields[] = {
    {0, 0, 10, 470, "Nazwa firmy: ", "nazwa", C::kFirma, kAnyChar, 100, true, "Nazwa firmy:   "},
    {0, 1, 10, 280, "Symbol: ", "", C::kSymbol, kAnyChar, 20, true, "Nazwa firmy:   "},
    {0, 1, 300, 470, "NIP: ", "nip", C::kNip, kTaxNumber, 20, true, "NIP:  "},
    {1, 0, 10, 470, "Ulica, nr: ", "ulica", C::kUlicaNr, kAnyChar, 80, true, "Miejscowosc:  "},
    {1, 1, 10, 260, "Miejscowość:", "miasto", C::kMiasto, kAnyChar, 40, true, "Miejscowosc:  "},
    {1, 1, 280, 470, "Kod pocztowy: ", "kod", C::kKod, kPostalCode, 6, true, "Kod pocztowy:  "},
    {2, 0, 10, 230, "Imie: ", "imie", C::kImie, kAnyChar, 20, false, "Telefon:  "},
    {2, 0, 245, 470, "Nazwisko: ", "nazwisko", C::kNazwisko, kAnyChar, 30, false, "Nazwisko:   "},
    {2, 1, 10, 230, "Telefon: ", "telefon", C::kTel, kPhone, 20, false, "Telefon:  "},
    {2, 1, 250, 470, "Tel. kom: ", "telkom", C::kTel2, kPhone, 20, false, "Tel. kom.:   "},
    {2, 2, 10, 230, "E-mail: ", "email", C::kEmail, kAnyChar, 60, false, "E-mail:    "},
    {2, 2, 250, 470, "WWW: ", "www", C::kWww, kAnyChar, 100, false, "WWW:     "},
};

// GetRow reads the result by position, so the names must stay in the Column order. The text ends
// at "id=" and the caller appends the number.
const char* const kSelectRow =
    "SELECT firma, symbol, ulica_nr, kod, miasto, nip, imie, nazwisko, tel, tel2, email, www "
    "FROM clients WHERE id=";
// Twelve marks for the twelve texts, bound in the Column order. A new column has to be added to
// the enum, to kFields and to all three statements at the same place.
const char* const kInsertRow =
    "INSERT INTO clients (firma, symbol, ulica_nr, kod, miasto, nip, imie, nazwisko, tel, "
    "tel2, email, www) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
const char* const kUpdateRow =
    "UPDATE clients SET firma=?, symbol=?, ulica_nr=?, kod=?, miasto=?, nip=?, imie=?, "
    "nazwisko=?, tel=?, tel2=?, email=?, www=? WHERE id=";

} // namespace

NewClientWindow::NewClientWindow(BRect mainFrame, CClientView* clientView, const char* id)
    : BWindow(kWindowFrame, "Dane kontrahenta", B_FLOATING_WINDOW,
              B_NOT_RESIZABLE | B_NOT_ZOOMABLE),
      fClientView(clientView),
      fId(id ? id : ""),
      fHasId(id != nullptr),
      fMainFrame(mainFrame)
{
    // Must come before CreateGUI, which copies fTexts and fBuyer into the controls as it creates
    // them. A row loaded later would not reach the screen.
    if (fHasId)
        GetRow(fId.c_str());
    CreateGUI();
    AddShortcut(B_ESCAPE, 0, new BMessage(kMsgCancelClient));
    // The baseline for "was something changed" is taken when the message is handled, with the
    // controls already holding the stored texts.
    PostMessage(ChangeGuard::kMsgTake);
}

bool NewClientWindow::QuitRequested()
{
    return fGuard.AllowsClose(this, fTopView);
}

NewClientWindow::~NewClientWindow() = default;

void NewClientWindow::CreateGUI()
{
    fTopView = new BView(Bounds(), "newclientdraw", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
    fTopView->SetViewColor(kBackground);

    BBox* boxes[std::size(kBoxes)];
    for (size_t i = 0; i < std::size(kBoxes); i++) {
        boxes[i] = new BBox(kBoxes[i].frame, "", B_FOLLOW_LEFT | B_FOLLOW_TOP);
        boxes[i]->SetLabel(kBoxes[i].label);
        fTopView->AddChild(boxes[i]);
    }
    // A control's text and its slot in fFields both go by entry.column, so the order of building
    // has no effect on what is stored.
    for (const FieldPlan& entry : kFields) {
        float top = 20 + 30 * entry.row;
        BTextControl* control =
            new BTextControl(BRect(entry.left, top, entry.right, top + 20), entry.name, entry.label,
                             fTexts[entry.column].c_str(), nullptr);
        control->SetDivider(be_plain_font->StringWidth(entry.labelWidth));
        InitTextControl(control, entry.allowed, entry.maxBytes);
        boxes[entry.box]->AddChild(control);
        fFields[entry.column] = control;
    }
    // kTaxNumber lists capitals only, so this field is switched to upper case.
    fFields[kNip]->TextView()->SetUpperCaseField(true);
    // Uses the third row of the first box, which no entry of kFields occupies.
    CreateBuyerRow(boxes[0]);

    fSave = new BButton(BRect(270, 345, 370, 345), "save", "Zapisz", new BMessage(kMsgSaveClient));
    fCancel =
        new BButton(BRect(120, 345, 220, 345), "cancel", "Anuluj", new BMessage(kMsgCancelClient));
    fTopView->AddChild(fSave);
    fTopView->AddChild(fCancel);
    AddChild(fTopView);
}

void NewClientWindow::CreateBuyerRow(BView* box)
{
    // Poland first and marked for a new client; then every country of FA(3)'s list.
    BPopUpMenu* countries = new BPopUpMenu("kraj");
    size_t count = 0;
    const CountryCodes::Country* all = CountryCodes::All(&count);
    // The items are added in the order of the array and none is skipped, because Country uses the
    // index of the marked item as an index into the same array.
    for (size_t i = 0; i < count; i++) {
        BMenuItem* item = new BMenuItem(all[i].name, nullptr);
        item->SetMarked(fBuyer.country == all[i].code);
        countries->AddItem(item);
    }
    fCountry = new BMenuField(BRect(10, 80, 280, 100), "kraj", "Kraj: ", countries);
    fCountry->SetDivider(be_plain_font->StringWidth("Nazwa firmy:   "));
    box->AddChild(fCountry);
    fPrivate = new BCheckBox(BRect(300, 80, 470, 100), "prywatna", kPrivateLabel, nullptr);
    fPrivate->SetValue(fBuyer.privatePerson ? B_CONTROL_ON : B_CONTROL_OFF);
    box->AddChild(fPrivate);
}

// Reads the menu as it stands now, while fBuyer keeps what was loaded. The index is checked
// against the count before it is used, and no mark (a negative index) gives "PL".
std::string NewClientWindow::Country() const
{
    size_t count = 0;
    const CountryCodes::Country* all = CountryCodes::All(&count);
    const int32 marked = fCountry->Menu()->FindMarkedIndex();
    return marked >= 0 && size_t(marked) < count ? all[marked].code : "PL";
}

bool NewClientWindow::IsPrivate() const
{
    return fPrivate->Value() == B_CONTROL_ON;
}

void NewClientWindow::GetRow(const char* id)
{
    // The id is turned into a number and back before it joins the statement. With no such row the
    // method returns early and leaves fTexts and fBuyer as they were.
    dbResult row = fClientView->fDbSQL->fetch_row(kSelectRow + IdText(ReadId(id)));
    if (row.Rows() < 1)
        return;
    // Rows of the result count from 1 and columns from 0.
    for (int column = 0; column < kColumnCount; column++)
        fTexts[column] = row.Text(1, column);
    SaleDetails(*fClientView->fDbSQL).ReadClient(ReadId(id), &fBuyer);
}

void NewClientWindow::Show()
{
    MoveTo(int32(fMainFrame.right / 2) - int32(Frame().Width()) / 2,
           int32(fMainFrame.bottom / 2) - int32(Frame().Height()) / 2);
    BWindow::Show();
}

void NewClientWindow::MessageReceived(BMessage* message)
{
    switch (message->what) {
    case kMsgSaveClient:
        if (SaveClient()) {
            // The saved texts become the new baseline before the quit request is posted. Otherwise
            // QuitRequested would still compare with the texts from the opening and ask about
            // changes that are already stored.
            fGuard.Take(fTopView);
            PostMessage(B_QUIT_REQUESTED);
        }
        break;
    case ChangeGuard::kMsgTake:
        fGuard.Take(fTopView);
        break;
    case kMsgCancelClient:
        // Takes the same way out as the close box, so the question about unsaved changes is asked
        // in one place, QuitRequested.
        PostMessage(B_QUIT_REQUESTED);
        break;
    default:
        BWindow::MessageReceived(message);
    }
}

// The leading :: picks the free function. Without it the method would call itself without end.
void NewClientWindow::InitTextControl(BTextControl* control, const char* allowed, int maxBytes)
{
    ::InitTextControl(control, allowed, maxBytes);
}

bool NewClientWindow::SaveClient()
{
    ReadFields();
    // Takes away the marks of an earlier refusal, so that only the field refused this time is
    // marked.
    for (const FieldPlan& entry : kFields)
        MarkField(fFields[entry.column], false);
    if (BTextControl* empty = FirstEmptyRequired()) {
        RefuseField(empty, EmptyFieldText(FieldName(empty)));
        return false;
    }
    // The number is read as FA(3) will read it for this buyer, with no old file's leniency.
    BuyerId number;
    if (!number.ParseTyped(fTexts[kNip], Country(), IsPrivate())) {
        RefuseField(fFields[kNip], NumberProblemText(number, fTexts[kNip], Country()));
        return false;
    }
    std::string error;
    switch (StoreRow(&error)) {
    case kRefused:
        // Said once the transaction is over: the buyer of an invoice is found by this name.
        RefuseField(fFields[kFirma], "Kontrahent o nazwie „" + fTexts[kFirma] + "” już istnieje.");
        return false;
    case kFailed:
        // Nothing was stored: say why and keep everything the user typed.
        (new BAlert("Kolvex", error.c_str(), "OK", nullptr, nullptr, 0, B_STOP_ALERT))->Go();
        return false;
    case kStored:
        break;
    }
    // Reached only after a commit, since ReloadList relies on the fSavedId that the write has set.
    ReloadList();
    return true;
}

// Returning without Commit ends the transaction with nothing stored. The object lives only in this
// method, so SaveClient shows its messages after the transaction has ended.
NewClientWindow::StoreResult NewClientWindow::StoreRow(std::string* error)
{
    dbSQL& db = *fClientView->fDbSQL;
    dbTransaction transaction(db);
    if (transaction.IsActive()) {
        bool failed = false;
        bool taken = IsTakenName(&failed);
        // IsTakenName answers true for a failed check as well, so both flags are needed to tell a
        // duplicate name from a database error.
        if (taken && !failed)
            return kRefused;
        SaleDetails details(db);
        // The order matters: WriteRow sets fSavedId, WriteClient stores the country and the mark
        // under that id, and Commit runs only when both succeeded.
        if (!failed && WriteRow() && details.WriteClient(fSavedId, {Country(), IsPrivate()}) &&
            transaction.Commit())
            return kStored;
        // An error kept by SaleDetails goes first; otherwise the connection's own text is used,
        // also when the transaction could not start.
        if (!details.Error().empty()) {
            *error = details.Error();
            return kFailed;
        }
    }
    *error = db.UserError();
    return kFailed; // the transaction rolls back as it ends
}

void NewClientWindow::ReadFields()
{
    for (int column = 0; column < kColumnCount; column++)
        fTexts[column] = fFields[column]->Text();
}

BTextControl* NewClientWindow::FirstEmptyRequired() const
{
    for (const FieldPlan& entry : kFields) {
        // A private person has no NIP to give.
        if (entry.column == kNip && IsPrivate())
            continue;
        if (entry.required && fTexts[entry.column].empty())
            return fFields[entry.column];
    }
    return nullptr;
}

bool NewClientWindow::IsTakenName(bool* failed)
{
    dbSQL& db = *fClientView->fDbSQL;
    std::string query = "SELECT id FROM clients WHERE firma=?";
    // A stored client must not collide with itself when saved under an unchanged name. For client
    // 7 the query ends in "AND id<>7".
    if (fHasId)
        query += " AND id<>" + IdText(ReadId(fId));
    dbResult others = db.fetch_row(query, {fTexts[kFirma]});
    // A check that could not run must not let a duplicate through.
    *failed = !others.IsValid();
    return *failed || others.Rows() > 0;
}

bool NewClientWindow::WriteRow()
{
    dbSQL& db = *fClientView->fDbSQL;
    // Copied in the Column order, which is the order of the marks in both statements. Id 0 stands
    // for a new client.
    const std::vector<dbValue> values(fTexts.begin(), fTexts.end());
    return UpdateOrInsert(db, kUpdateRow, kInsertRow, values, fHasId ? ReadId(fId) : 0, &fSavedId);
}

void NewClientWindow::ReloadList()
{
    BWindow* owner = fClientView->Window();
    // The list belongs to another window, so its looper is locked around the change, and unlocked
    // only if the lock was obtained. The view may also have no window.
    bool locked = owner && owner->Lock();
    // If client 7 was deleted meanwhile and stored anew as 12, this passes 12 and 7, so the old
    // row can be replaced. A new client 12 passes 12 and 0.
    fClientView->ShowSaved(fSavedId, fHasId ? ReadId(fId) : 0);
    if (locked)
        owner->Unlock();
}
