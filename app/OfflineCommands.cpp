#include "app/OfflineCommands.h"

#include <algorithm>
#include <cstdlib>

#include "app/CommandCodes.h"
#include "platform/columnlist/ColumnListView.h"

#include "invoices/CDocumentView.h"
#include "invoices/CWystawOffline.h"
#include "ksef/KsefOfflineIssue.h"
#include "ksef/cert/KsefCertificateStore.h"
#include "platform/app/BMessage.h"
#include "platform/app/BMessenger.h"
#include "platform/interface/BAlert.h"
#include "platform/interface/BWindow.h"
#include "settings/CHasloKlucza.h"
#include "store/DateRules.h"
#include "store/KsefRegister.h"
#include "store/OfflineRegister.h"
#include "store/dbSQL.h"

namespace {

void Say(const std::string& text)
{
    (new BAlert("Kolvex", text.c_str(), "OK", nullptr, nullptr, 0, B_STOP_ALERT))->Go();
}

const char* const kNoCertificate =
    "Nie wystawiono offline: firma nie ma certyfikatu KSeF typu Offline, którym podpisuje się kod "
    "„CERTYFIKAT” na wydruku.\n\nWczytaj go albo wystąp o niego do KSeF (gdy KSeF działa) w oknie "
    "„Ustawienia KSeF...” (Menu), przycisk „Wczytaj...” albo „Wystąp o certyfikat...”, typ Offline.";

std::string NumberOf(dbSQL& db, int64 id)
{
    dbResult result = db.fetch_row("SELECT numer FROM documents WHERE id=?", {id});
    return result && result.Rows() == 1 ? result.Text(1, 0) : std::string();
}

} // namespace

bool OfflineCommands::Handle(BMessage* message)
{
    int64 id = 0;
    switch (message->what) {
    case kMsgIssueOffline:
        if (message->FindInt64("id", &id) != B_OK) {
            const int32 index = fView->fList->CurrentSelection();
            if (index < 0) {
                Say("Wybierz na liście fakturę, którą chcesz wystawić offline.");
                return true;
            }
            id = std::strtoll(fView->fList->ItemAt(index)->ColumnText(1), nullptr, 10);
        }
        Offer(id);
        return true;
    case kMsgOfflineIssued:
        if (message->FindInt64("id", &id) == B_OK)
            fView->UpdateKsef(id);
        return false; // the main window's status line too
    default:
        return false;
    }
}

void OfflineCommands::Offer(int64 id)
{
    if (BWindow* open = fWindow.Window()) {
        open->Activate();
        return;
    }
    dbSQL& db = *fView->fDbSQL;
    const std::string refused = KsefOfflineIssue(db).Refusal(id);
    if (!refused.empty()) {
        Say("Nie wystawiono offline: " + refused + ".");
        return;
    }
    KsefHeldCertificate held;
    std::string error;
    if (!KsefCertificateStore(db).Find(KsefCertificateType::kOffline, &held, &error)) {
        Say(error.empty() ? kNoCertificate : "Nie wystawiono offline: " + error + ".");
        return;
    }
    if (KsefCertificateStore::NeedsPassword(held)) {
        // Asked once per run; then the same command comes again.
        BMessage* again = new BMessage(kMsgIssueOffline);
        again->AddInt64("id", id);
        (new CHasloKlucza(fMain->Frame(), KsefCertificateType::kOffline, BMessenger(fMain), again))->Show();
        return;
    }
    BWindow* window = new CWystawOffline(fMain->Frame(), id, NumberOf(db, id), BMessenger(fMain));
    fWindow.Remember(window);
    window->Show();
}

std::string OfflineCommands::StatusNote(bool* late) const
{
    *late = false;
    dbSQL& db = *fView->fDbSQL;
    KsefSettings settings;
    std::vector<OfflineRecord> waiting;
    std::string error;
    OfflineRegister offline(db);
    if (!offline.HasTables() || !KsefRegister(db).ReadSettings(&settings, &error) ||
        !offline.Waiting(settings.environment, &waiting, &error) || waiting.empty())
        return std::string();
    // The earliest deadline speaks for all.
    std::string first = waiting.front().deadline;
    for (const OfflineRecord& record : waiting)
        first = std::min(first, record.deadline);
    const std::string today = GetDate();
    std::string note = "Faktury offline do wysłania: " + std::to_string(waiting.size());
    if (first < today) {
        *late = true;
        return note + " — termin minął " + first + ": wyślij je do KSeF jak najszybciej";
    }
    if (first == today)
        return note + " — dziś (" + first + ") mija termin wysłania";
    return note + ", najbliższy termin " + first;
}
