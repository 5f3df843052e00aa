/*
 * Gathers file paths and a password in a small window and passes them to
 * KsefCertificateStore::Import for the certificate type given at construction. Buttons, the Escape
 * shortcut and the file panels all post messages to the window; MessageReceived copies chosen
 * paths into the text fields and calls Load when asked. The numbers 0, 1 and 2 tie together a path
 * field, its choose button, its panel and its row in kKinds, and travel in messages as "field". A
 * refusal in Load leaves the window open with the reason in fResult; a success notifies the owner,
 * and then the window quits.
 */
#include "settings/CWczytajCertyfikat.h"

#include "ksef/api/KsefCrypto.h"
#include "ksef/cert/KsefCertificateStore.h"
#include "platform/app/AppDefs.h"
#include "platform/app/BMessage.h"
#include "platform/interface/BAlert.h"
#include "platform/interface/BButton.h"
#include "platform/interface/BFont.h"
#include "platform/interface/BStringView.h"
#include "platform/interface/BTextControl.h"
#include "platform/interface/BTextView.h"
#include "platform/interface/InitTextControl.h"
#include "platform/storage/BFilePanel.h"
#include "settings/PlaceOnMainFrame.h"
#include "store/dbSQL.h"

namespace {

const BRect kWindowFrame(0, 0, 480, 256);
const rgb_color kBackground = {216, 216, 216, 255};
const int32 kPathBytes = 4096;
const int32 kPasswordBytes = 1000;
// The key field's label with extra spaces. Its width in the plain font is the label room of all
// four text fields, so their input areas line up.
const char* const kDivider = "Klucz prywatny:   ";

struct FileKind {
    const char* title;
    const char* filter;
};

// Row order is the "field" number: 0 certificate, 1 key, 2 PKCS#12. It has to match fFields and
// fPanels, and the constructor's loop reads exactly these three rows.
const FileKind kKinds[] = {
    {"Plik certyfikatu KSeF", "Certyfikaty (*.crt *.cer *.pem *.der);;Wszystkie pliki (*)"},
    {"Plik klucza prywatnego", "Klucze prywatne (*.key *.pem *.p8);;Wszystkie pliki (*)"},
    {"Plik PKCS#12", "PKCS#12 (*.p12 *.pfx);;Wszystkie pliki (*)"},
};

} // namespace

