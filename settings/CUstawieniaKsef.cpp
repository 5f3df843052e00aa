/*
 * Lets the user edit the KSeF settings, keep or remove a token and test the connection. The
 * constructor reads the stored settings and the company's NIP first, then builds the controls from
 * them. After that the controls hold the pending choice, which the Chosen methods read afresh for
 * the token lookups, the check and Save. The check runs in a worker and comes back as a message,
 * so the controls are changed from the window's message handling. fSettings holds what was last
 * read or written, and Save replaces it after a successful write.
 */
#include "settings/CUstawieniaKsef.h"

#include <openssl/crypto.h>

#include "ksef/cert/KsefCertificateStore.h"
#include "ksef/cert/KsefLoginChoice.h"
#include "settings/CWczytajCertyfikat.h"
#include "settings/KsefCertificateBox.h"
#include "settings/KsefLoginPrompt.h"
#include "settings/PlaceOnMainFrame.h"
#include "ksef/KsefReader.h"
#include "ksef/Nip.h"
#include "ksef/api/KsefEnvironment.h"
#include "ksef/api/KsefSender.h"
#include "ksef/api/KsefToken.h"
#include "ksef/api/KsefWorker.h"
#include "platform/app/AppDefs.h"
#include "platform/app/BMessage.h"
#include "platform/app/BMessenger.h"
#include "platform/interface/BAlert.h"
#include "platform/interface/BBox.h"
#include "platform/interface/BButton.h"
#include "platform/interface/BFont.h"
#include "platform/interface/BMenuField.h"
#include "platform/interface/BMenuItem.h"
#include "platform/interface/BPopUpMenu.h"
#include "platform/interface/BStringView.h"
#include "platform/interface/BTextControl.h"
#include "platform/interface/BTextView.h"
#include "platform/interface/FieldRefusal.h"
#include "platform/interface/InitTextControl.h"
#include "store/dbSQL.h"

namespace {

const BRect kWindowFrame(0, 0, 480, 542);
const rgb_color kBackground = {216, 216, 216, 255};

// The name is the value kept in the settings and handed to the KSeF classes; the label and the
// note are what the user reads.
struct EnvironmentChoice {
    const char* name;
    const char* label;
    const char* note;
};

// Menu items are added in this order and the marked index is used to read this table again, so the
// menu must hold exactly these entries in the same order.
const EnvironmentChoice kEnvironments[] = {
    {"test", "Testowe", "Faktury wysłane do środowiska testowego nie mają mocy prawnej."},
    {"demo", "Przedprodukcyjne", "Faktury wysłane do środowiska przedprodukcyjnego nie mają mocy prawnej."},
    {"prod", "Produkcyjne", "Faktury przyjęte w środowisku produkcyjnym mają moc prawną i są ostateczne."},
};

// Dashes and spaces may be typed for legibility; ChosenNip reduces the text to its digits.
const char* const kNipChars = "0123456789- ";
// FA(3)'s P_19A takes 256 characters; as many bytes never exceed them.
const int32 kZwBasisBytes = 256;
const char* const kNoKeyring =
    "Pęk kluczy nie działa: wpisany token zostanie tylko w pamięci, do końca pracy programu.";

void Say(const std::string& text, alert_type type)
{
    (new BAlert("Kolvex", text.c_str(), "OK", nullptr, nullptr, 0, type))->Go();
}

// Overwrites the characters before clearing, because clear alone may leave them in memory.
// OPENSSL_cleanse is used since a plain memset before a clear could be optimised away.
void Wipe(std::string* text)
{
    if (!text->empty())
        OPENSSL_cleanse(&(*text)[0], text->size());
    text->clear();
}

// An unknown name is shown as it is, so the question in RemoveToken always names an environment.
std::string EnvironmentLabel(const std::string& name)
{
    const KsefEnvironment* environment = KsefEnvironment::Find(name);
    return environment != nullptr ? environment->label : name;
}

} // namespace

