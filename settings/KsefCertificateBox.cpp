/*
 * Shows the certificate held for the kind marked in a menu and opens the windows that load,
 * request or list certificates. The controls send their messages to the box itself, and
 * MessageReceived refreshes, removes or opens accordingly. No certificate is cached: Refresh and
 * Remove look it up in the store each time. After a removal the box notifies its surrounding
 * window with the same message the opened windows use, instead of refreshing itself.
 */
#include "settings/KsefCertificateBox.h"

#include <ctime>

#include "ksef/cert/KsefCertificateStore.h"
#include "platform/app/BMessage.h"
#include "platform/interface/BAlert.h"
#include "platform/interface/BButton.h"
#include "platform/interface/BFont.h"
#include "platform/interface/BMenuField.h"
#include "platform/interface/BMenuItem.h"
#include "platform/interface/BPopUpMenu.h"
#include "platform/interface/BStringView.h"
#include "platform/interface/BWindow.h"
#include "settings/CCertyfikatyKsef.h"
#include "settings/CWczytajCertyfikat.h"
#include "settings/CWniosekCertyfikat.h"
#include "settings/SettingsAlert.h"
#include "store/dbSQL.h"

namespace {

// Shown when the lookup finds nothing and gives no error text.
const char* const kNone =
    "Nie wczytano certyfikatu tego rodzaju. Certyfikat KSeF wydaje Aplikacja Podatnika KSeF: wczytaj jego pliki "
    "(„Wczytaj...”) albo wystąp o nowy („Wystąp o certyfikat...”).";

// Sets the order of the lines in ExpiryNotes: authentication first, then offline.
const KsefCertificateType kTypes[] = {KsefCertificateType::kAuthentication, KsefCertificateType::kOffline};

} // namespace

// Keeps a reference to db, so the connection must outlive the box. choice is stored and called
// only when a window that needs it is opened.
KsefCertificateBox::KsefCertificateBox(BRect frame, BRect mainFrame, dbSQL& db,
                                       std::function<KsefOnlineChoice()> choice)
    : BBox(frame, "certyfikatksef", B_FOLLOW_LEFT | B_FOLLOW_TOP), fMainFrame(mainFrame), fDb(db),
      fChoice(std::move(choice))
{
    SetLabel("Certyfikat KSeF");
    fKind = new BPopUpMenu("");
    for (const char* label : {"Uwierzytelnianie (logowanie)", "Offline (faktury offline)"})
        fKind->AddItem(new BMenuItem(label, new BMessage(kMsgKsefCertificateKind)));
    // An item is marked before the Refresh at the end, which reads the chosen kind and also needs
    // the two text views and the remove button to exist.
    fKind->ItemAt(0)->SetMarked(true);
    BMenuField* kind = new BMenuField(BRect(20, 20, 330, 40), "rodzaj", "Rodzaj: ", fKind);
    kind->SetDivider(be_plain_font->StringWidth("Rodzaj:   "));
    AddChild(kind);
    fDetails = new BStringView(BRect(20, 46, 450, 106), "certyfikat", "");
    fDetails->SetWordWrap(true);
    AddChild(fDetails);
    fExpiry = new BStringView(BRect(20, 108, 450, 138), "wygasanie", "");
    fExpiry->SetWordWrap(true);
    AddChild(fExpiry);
    AddChild(new BButton(BRect(20, 144, 90, 164), "wczytaj", "Wczytaj...", new BMessage(kMsgKsefCertificateLoad)));
    fRemove = new BButton(BRect(96, 144, 156, 164), "usuncertyfikat", "Usuń", new BMessage(kMsgKsefCertificateRemove));
    AddChild(fRemove);
    AddChild(new BButton(BRect(162, 144, 302, 164), "wniosek", "Wystąp o certyfikat...",
                         new BMessage(kMsgKsefCertificateRequest)));
    AddChild(new BButton(BRect(308, 144, 448, 164), "lista", "Certyfikaty w KSeF...",
                         new BMessage(kMsgKsefCertificateList)));
    Refresh();
}

// Points the menu items and buttons at the box, so that its own MessageReceived gets their
// commands. The buttons are looked up by the view names given in the constructor; a name changed
// in only one of the two places is skipped here without any error.
void KsefCertificateBox::AttachedToWindow()
{
    BBox::AttachedToWindow();
    fKind->SetTargetForItems(this);
    for (const char* name : {"wczytaj", "usuncertyfikat", "wniosek", "lista"})
        if (BButton* button = dynamic_cast<BButton*>(FindView(name)))
            button->SetTarget(this);
}

