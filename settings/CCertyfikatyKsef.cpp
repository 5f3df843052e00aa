/*
 * Shows the firm's certificates as KSeF lists them and revokes a chosen one, keeping the network
 * work on a worker thread. Refreshing and revoking both go through Start, which obtains the login
 * and launches the worker; the worker touches no controls and sends its result back as a message,
 * which Answered puts on screen. One piece of work runs at a time, and Working guards both the
 * buttons and Start. After a revocation, LetGo also removes the program's own copy of that
 * certificate and tells the owner.
 */
#include "settings/CCertyfikatyKsef.h"

#include "ksef/api/KsefWorker.h"
#include "ksef/cert/KsefCertificateStore.h"
#include "ksef/cert/KsefCertificatesApi.h"
#include "ksef/cert/KsefOnline.h"
#include "platform/app/AppDefs.h"
#include "platform/app/BMessage.h"
#include "platform/columnlist/CLVColumn.h"
#include "platform/columnlist/CLVEasyItem.h"
#include "platform/columnlist/ColumnListView.h"
#include "platform/interface/BAlert.h"
#include "platform/interface/BButton.h"
#include "platform/interface/BFont.h"
#include "platform/interface/BStringView.h"
#include "settings/CWczytajCertyfikat.h"
#include "settings/PlaceOnMainFrame.h"
#include "store/dbSQL.h"

namespace {

const BRect kWindowFrame(0, 0, 620, 330);
const rgb_color kBackground = {216, 216, 216, 255};

// Indexes into kColumns, so the two must keep the same order.
enum Column { kSpacer, kSerial, kName, kType, kState, kEnd };

const CLVColumnEntry kColumns[] = {
    {nullptr, 20, CLV_SPACER, 20},
    {"Numer seryjny", 140, CLV_NOT_MOVABLE, 40},
    {"Nazwa", 170, CLV_NOT_MOVABLE, 40},
    {"Typ", 110, CLV_NOT_MOVABLE, 40},
    {"Stan", 80, CLV_NOT_MOVABLE, 40},
    {"Ważny do", 70, CLV_NOT_MOVABLE, 40},
};

// Message field names in column order from kSerial on: field 3, "status", lands in column kSerial
// + 3, which is kState. The worker's values array follows the same order.
const char* const kFields[] = {"serial", "name", "type", "status", "validTo"};

} // namespace