CUstawieniaKsef::CUstawieniaKsef(BRect mainFrame, BLooper* mainWindow)
    : BWindow(kWindowFrame, "Ustawienia KSeF", B_FLOATING_WINDOW, B_NOT_RESIZABLE | B_NOT_ZOOMABLE),
      fMainFrame(mainFrame), fMainWindow(mainWindow), fDb(std::make_unique<dbSQL>())
{
    std::string error;
    KsefRegister ksef(*fDb);
    // True when the register exists and its settings were read. Save refuses to write otherwise,
    // so settings that could not be read are not overwritten with what the window shows.
    fHasRegister = ksef.HasRegister() && ksef.ReadSettings(&fSettings, &error);
    KsefSeller seller;
    // If the seller cannot be read, fCompanyNip stays empty and the window still opens.
    if (KsefReader(*fDb).ReadSeller(&seller, &error))
        fCompanyNip = Nip::DigitsOf(seller.nip);
    CreateGUI();
    AddShortcut(B_ESCAPE, 0, new BMessage(kMsgKsefCloseSettings));
}

CUstawieniaKsef::~CUstawieniaKsef()
{
    // The worker is ended first, while the rest of the window still exists, and then the
    // connection is closed.
    fCheck.reset();
    fDb->close();
}

void CUstawieniaKsef::CreateGUI()
{
    BView* top = new BView(Bounds(), "ustawieniaksefdraw", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
    top->SetViewColor(kBackground);
    CreateFirmBox(top);
    CreateInvoiceBox(top);
    // The box gets a function rather than a value, so each call sees the environment, NIP and
    // login as they stand in the window, saved or not. It also shares this window's connection.
    fCertificates = new KsefCertificateBox(BRect(10, 206, 470, 380), fMainFrame, *fDb, [this] { return OnlineChoice(); });
    top->AddChild(fCertificates);
    CreateTokenBox(top);
    fCheckButton = new BButton(BRect(10, 470, 150, 490), "sprawdz", "Sprawdź połączenie",
                               new BMessage(kMsgKsefCheck));
    top->AddChild(fCheckButton);
    fCheckResult = new BStringView(BRect(160, 466, 470, 502), "wynik", "");
    fCheckResult->SetWordWrap(true);
    top->AddChild(fCheckResult);
    top->AddChild(new BButton(BRect(270, 512, 360, 532), "cancel", "Anuluj",
                              new BMessage(kMsgKsefCloseSettings)));
    top->AddChild(new BButton(BRect(370, 512, 470, 532), "save", "Zapisz",
                              new BMessage(kMsgKsefSaveSettings)));
    AddChild(top);
    // These two read the menu, the NIP field and the token controls, so they must come after all
    // the boxes are built.
    ShowEnvironmentNote();
    ShowTokenPlace();
}

void CUstawieniaKsef::CreateFirmBox(BView* top)
{
    BBox* box = new BBox(BRect(10, 10, 470, 124), "", B_FOLLOW_LEFT | B_FOLLOW_TOP);
    box->SetLabel("KSeF");
    top->AddChild(box);
    fEnvironmentMenu = new BPopUpMenu("");
    for (const EnvironmentChoice& choice : kEnvironments) {
        BMenuItem* item = new BMenuItem(choice.label, new BMessage(kMsgKsefEnvironmentChosen));
        fEnvironmentMenu->AddItem(item);
        // If the stored name matches no entry, no item is marked here and ChosenEnvironment falls
        // back to the stored name.
        item->SetMarked(fSettings.environment == choice.name);
    }
    BMenuField* field =
        new BMenuField(BRect(20, 20, 300, 40), "srodowisko", "Środowisko: ", fEnvironmentMenu);
    // The three fields of this box take their divider from the same, longest label, so their
    // inputs line up.
    field->SetDivider(be_plain_font->StringWidth("NIP firmy w KSeF:   "));
    box->AddChild(field);
    // Where the chosen environment is: the program's own address, shown, never typed.
    fEnvironmentHost = new BStringView(BRect(310, 20, 450, 40), "adres", "");
    box->AddChild(fEnvironmentHost);
    fEnvironmentNote = new BStringView(BRect(20, 44, 450, 60), "uwaga", "");
    box->AddChild(fEnvironmentNote);
    // An empty contextNip means the company's own NIP, so that one is shown; Save turns it back
    // into an empty value.
    const std::string nip = fSettings.contextNip.empty() ? fCompanyNip : fSettings.contextNip;
    fNip = new BTextControl(BRect(20, 70, 300, 90), "nip", "NIP firmy w KSeF: ", nip.c_str(),
                            new BMessage(kMsgKsefNipCommitted));
    fNip->SetDivider(be_plain_font->StringWidth("NIP firmy w KSeF:   "));
    // Thirteen characters fit ten digits with three separators, as in 3-3-2-2 grouping: 10 + 3 =
    // 13.
    InitTextControl(fNip, kNipChars, 13);
    box->AddChild(fNip);
    box->AddChild(new BStringView(BRect(310, 70, 450, 90), "nipuwaga", "(domyślnie NIP firmy)"));
    AddLoginField(box);
}

void CUstawieniaKsef::AddLoginField(BBox* box)
{
    fLoginMenu = new BPopUpMenu("");
    for (const char* label : {"certyfikatem KSeF", "tokenem KSeF"})
        fLoginMenu->AddItem(new BMenuItem(label, new BMessage(kMsgKsefLoginChosen)));
    // Item 0 is the certificate and item 1 the token; ChosenLogin relies on that order. Any stored
    // value other than "token" selects the certificate.
    fLoginMenu->ItemAt(fSettings.login == "token" ? 1 : 0)->SetMarked(true);
    BMenuField* field = new BMenuField(BRect(20, 94, 300, 114), "logowanie", "Logowanie: ", fLoginMenu);
    field->SetDivider(be_plain_font->StringWidth("NIP firmy w KSeF:   "));
    box->AddChild(field);
}

void CUstawieniaKsef::CreateInvoiceBox(BView* top)
{
    BBox* box = new BBox(BRect(10, 132, 470, 198), "", B_FOLLOW_LEFT | B_FOLLOW_TOP);
    box->SetLabel("Faktury");
    top->AddChild(box);
    // No message is attached: the text is read when Save runs.
    fZwBasis = new BTextControl(BRect(20, 20, 440, 40), "zwolnienie",
                                "Podstawa zwolnienia z VAT (dla stawki zw): ", fSettings.zwBasis.c_str(),
                                nullptr);
    fZwBasis->SetDivider(be_plain_font->StringWidth("Podstawa zwolnienia z VAT (dla stawki zw):  "));
    InitTextControl(fZwBasis, "", kZwBasisBytes);
    box->AddChild(fZwBasis);
    box->AddChild(new BStringView(BRect(20, 44, 450, 60), "zwolnienieuwaga",
                                  "Przepis, na którym opiera się zwolnienie, np. art. 113 ust. 1 ustawy o VAT."));
}

void CUstawieniaKsef::CreateTokenBox(BView* top)
{
    BBox* box = new BBox(BRect(10, 388, 470, 460), "", B_FOLLOW_LEFT | B_FOLLOW_TOP);
    box->SetLabel("Token KSeF");
    top->AddChild(box);
    fToken = new BTextControl(BRect(20, 20, 270, 40), "token", "Token: ", "", nullptr);
    fToken->SetDivider(be_plain_font->StringWidth("Token:   "));
    // Disabled until "Zmień", because the field first shows a description of where the token is,
    // not a token.
    fToken->SetEnabled(false);
    box->AddChild(fToken);
    fChangeButton =
        new BButton(BRect(280, 20, 360, 40), "zmien", "Zmień", new BMessage(kMsgKsefTokenChange));
    fRemoveButton =
        new BButton(BRect(370, 20, 450, 40), "usun", "Usuń", new BMessage(kMsgKsefTokenRemove));
    box->AddChild(fChangeButton);
    box->AddChild(fRemoveButton);
    fKeyringNote = new BStringView(BRect(20, 46, 450, 66), "pekkluczy", "");
    box->AddChild(fKeyringNote);
}

void CUstawieniaKsef::Show()
{
    PlaceOnMainFrame(this, fMainFrame);
    BWindow::Show();
}

void CUstawieniaKsef::MessageReceived(BMessage* message)
{
    switch (message->what) {
    case kMsgKsefEnvironmentChosen:
        ShowEnvironmentNote();
        ShowTokenPlace();
        break;
    // Nothing on screen depends on the login method; it is read from the menu when the check or
    // Save needs it.
    case kMsgKsefLoginChosen:
        break;
    case kMsgKsefCertificatesChanged:
        CertificatesChanged(message);
        break;
    case kMsgKsefNipCommitted:
        ShowTokenPlace();
        break;
    case kMsgKsefTokenChange:
        ChangeToken();
        break;
    case kMsgKsefTokenRemove:
        RemoveToken();
        break;
    case kMsgKsefCheck:
        StartCheck();
        break;
    case kMsgKsefChecked:
        CheckEnded(message);
        break;
    case kMsgKsefSaveSettings:
        // The window closes after a successful save; a refusal leaves it open with the typed
        // values.
        if (Save())
            PostMessage(kMsgKsefCloseSettings);
        break;
    case kMsgKsefCloseSettings:
        PostMessage(B_QUIT_REQUESTED);
        break;
    default:
        BWindow::MessageReceived(message);
        break;
    }
}

std::string CUstawieniaKsef::ChosenEnvironment() const
{
    const int32 marked = fEnvironmentMenu->FindMarkedIndex();
    return marked >= 0 ? kEnvironments[marked].name : fSettings.environment;
}

// Returns bare digits, so "123-456-32-18" and "1234563218" lead to the same token and the same
// settings.
std::string CUstawieniaKsef::ChosenNip() const { return Nip::DigitsOf(fNip->Text()); }

std::string CUstawieniaKsef::ChosenLogin() const
{
    return fLoginMenu->FindMarkedIndex() == 1 ? "token" : "cert";
}

// Built from the controls, not from fSettings, so a choice can be tried before it is saved.
KsefOnlineChoice CUstawieniaKsef::OnlineChoice() const
{
    KsefOnlineChoice choice;
    choice.options.dataFile = dbSQL::DataFilePath();
    choice.options.environment = ChosenEnvironment();
    // The address is set here for the test environment alone; for the others this field keeps its
    // default.
    if (choice.options.environment == "test")
        choice.options.apiAddress = KsefEnvironment::TestAddress();
    // In milliseconds: 30000 is half a minute.
    choice.options.timeoutMs = 30000;
    // With the field left empty, the company's NIP stands in.
    choice.nip = ChosenNip().empty() ? fCompanyNip : ChosenNip();
    choice.way = KsefLoginChoice::WayOf(ChosenLogin());
    return choice;
}

void CUstawieniaKsef::CertificatesChanged(BMessage* message)
{
    fCertificates->Refresh();
    std::string type;
    // A login certificate kept is the way to log in from now on (the store set it so).
    KsefHeldCertificate held;
    std::string error;
    // The message alone is not enough: the login method changes when the message names the
    // authentication type and such a certificate is really found in the store.
    if (message->FindString("type", &type) == B_OK && type == "authentication" &&
        KsefCertificateStore(*fDb).Find(KsefCertificateType::kAuthentication, &held, &error)) {
        fLoginMenu->ItemAt(0)->SetMarked(true);
        fSettings.login = "cert";
    }
    if (fMainWindow != nullptr)
        fMainWindow->PostMessage(kMsgKsefSettingsChanged);
}

bool CUstawieniaKsef::Checking() const { return fCheck && fCheck->Running(); }

// The host is derived from the environment's address on each change, so the note and the host
// always describe the same choice.
void CUstawieniaKsef::ShowEnvironmentNote()
{
    const int32 marked = fEnvironmentMenu->FindMarkedIndex();
    fEnvironmentNote->SetText(marked >= 0 ? kEnvironments[marked].note : "");
    fEnvironmentHost->SetText(KsefEnvironment::HostOf(KsefEnvironment::AddressFor(ChosenEnvironment())).c_str());
}

void CUstawieniaKsef::ShowTokenPlace()
{
    const bool keyring = KsefToken::KeyringAvailable();
    fKeyringNote->SetText(keyring ? "" : kNoKeyring);
    // During editing the field holds what the user is typing, and the description below would
    // replace it. The keyring note above is still refreshed.
    if (Editing())
        return;
    const char* place = "brak — kliknij „Zmień” i wpisz token";
    switch (KsefToken::Where(ChosenEnvironment(), ChosenNip())) {
    case KsefToken::kKeyring:
        place = "zapisany w pęku kluczy";
        break;
    case KsefToken::kMemory:
        place = "w pamięci, do końca pracy programu";
        break;
    case KsefToken::kNone:
        break;
    }
    fToken->SetText(place);
    // "Usuń" is enabled just when a token is found for this very pair of environment and NIP, so
    // it has to be set again whenever either changes.
    fRemoveButton->SetEnabled(KsefToken::Where(ChosenEnvironment(), ChosenNip()) != KsefToken::kNone);
}

void CUstawieniaKsef::ChangeToken()
{
    // From here on the field's content counts as a typed token for StartCheck and Save, so the
    // description must be cleared and typing hidden before the field is enabled.
    fEditingToken = true;
    fToken->SetText("");
    fToken->TextView()->HideTyping(true);
    fToken->SetEnabled(true);
    fToken->MakeFocus(true);
    fChangeButton->SetEnabled(false);
}

void CUstawieniaKsef::RemoveToken()
{
    const std::string environment = ChosenEnvironment(), nip = ChosenNip();
    const std::string question = "Usunąć token KSeF dla środowiska " + EnvironmentLabel(environment) +
                                 " i NIP " + nip + "?\n\nBez tokenu faktur nie da się wysłać.";
    // Go returns the index of the button pressed: 0 is "Usuń", and any other result leaves the
    // token alone.
    if ((new BAlert("Kolvex", question.c_str(), "Usuń", "Anuluj", nullptr, 0, B_WARNING_ALERT))->Go() != 0)
        return;
    std::string error;
    if (!KsefToken::Forget(environment, nip, &error))
        Say("Nie usunięto tokenu: " + error, B_STOP_ALERT);
    // Runs after a failure too, so the field shows what is really kept.
    ShowTokenPlace();
}

void CUstawieniaKsef::StartCheck()
{
    // One check at a time: assigning a new worker to fCheck would destroy the one still running.
    if (Checking())
        return;
    const KsefOnlineChoice choice = OnlineChoice();
    KsefLogin login;
    std::string problem;
    // A token just typed is tried first, which lets the user test it before saving. If the field
    // is empty, the kept token is looked up instead.
    if (choice.way == KsefLogin::kToken && Editing() && *fToken->Text() != '\0') {
        login = KsefLogin::WithToken(fToken->Text());
    } else if (choice.way == KsefLogin::kToken) {
        std::string token;
        if (!KsefToken::Find(ChosenEnvironment(), ChosenNip(), &token, &problem)) {
            fCheckResult->SetText(problem.empty() ? "Brak tokenu: kliknij „Zmień” i wpisz token." : problem.c_str());
            return;
        }
        login = KsefLogin::WithToken(token);
        // The login now carries the token, so this separate copy is no longer needed.
        Wipe(&token);
    } else if (!KsefLoginPrompt::Ready(choice, this, fMainFrame, new BMessage(kMsgKsefCheck), &login, &problem)) {
        if (!problem.empty())
            fCheckResult->SetText(problem.c_str());
        return;
    }
    KsefSendOptions options = choice.options;
    options.contextNip = ChosenNip();
    fCheckButton->SetEnabled(false);
    fCheckResult->SetText("Sprawdzanie połączenia z KSeF…");
    // The worker answers through a messenger, as a message to this window, instead of changing the
    // controls from its own thread.
    const BMessenger self(this);
    // Everything is captured by value because StartCheck returns while the worker runs. The lambda
    // is mutable so that it can wipe its own copy of the login when the check is over.
    fCheck = std::make_unique<KsefWorker>([options, login, self](const std::atomic<bool>& cancel) mutable {
        KsefOutcome outcome = KsefSender::CheckConnection(options, login, &cancel);
        login.Wipe();
        BMessage said(kMsgKsefChecked);
        said.AddBool("ok", outcome.ok);
        said.AddString("message", outcome.message);
        self.SendMessage(&said);
    });
    // Wipes the copy left in this method; the worker's copy is separate and still in use.
    login.Wipe();
}

void CUstawieniaKsef::CheckEnded(BMessage* message)
{
    std::string said;
    message->FindString("message", &said);
    fCheckResult->SetText(said.c_str());
    // Counterpart of the disabling in StartCheck; it happens for a failed check as well as a good
    // one.
    fCheckButton->SetEnabled(true);
}

// Checks the NIP and the register first, then writes the settings, then keeps a typed token, and
// last tells the main window. A refusal at the first two steps leaves the stored data unchanged.
bool CUstawieniaKsef::Save()
{
    const std::string nip = ChosenNip();
    // An empty field passes, because it stands for the company's own NIP.
    if (!nip.empty() && !Nip::IsValid(nip)) {
        RefuseField(fNip, "NIP „" + std::string(fNip->Text()) +
                              "” jest niepoprawny: potrzeba dziesięciu cyfr z właściwą cyfrą kontrolną.");
        return false;
    }
    MarkField(fNip, false);
    if (!fHasRegister) {
        Say("Plik danych nie ma rejestru KSeF (jest tylko do odczytu albo nie dało się go przygotować).\n"
            "Ustawień nie zapisano.",
            B_STOP_ALERT);
        return false;
    }
    // Works on a copy that starts from fSettings, so fields this window does not edit are carried
    // over and a failed write leaves fSettings as it was.
    KsefSettings settings = fSettings;
    settings.environment = ChosenEnvironment();
    // The company's own NIP is kept as "the company's": it follows the company data.
    settings.contextNip = nip == fCompanyNip ? std::string() : nip;
    settings.zwBasis = fZwBasis->Text();
    settings.login = ChosenLogin();
    std::string error;
    if (!KsefRegister(*fDb).WriteSettings(settings, &error)) {
        Say("Nie zapisano ustawień KSeF: " + error, B_STOP_ALERT);
        return false;
    }
    fSettings = settings;
    // Leaving the token field empty after "Zmień" keeps whatever token was there before.
    if (Editing() && *fToken->Text() != '\0') {
        std::string token = fToken->Text();
        // Filed under the environment and NIP just saved, the same pair ShowTokenPlace and
        // StartCheck use to find it.
        const bool kept = KsefToken::Keep(settings.environment, nip, token, &error);
        // Wiped before the result is examined, so the failing path does not leave this copy
        // behind.
        Wipe(&token);
        if (!kept) {
            Say("Ustawienia zapisano, ale tokenu nie: " + error, B_STOP_ALERT);
            return false;
        }
        fToken->SetText("");
    }
    if (fMainWindow != nullptr)
        fMainWindow->PostMessage(kMsgKsefSettingsChanged);
    return true;
}
