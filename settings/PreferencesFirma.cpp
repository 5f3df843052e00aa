/*
 * Shows the seller's data from config row 1 and stores it back. While the window is built,
 * LoadConfig fills fValues and the fields made from kFields start with those texts. A save runs
 * the other way: ReadFields copies the fields into fValues, RefuseTyping checks them there and
 * WriteConfig stores them through the window's own connection. So fValues holds the stored texts
 * at first and the typed ones after an attempt to save. Value is the index shared by the select's
 * columns, fValues and fFields, and their orders must stay in step.
 */
#include "settings/PreferencesFirma.h"

#include <vector>

#include "platform/app/AppDefs.h"
#include "platform/app/BMessage.h"
#include "platform/interface/BBox.h"
#include "platform/interface/BButton.h"
#include "platform/interface/BCheckBox.h"
#include "platform/interface/BFont.h"
#include "platform/interface/BTextControl.h"
#include "platform/interface/BTextView.h"
#include "platform/interface/BView.h"
#include "platform/interface/FieldRefusal.h"
#include "platform/interface/InitTextControl.h"
#include "ksef/BankAccount.h"
#include "ksef/Nip.h"
#include "settings/PlaceOnMainFrame.h"
#include "settings/SettingsAlert.h"
#include "store/SaleDetails.h"
#include "store/dbSQL.h"
#include "store/dbTransaction.h"

namespace {

const BRect kWindowFrame(0, 0, 500, 380);
const rgb_color kBackground = {216, 216, 216, 255};

const char* const kAnyChar = "";
const char* const kCodeChars = "0123456789-";
// A Polish number or an IBAN of any country: its letters are capitals.
const char* const kAccountChars = "0123456789- ABCDEFGHIJKLMNOPQRSTUVWXYZ";
// "+" for a number written in full ("+48 12 411 22 33").
const char* const kPhoneChars = "0123456789- ()+";

// One text field, in the order the fields are built.
struct FieldPlan {
    PreferencesFirma::Value value;
    const char* name;
    const char* label;
    BRect frame; // in its box
    const char* allowed;
    // Counted in bytes, so a Polish letter such as "ł" takes two: a field of 20 holds ten of them.
    int32 maxBytes;
    const char* dividerText; // its width in the plain font is the label's room
};

using P = PreferencesFirma;
// Rows follow the boxes, not the enum, and each names its slot through value. Every Value must
// appear here once: ReadFields goes through all the slots and would meet a null control for a
// missing one.
const FieldPlan kFields[] = {
    // Box "Dane firmy".
    {P::kFirma, "nazwa", "Nazwa firmy: ", BRect(20, 20, 460, 40), kAnyChar, 100,
     "Nazwa firmy:      "},
    {P::kUlicaNr, "ulica", "Ulica, nr: ", BRect(20, 50, 230, 70), kAnyChar, 80, "Ulica, nr:   "},
    {P::kMiasto, "miasto", "Miejscowość:", BRect(245, 50, 460, 70), kAnyChar, 50,
     "Miejscowosc:    "},
    {P::kKod, "kod", "Kod pocztowy: ", BRect(20, 80, 230, 100), kCodeChars, 6,
     "Kod pocztowy:     "},
    {P::kNip, "nip", "NIP: ", BRect(245, 80, 460, 100), kCodeChars, 13, "NIP:    "},
    {P::kImie, "imie", "Imię: ", BRect(20, 110, 230, 130), kAnyChar, 20, "Imie:    "},
    {P::kNazwisko, "nazwisko", "Nazwisko: ", BRect(245, 110, 460, 130), kAnyChar, 100,
     "Nazwisko:   "},
    {P::kTel, "tel", "Telefon: ", BRect(20, 140, 230, 160), kPhoneChars, 20, "Telefon:    "},
    {P::kMWystawienia, "wystawienie", "Miejsce wystawienia: ", BRect(245, 140, 460, 160),
     kAnyChar, 50, "Miejsce wystawienia:  "},
    // Box "Bank".
    {P::kBank, "bank", "Nazwa banku: ", BRect(20, 20, 460, 40), kAnyChar, 80,
     "Nazwa banku:         "},
    // The longest IBAN (34 characters) written in groups of four.
    {P::kNrKonta, "n_konta", "Numer rachunku 1: ", BRect(20, 60, 460, 80), kAccountChars, 42,
     "Nazwa banku:         "},
    {P::kNrKonta2, "n_konta", "Numer rachunku 2: ", BRect(20, 90, 460, 110), kAccountChars, 42,
     "Nazwa banku:         "},
};
// Ends the first box and starts the second. A row added to "Dane firmy" must raise it, or the last
// company field would land in "Bank".
constexpr int kCompanyFields = 9; // the first nine stand in "Dane firmy"
constexpr int kAllFields = int(sizeof(kFields) / sizeof(kFields[0]));

// The columns must stand in the order of Value, because LoadConfig uses the enumerator as the
// column index: nr_konta is column 8, as is kNrKonta.
const char* const kSelectConfig =
    "SELECT firma,ulica_nr, kod, miasto, nip, imie, nazwisko, bank, nr_konta, nr_konta2, "
    "m_wystawienia, tel FROM config WHERE id=1";
const char* const kHasConfigRow = "SELECT id FROM config WHERE id=1";
// The parameters have an order of their own, with nr_konta2 before nr_konta. kUpdateOrder has to
// change together with this text; a mismatch would still run and put values into the wrong
// columns.
const char* const kUpdateConfig =
    "UPDATE config SET firma=?, ulica_nr=?, kod=?, miasto=?, nip=?, imie=?, nazwisko=?, "
    "bank=?, tel=?, m_wystawienia=?, nr_konta2=?, nr_konta=? WHERE id=1";
// The values in the order of the update's parameters.
const PreferencesFirma::Value kUpdateOrder[] = {
    P::kFirma, P::kUlicaNr, P::kKod,  P::kMiasto,       P::kNip,      P::kImie,
    P::kNazwisko, P::kBank, P::kTel,  P::kMWystawienia, P::kNrKonta2, P::kNrKonta,
};

const char* const kNoConfigRow =
    "W pliku danych brak wiersza danych firmy. Niczego nie zapisano.";

// Why a typed NIP or account number is refused; "" when it is fine (an empty one is).
std::string NipProblem(const std::string& nip)
{
    // The check works on what DigitsOf gives, while the message quotes the text as it was typed.
    if (nip.empty() || Nip::IsValid(Nip::DigitsOf(nip)))
        return "";
    return "NIP „" + nip + "” jest nieprawidłowy: polski NIP to 10 cyfr, z których ostatnia jest cyfrą "
           "kontrolną pozostałych. Sprawdź, czy nie ma w nim literówki.";
}

std::string AccountProblem(const std::string& account)
{
    // An account that comes out empty is accepted, as the field is optional. Length is tested
    // before the check digits, so a number cut short is reported as too short and not as a typing
    // slip.
    const std::string number = BankAccount::Fa3Number(account);
    if (number.empty())
        return "";
    if (!BankAccount::FitsFa3(number))
        return "Numer rachunku „" + account + "” musi mieć od 10 do 34 cyfr i liter.";
    if (!BankAccount::ChecksOut(number))
        return "Numer rachunku „" + account + "” ma błędne cyfry kontrolne: sprawdź, czy nie ma w nim "
               "literówki (pieniądze nabywcy trafiłyby na inny rachunek).";
    return "";
}

} // namespace