CCertyfikatyKsef::CCertyfikatyKsef(BRect mainFrame, const KsefOnlineChoice& choice, BMessenger owner)
    : BWindow(kWindowFrame, "Certyfikaty firmy w KSeF", B_FLOATING_WINDOW, B_NOT_RESIZABLE | B_NOT_ZOOMABLE),
      fMainFrame(mainFrame), fChoice(choice), fOwner(owner)
{
    BView* top = new BView(Bounds(), "certyfikatyksefdraw", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
    top->SetViewColor(kBackground);
    BView* container = nullptr;
    fList = new ColumnListView(BRect(10, 10, 594, 240), &container, "lista", B_FOLLOW_LEFT | B_FOLLOW_TOP,
                               B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE, B_SINGLE_SELECTION_LIST, false, false,
                               true, false, B_FANCY_BORDER, be_plain_font);
    fList->AddColumns(kColumns);
    fList->SetSelectionMessage(new BMessage(kMsgKsefListSelected));
    top->AddChild(container);
    fState = new BStringView(BRect(10, 248, 610, 292), "stan", "");
    fState->SetWordWrap(true);
    top->AddChild(fState);
    fRefresh = new BButton(BRect(10, 300, 110, 320), "odswiez", "Odśwież", new BMessage(kMsgKsefListRefresh));
    top->AddChild(fRefresh);
    fRevoke = new BButton(BRect(400, 300, 500, 320), "uniewaznij", "Unieważnij", new BMessage(kMsgKsefListRevoke));
    top->AddChild(fRevoke);
    top->AddChild(new BButton(BRect(510, 300, 610, 320), "zamknij", "Zamknij", new BMessage(kMsgKsefListClose)));
    AddChild(top);
    UpdateRevoke();
    AddShortcut(B_ESCAPE, 0, new BMessage(kMsgKsefListClose));
    // The first fetch is posted, so it takes the same path through MessageReceived as a click on
    // "Odśwież".
    PostMessage(kMsgKsefListRefresh);
}

CCertyfikatyKsef::~CCertyfikatyKsef()
{
    // The work is stopped first, before the list is emptied and the rest of the window goes.
    fWork.reset();
    fList->MakeEmpty();
}

void CCertyfikatyKsef::Show()
{
    PlaceOnMainFrame(this, fMainFrame);
    BWindow::Show();
}

bool CCertyfikatyKsef::Working() const
{
    return fWork && fWork->Running();
}

void CCertyfikatyKsef::MessageReceived(BMessage* message)
{
    switch (message->what) {
    case kMsgKsefListRefresh:
        Start(std::string());
        break;
    // Resumes a revocation that had to wait for the login. The question was already answered, so
    // it goes straight to Start; a message without a serial is ignored.
    case kMsgKsefListRevokeAsked: {
        std::string serial;
        if (message->FindString("serial", &serial) == B_OK)
            Start(serial);
        break;
    }
    case kMsgKsefListSelected:
        UpdateRevoke();
        break;
    case kMsgKsefListRevoke:
        Revoke();
        break;
    case kMsgKsefListAnswered:
        Answered(message);
        break;
    case kMsgKsefListClose:
        PostMessage(B_QUIT_REQUESTED);
        break;
    default:
        BWindow::MessageReceived(message);
        break;
    }
}

// Called after each change of selection or work. The state is recognised by its displayed text, so
// "aktywny" must match what StatusLabel gives for an active certificate. The index is tested
// before ItemAt is asked for the row.
void CCertyfikatyKsef::UpdateRevoke()
{
    const int32 selected = fList->CurrentSelection();
    fRevoke->SetEnabled(!Working() && selected >= 0 &&
                        std::string(fList->ItemAt(selected)->ColumnText(kState)) == "aktywny");
    fRefresh->SetEnabled(!Working());
}

void CCertyfikatyKsef::Revoke()
{
    const int32 selected = fList->CurrentSelection();
    // A click may already be queued when work begins or the selection goes, so the button's
    // conditions are checked again here.
    if (selected < 0 || Working())
        return;
    // The serial is copied before the question is shown, so the answer applies to the certificate
    // named in it even if the list changes meanwhile.
    const std::string serial = fList->ItemAt(selected)->ColumnText(kSerial);
    const std::string question = "Unieważnić w KSeF certyfikat nr " + serial + " („" +
                                 fList->ItemAt(selected)->ColumnText(kName) +
                                 "”)?\n\nUnieważnionym certyfikatem nie da się już logować ani podpisywać, "
                                 "a unieważnienia nie można cofnąć.";
    // Go returns the index of the button pressed: 0 is "Unieważnij", and any other result leaves
    // the certificate alone.
    if ((new BAlert("Kolvex", question.c_str(), "Unieważnij", "Anuluj", nullptr, 0, B_WARNING_ALERT))->Go() != 0)
        return;
    Start(serial);
}

// An empty serial means just fetching the list; otherwise that certificate is revoked first and
// the list is fetched afterwards.
void CCertyfikatyKsef::Start(const std::string& serial)
{
    if (Working())
        return;
    KsefLogin login;
    std::string problem;
    // A revocation already asked about goes on once the key's password comes.
    BMessage* retry = new BMessage(serial.empty() ? kMsgKsefListRefresh : kMsgKsefListRevokeAsked);
    if (!serial.empty())
        retry->AddString("serial", serial);
    // When the login is not ready, no worker starts. A problem is shown if there is one; with no
    // text the state line stays as it was, and the retry message is what brings the request back
    // here.
    if (!KsefLoginPrompt::Ready(fChoice, this, fMainFrame, retry, &login, &problem)) {
        if (!problem.empty())
            fState->SetText(problem.c_str());
        return;
    }
    fState->SetText(serial.empty() ? "Pobieranie listy certyfikatów z KSeF…" : "Unieważnianie certyfikatu…");
    const BMessenger self(this);
    const KsefOnlineChoice choice = fChoice;
    // The worker gets its own copies of the choice, login and serial, and a messenger instead of
    // the window's pointer, so it reads no members from another thread. The lambda is mutable
    // because it wipes its copy of the login.
    fWork = std::make_unique<KsefWorker>([choice, login, serial, self](const std::atomic<bool>& cancel) mutable {
        std::vector<KsefListedCertificate> listed;
        std::string revoked;
        const KsefOutcome outcome = KsefOnline::Run(choice.options, choice.nip, login, &cancel, [&](KsefClient& client) {
            KsefCertificatesApi api(client);
            // A refused revocation ends the run without a query. The serial is noted as soon as
            // the revocation succeeds, so a query that then fails still reports it; after a
            // success the list already reflects the change.
            if (!serial.empty()) {
                KsefOutcome done = api.Revoke(serial);
                if (!done.ok)
                    return done;
                revoked = serial;
            }
            return api.Query(&listed);
        });
        login.Wipe();
        BMessage answer(kMsgKsefListAnswered);
        answer.AddBool("ok", outcome.ok);
        answer.AddString("message", outcome.message);
        answer.AddString("revoked", revoked);
        // Strings under one name form an array, and index n of every field belongs to certificate
        // n. All five are therefore added for each certificate, even when empty. The end is cut to
        // ten characters: "2030-05-17T08:00:00Z" becomes "2030-05-17".
        for (const KsefListedCertificate& each : listed) {
            const std::string values[] = {each.serial, each.name, each.TypeLabel(), each.StatusLabel(),
                                          each.validTo.substr(0, 10)};
            for (size_t field = 0; field < 5; field++)
                answer.AddString(kFields[field], values[field]);
        }
        self.SendMessage(&answer);
    });
    // Runs after fWork is set, so that both buttons go off for as long as the work runs.
    UpdateRevoke();
}

void CCertyfikatyKsef::Answered(BMessage* message)
{
    bool ok = false;
    std::string said, revoked;
    message->FindBool("ok", &ok);
    message->FindString("message", &said);
    message->FindString("revoked", &revoked);
    fWork.reset(); // its thread has ended; joined here
    // Done before looking at "ok": the revocation stands even when fetching the list afterwards
    // failed.
    if (!revoked.empty())
        LetGo(revoked);
    if (!ok) {
        // A known serial tells the two failures apart: revoked but not listed, or nothing done at
        // all. The rows already shown stay.
        fState->SetText(((revoked.empty() ? "KSeF odmówił: " : "Unieważniono, ale listy nie pobrano: ") + said).c_str());
        UpdateRevoke();
        return;
    }
    fList->MakeEmpty();
    const char* value = nullptr;
    int32 rows = 0;
    // The first index without a serial ends the list, and the number of rows found goes into the
    // state text.
    for (; message->FindString("serial", rows, &value) == B_OK; rows++) {
        auto* row = new CLVEasyItem(0, false, false, 16);
        for (int32 field = 0; field < 5; field++)
            if (message->FindString(kFields[field], rows, &value) == B_OK)
                row->SetColumnContent(kSerial + field, value);
        fList->AddItem(row);
    }
    std::string state = rows == 0 ? "KSeF nie ma certyfikatów tego podmiotu." : "Certyfikatów w KSeF: " + std::to_string(rows) + ".";
    if (!revoked.empty())
        state = "Certyfikat nr " + revoked + " unieważniony. " + state;
    fState->SetText(state.c_str());
    UpdateRevoke();
}

void CCertyfikatyKsef::LetGo(const std::string& serial)
{
    // A revoked certificate signs nothing any more: the program lets it go too.
    dbSQL db(fChoice.options.dataFile, dbSQL::kReadWrite);
    KsefCertificateStore store(db);
    // Both kinds are tried, since either may hold the serial. The match is on exact text, and the
    // owner is told about a kind only after its certificate has been removed from the store.
    for (KsefCertificateType type : {KsefCertificateType::kAuthentication, KsefCertificateType::kOffline}) {
        KsefHeldCertificate held;
        std::string error;
        if (store.Find(type, &held, &error) && held.certificate.SerialHex() == serial && store.Remove(type, &error)) {
            BMessage changed(kMsgKsefCertificatesChanged);
            changed.AddString("type", KsefCertificate::TypeName(type));
            fOwner.SendMessage(&changed);
        }
    }
}
