/*
 * Runs the fetching of received invoices and keeps the purchase list in step with it. Fetch checks
 * that fetching is possible, then calls Start directly or first opens the window that asks for a
 * starting day, whose answer comes back through Handle. Start creates the run, and the run's
 * messages return through the main window to News, which stores them in the run, passes them to
 * the fetching window and reloads the list. fRun outlives the fetch itself, so its presence alone
 * doesn't mean that one is going.
 */
#include "app/PurchaseCommands.h"

#include "invoices/CWysylkaKsef.h"
#include "invoices/KsefRunLogin.h"
#include "invoices/KsefSendRun.h"
#include "ksef/Nip.h"
#include "ksef/api/KsefEnvironment.h"
#include "ksef/api/KsefFetcher.h"
#include "platform/app/BMessage.h"
#include "platform/app/BMessenger.h"
#include "platform/interface/BAlert.h"
#include "platform/interface/BWindow.h"
#include "purchases/CFakturaZakupu.h"
#include "purchases/CPierwszePobranie.h"
#include "purchases/CPurchaseView.h"
#include "purchases/KsefFetchRun.h"
#include "purchases/PurchaseXml.h"
#include "settings/KsefLoginPrompt.h"
#include "store/KsefRegister.h"
#include "store/ReceivedRegister.h"
#include "store/dbSQL.h"

namespace {

// The second text is the name under which the fFetching slot looks for the window's view, so the
// two must stay equal.
const KsefRunKind kFetching = {"Pobieranie z KSeF", "pobieranieksefdraw", kMsgFetchCancel};
// While a fetch stores batch after batch, the list is read again at most this often.
constexpr std::chrono::seconds kReloadEvery(2);

void Say(const std::string& text)
{
    (new BAlert("Kolvex", text.c_str(), "OK", nullptr, nullptr, 0, B_STOP_ALERT))->Go();
}

// A fetch's news as the run window reads a run's.
void Forward(BWindow* window, const BMessage& news)
{
    // The code is changed on a copy, because the original may be one of the run's kept messages,
    // which are replayed to each window opened later.
    BMessage copy(news);
    copy.what = news.what == kMsgFetchFinished ? kMsgKsefFinished : kMsgKsefProgress;
    window->PostMessage(&copy);
}

} // namespace

PurchaseCommands::PurchaseCommands(BWindow* mainWindow, CPurchaseView* view) : fMain(mainWindow), fView(view) {}

PurchaseCommands::~PurchaseCommands() { Stop(); }

bool PurchaseCommands::Fetching() const { return fRun && fRun->Running(); }

// The run object is left in place, so its environment and kept messages can still be read; Start
// discards it when the next run begins.
void PurchaseCommands::Stop()
{
    if (fRun)
        fRun->Stop();
}

void PurchaseCommands::Reload(bool reopen)
{
    if (reopen)
        fView->Open();
    fView->Reload();
}

bool PurchaseCommands::Handle(BMessage* message)
{
    switch (message->what) {
    case kMsgFetchPurchases:
        Fetch();
        return true;
    case kMsgFirstFetchFrom: {
        std::string from;
        // Checked again here, since a fetch may have begun while the window asking for the day was
        // open.
        if (message->FindString("from", &from) == B_OK && !Fetching())
            Start(from);
        return true;
    }
    case kMsgFetchCancel:
        Stop();
        return true;
    case kMsgFetchProgress:
    case kMsgFetchFinished:
    case kMsgFetchStored:
        News(message);
        return true;
    case kMsgPurchaseSelected:
        fView->UpdateButtons();
        return true;
    case kMsgShowPurchase:
        ShowSelected();
        return true;
    case kMsgSavePurchaseXml:
        if (const int64 id = fView->SelectedId())
            PurchaseXml::Save(*fView->fDbSQL, id);
        return true;
    default:
        return false;
    }
}

