/*
 * Collects the type, name, key algorithm and password of a certificate request and carries it out
 * on a KsefWorker, so the window stays responsive. Send checks the input, obtains a login and
 * starts the worker. The worker uses its own copies of the data and does not touch the controls:
 * it reports through progress and done messages, which MessageReceived turns into text and a call
 * to Done. The send button is disabled from the start of the work until Done. The owner is
 * notified only when the certificate has been both issued and stored.
 */
#include "settings/CWniosekCertyfikat.h"

#include "ksef/api/KsefCrypto.h"
#include "ksef/api/KsefWorker.h"
#include "ksef/cert/KsefCertificateStore.h"
#include "ksef/cert/KsefEnrollment.h"
#include "ksef/cert/KsefOnline.h"
#include "platform/app/AppDefs.h"
#include "platform/app/BMessage.h"
#include "platform/interface/BButton.h"
#include "platform/interface/BFont.h"
#include "platform/interface/BMenuField.h"
#include "platform/interface/BMenuItem.h"
#include "platform/interface/BPopUpMenu.h"
#include "platform/interface/BStringView.h"
#include "platform/interface/BTextControl.h"
#include "platform/interface/BTextView.h"
#include "platform/interface/InitTextControl.h"
#include "settings/CWczytajCertyfikat.h"
#include "settings/PlaceOnMainFrame.h"
#include "store/dbSQL.h"

namespace {

const BRect kWindowFrame(0, 0, 440, 320);
const rgb_color kBackground = {216, 216, 216, 255};
// The longest label with extra spaces; its width is the label room shared by the menus and the
// text fields.
const char* const kDivider = "Hasło nowego klucza:   ";
const int32 kNameBytes = 200;
const int32 kPasswordBytes = 1000;

// Builds a labelled pop-up menu and returns the menu, not the field around it, because callers
// later ask it for the marked index. Items carry no message: a choice has no effect until Send
// reads it. marked counts from 0, so 1 with two items marks the second.
BMenu* AddMenu(BView* top, float y, const char* name, const char* label, std::initializer_list<const char*> items,
               int32 marked)
{
    BMenu* menu = new BPopUpMenu("");
    int32 index = 0;
    for (const char* item : items) {
        BMenuItem* added = new BMenuItem(item, nullptr);
        menu->AddItem(added);
        added->SetMarked(index++ == marked);
    }
    BMenuField* field = new BMenuField(BRect(10, y, 330, y + 20), name, label, menu);
    field->SetDivider(be_plain_font->StringWidth(kDivider));
    top->AddChild(field);
    return menu;
}

BTextControl* AddField(BView* top, float y, const char* name, const char* label, const char* text, int32 bytes,
                       bool hidden)
{
    BTextControl* field = new BTextControl(BRect(10, y, 430, y + 20), name, label, text, nullptr);
    field->SetDivider(be_plain_font->StringWidth(kDivider));
    InitTextControl(field, "", bytes);
    field->TextView()->HideTyping(hidden);
    top->AddChild(field);
    return field;
}

} // namespace

