/*
 * Asks for the password of a KSeF certificate's key and tries it on that key. The constructor
 * looks up the certificate to word the question, and Show places the window and focuses the field.
 * Enter and "Dalej" send one and the same message, which leads to Try. A refusal stays on screen
 * for another attempt; success sends the waiting message to its target and queues the window's own
 * closing.
 */
#include "settings/CHasloKlucza.h"

#include "ksef/api/KsefCrypto.h"
#include "ksef/cert/KsefCertificateStore.h"
#include "platform/app/AppDefs.h"
#include "platform/app/BMessage.h"
#include "platform/interface/BButton.h"
#include "platform/interface/BFont.h"
#include "platform/interface/BStringView.h"
#include "platform/interface/BTextControl.h"
#include "platform/interface/BTextView.h"
#include "platform/interface/InitTextControl.h"
#include "settings/PlaceOnMainFrame.h"
#include "store/dbSQL.h"

namespace {

const BRect kWindowFrame(0, 0, 420, 160);
const rgb_color kBackground = {216, 216, 216, 255};
// The limit counts bytes, not letters: in UTF-8 a letter such as "ł" takes two, so 1000 bytes hold
// 500 of them.
const int32 kPasswordBytes = 1000;

// Opens a connection of its own, which ends with the function. When the lookup fails, its error
// text is dropped and a general question is asked, so the window can still be used.
std::string Question(KsefCertificateType type)
{
    dbSQL db(dbSQL::DataFilePath(), dbSQL::kReadWrite);
    KsefHeldCertificate held;
    std::string error;
    if (!KsefCertificateStore(db).Find(type, &held, &error))
        return "Podaj hasło klucza certyfikatu KSeF.";
    return "Klucz certyfikatu KSeF nr " + held.certificate.SerialHex() + " jest w pliku " + held.keyPath +
           ".\nPodaj jego hasło: program zapamięta je do końca pracy.";
}

} // namespace

// Takes ownership of then, which may be null: in that case a right password just closes the
// window.
CHasloKlucza::CHasloKlucza(BRect mainFrame, KsefCertificateType type, BMessenger target, BMessage* then)
    : BWindow(kWindowFrame, "Hasło klucza certyfikatu", B_FLOATING_WINDOW, B_NOT_RESIZABLE | B_NOT_ZOOMABLE),
      fMainFrame(mainFrame), fType(type), fTarget(target), fThen(then)
{
    BView* top = new BView(Bounds(), "haslokluczadraw", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
    top->SetViewColor(kBackground);
    BStringView* question = new BStringView(BRect(10, 8, 410, 56), "pytanie", Question(type).c_str());
    question->SetWordWrap(true);
    top->AddChild(question);
    fPassword = new BTextControl(BRect(10, 64, 410, 84), "haslo", "Hasło klucza: ", "",
                                 new BMessage(kMsgKsefPasswordGiven));
    fPassword->SetDivider(be_plain_font->StringWidth("Hasło klucza:   "));
    InitTextControl(fPassword, "", kPasswordBytes);
    fPassword->TextView()->HideTyping(true);
    top->AddChild(fPassword);
    fProblem = new BStringView(BRect(10, 90, 410, 122), "blad", "");
    fProblem->SetWordWrap(true);
    top->AddChild(fProblem);
    top->AddChild(new BButton(BRect(220, 130, 310, 150), "cancel", "Anuluj", new BMessage(kMsgKsefPasswordClose)));
    top->AddChild(new BButton(BRect(320, 130, 410, 150), "dalej", "Dalej", new BMessage(kMsgKsefPasswordGiven)));
    AddChild(top);
    AddShortcut(B_ESCAPE, 0, new BMessage(kMsgKsefPasswordClose));
}

CHasloKlucza::~CHasloKlucza() = default;

// Focus is set after BWindow::Show, so the user can type at once.
void CHasloKlucza::Show()
{
    PlaceOnMainFrame(this, fMainFrame);
    BWindow::Show();
    fPassword->MakeFocus(true);
}

void CHasloKlucza::MessageReceived(BMessage* message)
{
    switch (message->what) {
    case kMsgKsefPasswordGiven:
        Try();
        break;
    case kMsgKsefPasswordClose:
        PostMessage(B_QUIT_REQUESTED);
        break;
    default:
        BWindow::MessageReceived(message);
        break;
    }
}

void CHasloKlucza::Try()
{
    // Enter, or the focus leaving the field, and then "Dalej" may each ask: once is enough.
    if (fDone)
        return;
    // The password is copied out of the field, so this copy has to be wiped separately from the
    // field's text.
    std::string password = fPassword->Text(), error;
    if (password.empty()) {
        fProblem->SetText("Wpisz hasło klucza.");
        return;
    }
    dbSQL db(dbSQL::DataFilePath(), dbSQL::kReadWrite);
    KsefCredential credential;
    // A right password opens the key and is held for the run.
    const bool opened = KsefCertificateStore(db).Open(fType, password, &credential, &error);
    // Wiped before the result is looked at, so the refused and the accepted path both leave no
    // text in this copy.
    KsefCrypto::Wipe(&password);
    if (!opened) {
        fProblem->SetText(error.c_str());
        fPassword->MakeFocus(true);
        return;
    }
    // Set before the field is cleared and the messages go out, so a second request already queued
    // returns at the top and then is not sent twice.
    fDone = true;
    fPassword->SetText("");
    if (fThen)
        fTarget.SendMessage(fThen.get());
    PostMessage(B_QUIT_REQUESTED);
}