CWczytajCertyfikat::CWczytajCertyfikat(BRect mainFrame, KsefCertificateType type, BMessenger owner)
    : BWindow(kWindowFrame, "Wczytaj certyfikat KSeF", B_FLOATING_WINDOW, B_NOT_RESIZABLE | B_NOT_ZOOMABLE),
      fMainFrame(mainFrame), fType(type), fOwner(owner)
{
    BView* top = new BView(Bounds(), "wczytajcertyfikatdraw", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
    top->SetViewColor(kBackground);
    const std::string about = std::string("Rodzaj: ") + KsefCertificate::TypeLabel(type) +
                              ". Certyfikat z Aplikacji Podatnika KSeF: plik certyfikatu (.crt, .cer, .pem) i plik "
                              "klucza prywatnego (.key) albo jeden plik PKCS#12 (.p12, .pfx).";
    BStringView* note = new BStringView(BRect(10, 8, 470, 40), "opis", about.c_str());
    note->SetWordWrap(true);
    top->AddChild(note);
    fFields[0] = AddPathField(top, 48, "plikcertyfikatu", "Certyfikat: ", 0);
    fFields[1] = AddPathField(top, 74, "plikklucza", "Klucz prywatny: ", 1);
    fFields[2] = AddPathField(top, 108, "plikp12", "albo PKCS#12: ", 2);
    fPassword = new BTextControl(BRect(10, 142, 370, 162), "haslo", "Hasło klucza: ", "", nullptr);
    fPassword->SetDivider(be_plain_font->StringWidth(kDivider));
    InitTextControl(fPassword, "", kPasswordBytes);
    fPassword->TextView()->HideTyping(true);
    top->AddChild(fPassword);
    fResult = new BStringView(BRect(10, 170, 470, 218), "wynik", "");
    fResult->SetWordWrap(true);
    top->AddChild(fResult);
    top->AddChild(new BButton(BRect(280, 226, 370, 246), "cancel", "Anuluj", new BMessage(kMsgKsefLoadClose)));
    top->AddChild(new BButton(BRect(380, 226, 470, 246), "wczytaj", "Wczytaj", new BMessage(kMsgKsefLoadCertificate)));
    AddChild(top);
    // The panels are made up front and only shown on request. Each one gets its own message with
    // its number in it, because the three answers share one command code and "field" alone tells
    // which text field the path belongs to.
    for (int32 field = 0; field < 3; field++) {
        BMessage* chosen = new BMessage(kMsgKsefFileChosen);
        chosen->AddInt32("field", field);
        fPanels[field] = std::make_unique<BFilePanel>(BMessenger(this), chosen, kKinds[field].title, kKinds[field].filter);
    }
    AddShortcut(B_ESCAPE, 0, new BMessage(kMsgKsefLoadClose));
}

// Defined here because the header only declares BFilePanel, and unique_ptr needs the complete type
// to delete the panels.
CWczytajCertyfikat::~CWczytajCertyfikat() = default;

// Adds one row, the text field and its choose button, at height y. The button's message carries
// the same number under which the caller stores the returned field; its view name is built from
// the field's, so "plikklucza" gives "wybierzplikklucza".
BTextControl* CWczytajCertyfikat::AddPathField(BView* top, float y, const char* name, const char* label, int32 field)
{
    BTextControl* path = new BTextControl(BRect(10, y, 370, y + 20), name, label, "", nullptr);
    path->SetDivider(be_plain_font->StringWidth(kDivider));
    InitTextControl(path, "", kPathBytes);
    top->AddChild(path);
    BMessage* choose = new BMessage(kMsgKsefChooseFile);
    choose->AddInt32("field", field);
    top->AddChild(new BButton(BRect(380, y, 470, y + 20), (std::string("wybierz") + name).c_str(), "Wybierz...", choose));
    return path;
}

void CWczytajCertyfikat::Show()
{
    // The window is constructed at 0, 0, so it is placed against the main frame before the base
    // class shows it.
    PlaceOnMainFrame(this, fMainFrame);
    BWindow::Show();
}

void CWczytajCertyfikat::MessageReceived(BMessage* message)
{
    int32 field = -1;
    std::string path;
    switch (message->what) {
    case kMsgKsefChooseFile:
        // The number indexes an array of three, so a message without "field", or with one outside
        // 0 to 2, is ignored.
        if (message->FindInt32("field", &field) == B_OK && field >= 0 && field < 3)
            fPanels[field]->Show();
        break;
    case kMsgKsefFileChosen:
        if (message->FindInt32("field", &field) == B_OK && field >= 0 && field < 3 &&
            message->FindString("path", &path) == B_OK)
            fFields[field]->SetText(path.c_str());
        break;
    case kMsgKsefLoadCertificate:
        // Only a successful load closes the window. After a refusal the paths stay in their fields
        // to be corrected.
        if (Load())
            PostMessage(B_QUIT_REQUESTED);
        break;
    case kMsgKsefLoadClose:
        PostMessage(B_QUIT_REQUESTED);
        break;
    default:
        BWindow::MessageReceived(message);
        break;
    }
}

bool CWczytajCertyfikat::Load()
{
    KsefCredentialFiles files;
    files.certificatePath = fFields[0]->Text();
    files.keyPath = fFields[1]->Text();
    files.pkcs12Path = fFields[2]->Text();
    // The two forms exclude each other, so a PKCS#12 path next to a certificate or key path is
    // refused before the database is opened. With all three fields empty this check passes, and
    // Import receives the empty paths.
    if (files.IsPkcs12() && (!files.certificatePath.empty() || !files.keyPath.empty())) {
        fResult->SetText("Podaj certyfikat i klucz albo jeden plik PKCS#12 — nie jedno i drugie.");
        return false;
    }
    // A connection of its own, living for this one call. It is declared before the store built on
    // it, so it is destroyed after it.
    dbSQL db(dbSQL::DataFilePath(), dbSQL::kReadWrite);
    KsefCertificateStore store(db);
    KsefHeldCertificate before, held;
    std::string error;
    if (store.Find(fType, &before, &error)) {
        const std::string question = std::string("Zastąpić wczytany certyfikat KSeF ") + KsefCertificate::TypeLabel(fType) +
                                     " nr " + before.certificate.SerialHex() + " nowym?";
        // Go returns the index of the button pressed, and 0 is "Zastąp". Any other answer stops
        // here, before the password is read, so it stays typed in the field.
        if ((new BAlert("Kolvex", question.c_str(), "Zastąp", "Anuluj", nullptr, 0, B_WARNING_ALERT))->Go() != 0)
            return false;
    }
    std::string password = fPassword->Text();
    const bool kept = store.Import(files, password, fType, &held, &error);
    // The copy is wiped and the field emptied before the result is looked at, so this happens on
    // success and failure alike. After a refused import the password has to be typed again.
    KsefCrypto::Wipe(&password);
    fPassword->SetText("");
    if (!kept) {
        // When the store gives no reason of its own, the connection's last error is shown instead.
        fResult->SetText(("Nie wczytano: " + (error.empty() ? db.LastError() : error) + ".").c_str());
        return false;
    }
    BMessage changed(kMsgKsefCertificatesChanged);
    changed.AddString("type", KsefCertificate::TypeName(fType));
    fOwner.SendMessage(&changed);
    return true;
}