PreferencesFirma::PreferencesFirma()
    : BWindow(kWindowFrame, "Ustawienia", B_FLOATING_WINDOW, B_NOT_RESIZABLE | B_NOT_ZOOMABLE),
      fDb(std::make_unique<dbSQL>())
{
    CreateGUI();
}

PreferencesFirma::~PreferencesFirma()
{
    // The destructor is defined here because the header only declares dbSQL, and unique_ptr needs
    // the complete type to delete it.
    fDb->close();
}

void PreferencesFirma::CreateGUI()
{
    BView* top = new BView(Bounds(), "preffirmadraw", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
    top->SetViewColor(kBackground);

    BBox* company = AddBox(top, BRect(10, 10, 490, 210), "Dane firmy");
    // The fields start with the stored values, so the row is read before they exist.
    LoadConfig();
    AddFields(company, 0, kCompanyFields);
    // Art. 21 ustawy o VAT: every invoice then says "metoda kasowa".
    fCashAccounting = new BCheckBox(BRect(20, 170, 460, 190), "kasowa", "Metoda kasowa", nullptr);
    // Only the starting state comes from the stored mark. WriteConfig asks the box itself, so
    // fCashAccountingMark does not follow the user's clicks.
    fCashAccounting->SetValue(fCashAccountingMark ? B_CONTROL_ON : B_CONTROL_OFF);
    company->AddChild(fCashAccounting);
    BBox* bank = AddBox(top, BRect(10, 220, 490, 340), "Bank");
    AddFields(bank, kCompanyFields, kAllFields);
    for (Value account : {kNrKonta, kNrKonta2})
        fFields[account]->TextView()->SetUpperCaseField(true);

    top->AddChild(new BButton(BRect(270, 350, 370, 350), "save", "Zapisz",
                              new BMessage(kMsgSaveConfig)));
    top->AddChild(new BButton(BRect(120, 350, 220, 350), "cancel", "Anuluj",
                              new BMessage(kMsgCancelConfig)));
    AddChild(top);
}

BBox* PreferencesFirma::AddBox(BView* parent, BRect frame, const char* label)
{
    BBox* box = new BBox(frame, "", B_FOLLOW_LEFT | B_FOLLOW_TOP);
    box->SetLabel(label);
    // The parent owns the box from here on; the returned pointer only serves to fill it.
    parent->AddChild(box);
    return box;
}

void PreferencesFirma::AddFields(BBox* box, int first, int end)
{
    for (int i = first; i < end; i++) {
        const FieldPlan& entry = kFields[i];
        BTextControl* control = new BTextControl(entry.frame, entry.name, entry.label,
                                                 fValues[entry.value].c_str(), nullptr);
        // Measured from dividerText and not from the label, so fields can line up: the three rows
        // of "Bank" share one text and their inputs start at the same place.
        control->SetDivider(be_plain_font->StringWidth(entry.dividerText));
        InitTextControl(control, entry.allowed, entry.maxBytes);
        box->AddChild(control);
        // Stored by value and not by i, as the two differ: row 2 of the table is kMiasto, which is
        // slot 3.
        fFields[entry.value] = control;
    }
}

void PreferencesFirma::Show(BRect mainFrame)
{
    // Moved before it is shown, so it does not appear elsewhere first. With a main frame ending at
    // 1024, 768 and a window of 500 by 380, the corner goes to 512 - 250 = 262 and 384 - 190 =
    // 194.
    PlaceOnMainFrame(this, mainFrame);
    BWindow::Show();
}

void PreferencesFirma::MessageReceived(BMessage* message)
{
    switch (message->what) {
    case kMsgSaveConfig:
        // A refused save keeps the window open with everything typed.
        if (SaveConfig())
            PostMessage(kMsgCancelConfig);
        break;
    case kMsgCancelConfig:
        // Posted, so the window closes only after this handler has returned. A successful save
        // comes through here as well.
        PostMessage(B_QUIT_REQUESTED);
        break;
    default:
        BWindow::MessageReceived(message);
    }
}

bool PreferencesFirma::LoadConfig()
{
    dbResult row = fDb->fetch_row(kSelectConfig);
    // Result rows count from 1 and columns from 0, as the Text call below shows.
    if (row.Rows() < 1)
        return false;
    for (int value = 0; value < kValueCount; value++)
        fValues[value] = row.Text(1, value);
    // The mark is not among the twelve values and has its own reader. Without row 1 it is not read
    // and stays off.
    SaleDetails(*fDb).ReadCashAccounting(&fCashAccountingMark);
    return true;
}

void PreferencesFirma::InitTextControl(BTextControl* control, const char* allowed,
                                       int32 maxBytes)
{
    ::InitTextControl(control, allowed, maxBytes);
}

void PreferencesFirma::ReadFields()
{
    for (int value = 0; value < kValueCount; value++)
        fValues[value] = fFields[value]->Text();
}

PreferencesFirma::WriteResult PreferencesFirma::WriteConfig()
{
    // Covers the check for the row, the update and the mark together. Each return before Commit
    // leaves the transaction to be rolled back, so the company data is never stored without the
    // mark.
    dbTransaction transaction(*fDb);
    if (!transaction.IsActive())
        return kFailed;
    dbResult row = fDb->fetch_row(kHasConfigRow);
    // A failed query is kept apart from a missing row, because SaveConfig explains the two with
    // different texts.
    if (!row.IsValid())
        return kFailed;
    // An update of no row would store nothing and look like success.
    if (row.Rows() < 1)
        return kNoRow;
    std::vector<dbValue> values;
    for (Value value : kUpdateOrder)
        values.emplace_back(fValues[value]);
    SaleDetails details(*fDb);
    // The mark is written only once the update has gone through. If details has no error text,
    // SaveConfig falls back on the connection's.
    if (!fDb->exec(kUpdateConfig, values) ||
        !details.WriteCashAccounting(fCashAccounting->Value() == B_CONTROL_ON)) {
        fError = details.Error();
        return kFailed;
    }
    if (!transaction.Commit())
        return kFailed;
    return kWritten;
}

bool PreferencesFirma::RefuseTyping()
{
    // All three marks go first: the checks below stop at the first refusal, so a field corrected
    // since the last attempt would otherwise keep its mark.
    for (Value value : {kNip, kNrKonta, kNrKonta2})
        MarkField(fFields[value], false);
    const std::string nip = NipProblem(fValues[kNip]);
    if (!nip.empty()) {
        RefuseField(fFields[kNip], nip);
        return true;
    }
    for (Value account : {kNrKonta, kNrKonta2}) {
        const std::string problem = AccountProblem(fValues[account]);
        if (!problem.empty()) {
            RefuseField(fFields[account], problem);
            return true;
        }
    }
    return false;
}

bool PreferencesFirma::SaveConfig()
{
    ReadFields();
    // A mistyped NIP or account would reach every invoice: said now, not when sending.
    if (RefuseTyping())
        return false;
    // Cleared for each attempt, or the reason of an earlier failure would hide the connection's
    // current text.
    fError.clear();
    // The transaction has ended (rolled back on failure) before an alert waits.
    switch (WriteConfig()) {
    case kWritten:
        return true;
    case kNoRow:
        ShowSettingsError(kNoConfigRow);
        return false;
    case kFailed:
        break;
    }
    ShowSettingsError(fError.empty() ? fDb->UserError().c_str() : fError.c_str());
    return false;
}