CWniosekCertyfikat::CWniosekCertyfikat(BRect mainFrame, KsefCertificateType type, const KsefOnlineChoice& choice,
                                       BMessenger owner)
    : BWindow(kWindowFrame, "Wniosek o certyfikat KSeF", B_FLOATING_WINDOW, B_NOT_RESIZABLE | B_NOT_ZOOMABLE),
      fMainFrame(mainFrame), fChoice(choice), fOwner(owner)
{
    BView* top = new BView(Bounds(), "wniosekcertyfikatdraw", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
    top->SetViewColor(kBackground);
    BStringView* about = new BStringView(
        BRect(10, 8, 430, 56), "opis",
        "KSeF wyda certyfikat na dane certyfikatu, którym program się loguje. Para kluczy powstanie na tym "
        "komputerze: klucz prywatny go nie opuści i zostanie zaszyfrowany podanym hasłem.");
    about->SetWordWrap(true);
    top->AddChild(about);
    // Send relies on this item order: index 1 means offline, anything else authentication. The
    // type passed in decides only the initial mark and the suggested name below; a later choice in
    // the menu leaves the name as it is.
    fTypeMenu = AddMenu(top, 62, "rodzaj", "Rodzaj: ", {"Uwierzytelnianie (logowanie)", "Offline (faktury offline)"},
                        type == KsefCertificateType::kOffline ? 1 : 0);
    fName = AddField(top, 88, "nazwa", "Nazwa certyfikatu: ",
                     type == KsefCertificateType::kOffline ? "Kolvex Offline" : "Kolvex Uwierzytelnianie", kNameBytes,
                     false);
    // Index 1 is read in Send as RSA 2048, anything else as EC P-256, so a new item needs a new
    // case there.
    fKeyMenu = AddMenu(top, 114, "klucz", "Klucz: ", {"EC P-256 (zalecany)", "RSA 2048"}, 0);
    fPassword = AddField(top, 140, "haslo", "Hasło nowego klucza: ", "", kPasswordBytes, true);
    fRepeat = AddField(top, 166, "powtorz", "Powtórz hasło: ", "", kPasswordBytes, true);
    fProgress = new BStringView(BRect(10, 194, 430, 282), "postep", "");
    fProgress->SetWordWrap(true);
    top->AddChild(fProgress);
    top->AddChild(new BButton(BRect(230, 290, 320, 310), "zamknij", "Zamknij", new BMessage(kMsgKsefRequestClose)));
    fSend = new BButton(BRect(330, 290, 430, 310), "wyslij", "Wyślij wniosek", new BMessage(kMsgKsefRequestSend));
    top->AddChild(fSend);
    AddChild(top);
    AddShortcut(B_ESCAPE, 0, new BMessage(kMsgKsefRequestClose));
}

// Ends the worker explicitly while the window's other members still exist, instead of leaving it
// to the order of member destruction.
CWniosekCertyfikat::~CWniosekCertyfikat()
{
    fWork.reset();
}

void CWniosekCertyfikat::Show()
{
    PlaceOnMainFrame(this, fMainFrame);
    BWindow::Show();
}

// Both tests are needed: fWork is null until the first Send, and afterwards a finished worker
// stays in it until the next one replaces it.
bool CWniosekCertyfikat::Working() const
{
    return fWork && fWork->Running();
}

void CWniosekCertyfikat::MessageReceived(BMessage* message)
{
    std::string step;
    switch (message->what) {
    case kMsgKsefRequestSend:
        Send();
        break;
    case kMsgKsefRequestProgress:
        if (message->FindString("step", &step) == B_OK)
            fProgress->SetText(step.c_str());
        break;
    case kMsgKsefRequestDone:
        Done(message);
        break;
    case kMsgKsefRequestClose:
        PostMessage(B_QUIT_REQUESTED);
        break;
    default:
        BWindow::MessageReceived(message);
        break;
    }
}

// Goes from cheap checks to costly ones: name, passwords, login, and only then the work. The
// password fields are emptied once everything has passed, so a refusal along the way leaves them
// filled for another try.
void CWniosekCertyfikat::Send()
{
    // The disabled button alone is not enough, since the same command code is also handed to the
    // login prompt below and can arrive without a click.
    if (Working())
        return;
    KsefEnrollmentRequest request;
    request.type = fTypeMenu->FindMarkedIndex() == 1 ? KsefCertificateType::kOffline
                                                     : KsefCertificateType::kAuthentication;
    request.name = fName->Text();
    request.algorithm = fKeyMenu->FindMarkedIndex() == 1 ? KsefPrivateKey::kRsa2048 : KsefPrivateKey::kEcP256;
    std::string problem;
    if (!KsefEnrollment::CheckName(request.name, &problem)) {
        fProgress->SetText(("Popraw nazwę: " + problem + ".").c_str());
        return;
    }
    // An empty first field is refused whatever the second holds; otherwise the two must match byte
    // for byte, so "abc" and "abC" count as different.
    if (*fPassword->Text() == '\0' || std::string(fPassword->Text()) != fRepeat->Text()) {
        fProgress->SetText(*fPassword->Text() == '\0' ? "Wpisz hasło nowego klucza (dwa razy)."
                                                      : "Hasła się różnią: wpisz to samo hasło dwa razy.");
        return;
    }
    KsefLogin login;
    // The prompt is given this window's own send command. When that message is delivered, Send
    // runs again from the top and reads the fields afresh, which is why nothing has been cleared
    // yet.
    if (!KsefLoginPrompt::Ready(fChoice, this, fMainFrame, new BMessage(kMsgKsefRequestSend), &login, &problem)) {
        fProgress->SetText(problem.c_str());
        return;
    }
    std::string password = fPassword->Text();
    fPassword->SetText("");
    fRepeat->SetText("");
    fSend->SetEnabled(false);
    fProgress->SetText("Łączenie z KSeF…");
    // The worker gets a messenger and a copy of the choice, not the window pointer, so its code
    // reads no window members from another thread.
    const BMessenger self(this);
    const KsefOnlineChoice choice = fChoice;
    // The lambda is mutable because it wipes its own captured copies of the password and login at
    // the end. The cancel flag is passed on to KsefOnline::Run.
    fWork = std::make_unique<KsefWorker>([choice, login, request, password, self](const std::atomic<bool>& cancel) mutable {
        KsefCredential made;
        KsefOutcome outcome = KsefOnline::Run(choice.options, choice.nip, login, &cancel, [&](KsefClient& client) {
            return KsefEnrollment::Run(client, request, choice.options.policy, [&](const std::string& step) {
                BMessage progress(kMsgKsefRequestProgress);
                progress.AddString("step", step);
                self.SendMessage(&progress);
            }, &made);
        });
        std::string error;
        KsefHeldCertificate held;
        // Issuing and storing are separate steps that share outcome.ok. If KSeF issued the
        // certificate but Keep failed, ok turns false and the message names the serial number, so
        // the issued certificate can still be identified in KSeF.
        if (outcome.ok) {
            // The worker opens its own connection from the data file path instead of sharing one
            // with the window's thread.
            dbSQL db(choice.options.dataFile, dbSQL::kReadWrite);
            outcome.ok = KsefCertificateStore(db).Keep(made, password, request.name,
                                                       KsefCertificateStore::KeyFolderOf(choice.options.dataFile),
                                                       &held, &error);
            outcome.message = outcome.ok ? "KSeF wydał certyfikat i program go zapisał.\n" + held.Describe()
                                         : "KSeF wydał certyfikat nr " + made.certificate.SerialHex() +
                                               ", ale nie zapisano go: " + error;
        } else {
            outcome.message = "Nie uzyskano certyfikatu: " + outcome.message;
        }
        KsefCrypto::Wipe(&password);
        login.Wipe();
        BMessage done(kMsgKsefRequestDone);
        done.AddBool("ok", outcome.ok);
        done.AddString("message", outcome.message);
        // The type comes from the request, not from the menu, because the menu can be changed
        // while the work is running. Done passes it on to the owner.
        done.AddString("type", KsefCertificate::TypeName(request.type));
        self.SendMessage(&done);
    });
    // Wipes only Send's copy; the lambda captured the password by value, so the worker still has
    // its own.
    KsefCrypto::Wipe(&password);
}

// Handles the end of the work in the window's message loop. A missing "ok" counts as failure. The
// result is shown and the button enabled again in either case, but the owner hears only of
// success, and the window stays open so the text can be read.
void CWniosekCertyfikat::Done(BMessage* message)
{
    bool ok = false;
    std::string said, type;
    message->FindBool("ok", &ok);
    message->FindString("message", &said);
    message->FindString("type", &type);
    fProgress->SetText(said.c_str());
    fSend->SetEnabled(true);
    if (!ok)
        return;
    BMessage changed(kMsgKsefCertificatesChanged);
    changed.AddString("type", type);
    fOwner.SendMessage(&changed);
}