void PurchaseCommands::Fetch()
{
    // A second request during a fetch only brings its window back; the run isn't disturbed.
    if (Fetching()) {
        ShowFetching();
        return;
    }
    dbSQL& db = *fView->fDbSQL;
    KsefSettings settings;
    std::string error;
    // A damaged file is only read until a copy is restored: nothing is fetched into it.
    if (dbSQL::DataFileReadOnly() || !ReceivedRegister(db).HasRegister() ||
        !KsefRegister(db).ReadSettings(&settings, &error)) {
        Say("Plik danych nie ma rejestru faktur zakupu (jest tylko do odczytu albo nie dało się go przygotować). "
            "Niczego nie pobrano.");
        return;
    }
    // The number is checked before HasStarted, because whether a first fetch took place is
    // recorded per environment and NIP.
    const std::string nip = KsefRunLogin::ContextNip(db, settings);
    if (!Nip::IsValid(nip)) {
        Say("Brak prawidłowego NIP-u firmy, dla którego pobierać faktury: uzupełnij „Dane firmy...” albo "
            "„Ustawienia KSeF...”.");
        return;
    }
    // An empty day tells Start that this is not a first fetch, so no starting day has to be asked
    // for.
    if (KsefFetcher::HasStarted(db, settings.environment, nip)) {
        Start(std::string());
        return;
    }
    if (fFirstDay.IsOpen())
        return;
    const KsefEnvironment* environment = KsefEnvironment::Find(settings.environment);
    // An environment code that isn't in the table is shown as it is stored.
    const std::string where = std::string("środowisko ") +
                              (environment ? environment->label : settings.environment.c_str()) + ", NIP " + nip;
    BWindow* window = new CPierwszePobranie(fMain->Frame(), fMain, where);
    fFirstDay.Remember(window);
    window->Show();
}

void PurchaseCommands::Start(const std::string& from)
{
    KsefFetchRequest request;
    std::string error;
    if (!KsefRegister(*fView->fDbSQL).ReadSettings(&request.settings, &error))
        return;
    request.dataFile = dbSQL::DataFilePath();
    request.from = from;
    // The command to repeat once login is ready. A chosen day travels with it, otherwise the user
    // would be asked for it again.
    BMessage* retry = new BMessage(from.empty() ? uint32(kMsgFetchPurchases) : uint32(kMsgFirstFetchFrom));
    if (!from.empty())
        retry->AddString("from", from);
    if (!KsefLoginPrompt::ReadyForRun(request.dataFile, request.settings, fMain, retry, "Niczego nie pobrano",
                                      &request.login))
        return;
    // Without this reset the assignment below would create the new run before destroying the old
    // one, and for a moment both would exist.
    fRun.reset(); // the last run has ended; its thread is joined here
    fRun = std::make_unique<KsefFetchRun>(request, BMessenger(fMain));
    ShowFetching();
}

// Needs fRun: Fetch calls this only while a run is going, and Start only after creating one. An
// open window is asked to quit and a new one takes its place, filled by replaying the kept
// messages, so it shows the fetch from its beginning.
void PurchaseCommands::ShowFetching()
{
    if (BWindow* open = fFetching.Window())
        open->PostMessage(B_QUIT_REQUESTED);
    BWindow* window = new CWysylkaKsef(fMain->Frame(), fRun->Environment(), kFetching, fMain);
    window->Show();
    fFetching.Remember(window);
    for (const BMessage& said : fRun->Kept())
        Forward(window, said);
}

void PurchaseCommands::News(BMessage* message)
{
    if (!fRun)
        return;
    const auto now = std::chrono::steady_clock::now();
    // News of a stored batch concerns only the list, so it is neither kept nor forwarded. After a
    // reload at 10.0 s, batches at 10.5 s and 11.9 s are skipped and one at 12.1 s reloads again.
    if (message->what == kMsgFetchStored) {
        if (now - fReloaded >= kReloadEvery) {
            fReloaded = now;
            fView->Reload();
        }
        return;
    }
    // Kept before it is forwarded, and kept even when no window is open, so that a window opened
    // later can catch up.
    fRun->Keep(*message);
    if (BWindow* window = fFetching.Window())
        Forward(window, *message);
    // Reloads regardless of the interval, which brings in the batches skipped above.
    if (message->what == kMsgFetchFinished) {
        fReloaded = now;
        fView->Reload();
    }
}

void PurchaseCommands::ShowSelected()
{
    const int64 id = fView->SelectedId();
    // Zero stands for no selected row. The window below isn't put in a slot, so several invoices
    // can be open side by side.
    if (id == 0)
        return;
    (new CFakturaZakupu(fMain->Frame(), *fView->fDbSQL, id, fMain))->Show();
}