// Follows the order in which the constructor adds the items: index 1 is offline, and everything
// else, including no mark, is authentication.
KsefCertificateType KsefCertificateBox::ChosenType() const
{
    return fKind->FindMarkedIndex() == 1 ? KsefCertificateType::kOffline : KsefCertificateType::kAuthentication;
}

// Static, so it can be used with just a connection and no box. A kind that is not found adds
// nothing, and the lookup's error text is dropped.
std::string KsefCertificateBox::ExpiryNotes(dbSQL& db, bool brief)
{
    KsefCertificateStore store(db);
    std::string notes;
    for (KsefCertificateType type : kTypes) {
        KsefHeldCertificate held;
        std::string error;
        const std::string note = store.Find(type, &held, &error)
                                     ? held.ExpiryNote(static_cast<long long>(std::time(nullptr)), brief)
                                     : std::string();
        // The line break goes only between notes: two notes give "A\nB", a single one stands
        // without a break.
        if (!note.empty())
            notes += (notes.empty() ? "" : "\n") + note;
    }
    return notes;
}

void KsefCertificateBox::Refresh()
{
    KsefHeldCertificate held;
    std::string error;
    // With a closed connection the store is not asked at all; error then stays empty and the kNone
    // text appears.
    const bool found = fDb.IsOpen() && KsefCertificateStore(fDb).Find(ChosenType(), &held, &error);
    // Three cases: the description when found, the hint when nothing is held, the error text when
    // the lookup failed. The temporary string from Describe lives until SetText returns.
    fDetails->SetText(found ? held.Describe().c_str() : error.empty() ? kNone : error.c_str());
    fRemove->SetEnabled(found);
    fExpiry->SetText(found ? held.ExpiryNote(static_cast<long long>(std::time(nullptr))).c_str() : "");
}

// Looks the certificate up again, so the question and the removal concern what is held now and not
// what was last drawn. Does nothing when none is found.
void KsefCertificateBox::Remove()
{
    KsefCertificateStore store(fDb);
    KsefHeldCertificate held;
    std::string error;
    if (!store.Find(ChosenType(), &held, &error))
        return;
    // The consequence named depends on where the key is: a key in the keyring goes away with the
    // certificate, a key file stays on disk.
    const std::string question = std::string("Usunąć z programu certyfikat KSeF ") +
                                 KsefCertificate::TypeLabel(held.type) + " nr " + held.certificate.SerialHex() +
                                 "?\n\nW KSeF pozostaje ważny; " +
                                 (held.inKeyring ? "jego klucz zniknie z pęku kluczy." : "plik klucza zostaje na dysku.");
    // Index 0 is "Usuń"; any other answer keeps the certificate.
    if ((new BAlert("Kolvex", question.c_str(), "Usuń", "Anuluj", nullptr, 0, B_WARNING_ALERT))->Go() != 0)
        return;
    if (!store.Remove(held.type, &error))
        ShowSettingsError(("Nie usunięto certyfikatu: " + error).c_str());
    // Sent after a failed removal too, once the error has been shown.
    BMessage changed(kMsgKsefCertificatesChanged);
    changed.AddString("type", KsefCertificate::TypeName(held.type));
    BMessenger(Window()).SendMessage(&changed);
}

void KsefCertificateBox::MessageReceived(BMessage* message)
{
    const BMessenger owner(Window());
    // Set only when this call creates a window, so the Show at the end skips windows opened
    // earlier.
    BWindow* opened = nullptr;
    switch (message->what) {
    case kMsgKsefCertificateKind:
        Refresh();
        return;
    case kMsgKsefCertificateRemove:
        Remove();
        return;
    case kMsgKsefCertificateLoad:
        // The messenger remembers the window opened last. While it is valid another click opens no
        // second one; once that window is gone, a new one can be made. The other two commands work
        // the same way with their own messengers.
        if (!fLoading.IsValid())
            fLoading = BMessenger(opened = new CWczytajCertyfikat(fMainFrame, ChosenType(), owner));
        break;
    case kMsgKsefCertificateRequest:
        if (!fRequesting.IsValid())
            fRequesting = BMessenger(opened = new CWniosekCertyfikat(fMainFrame, ChosenType(), fChoice(), owner));
        break;
    case kMsgKsefCertificateList:
        if (!fListing.IsValid())
            fListing = BMessenger(opened = new CCertyfikatyKsef(fMainFrame, fChoice(), owner));
        break;
    default:
        BBox::MessageReceived(message);
        return;
    }
    if (opened != nullptr)
        opened->Show();
}
