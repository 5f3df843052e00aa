/*
 * Carries out the commands around invoices issued while KSeF is out of reach: issuing one,
 * correcting one whose file was refused, and summing up those still waiting. Handle gets the
 * invoice id through Chosen and passes it to Offer or Correct. Both paths need the Offline
 * certificate's key, which OpenKey provides; when a password is missing it stops the command and
 * hands over a message that repeats it later. So a command may run twice, and each run checks the
 * invoice's state again from the data file.
 */
#include "app/OfflineCommands.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <memory>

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

// Gives an empty text when the query fails or no document has this id, so the caller needs no
// error path for a mere label.
std::string NumberOf(dbSQL& db, int64 id)
{
    dbResult result = db.fetch_row("SELECT numer FROM documents WHERE id=?", {id});
    return result && result.Rows() == 1 ? result.Text(1, 0) : std::string();
}

} // namespace

// An id carried by the message wins over the list's selection. That keeps a command repeated after
// the password question on the same invoice, even if another row was selected meanwhile.
int64 OfflineCommands::Chosen(BMessage* message, const char* what) const
{
    int64 id = 0;
    if (message->FindInt64("id", &id) == B_OK)
        return id;
    const int32 index = fView->fList->CurrentSelection();
    if (index < 0) {
        Say(std::string("Wybierz na liście fakturę, ") + what + ".");
        return 0;
    }
    // Column 1 holds the id as text: "57" gives 57. Text that doesn't start with a number gives 0,
    // which Handle drops with its > 0 test.
    return std::strtoll(fView->fList->ItemAt(index)->ColumnText(1), nullptr, 10);
}

bool OfflineCommands::Handle(BMessage* message)
{
    int64 id = 0;
    switch (message->what) {
    case kMsgIssueOffline:
        if ((id = Chosen(message, "którą chcesz wystawić offline")) > 0)
            Offer(id);
        return true;
    case kMsgTechnicalCorrection:
        if ((id = Chosen(message, "którą chcesz poprawić korektą techniczną")) > 0) {
            // Stays false when the message has no such field, as when the command comes from the
            // user and not after a save.
            bool saved = false;
            message->FindBool("saved", &saved);
            Correct(id, saved);
        }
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
    // One issuing window at a time: an open one is brought forward whatever id was asked for.
    if (BWindow* open = fWindow.Window()) {
        open->Activate();
        return;
    }
    dbSQL& db = *fView->fDbSQL;
    // An empty answer means the invoice may be issued. This is asked before the key is opened, so
    // nobody types a password for an invoice that would be refused anyway.
    const std::string refused = KsefOfflineIssue(db).Refusal(id);
    if (!refused.empty()) {
        Say("Nie wystawiono offline: " + refused + ".");
        return;
    }
    // Belongs to OpenKey from the call on, whatever it returns; it must not be used or deleted
    // here afterwards.
    BMessage* again = new BMessage(kMsgIssueOffline);
    again->AddInt64("id", id);
    KsefCredential offline;
    if (!OpenKey(again, &offline))
        return;
    // The window opens the key again when it freezes: the password is held for the run.
    BWindow* window = new CWystawOffline(fMain->Frame(), id, NumberOf(db, id), BMessenger(fMain));
    fWindow.Remember(window);
    window->Show();
}

// Takes ownership of again at once, so every early return frees it, except the password path,
// which releases it to the password window. False doesn't have to mean failure: the command may
// only be waiting for a password. Callers therefore just return, as whatever had to be said or
// asked already has been.
bool OfflineCommands::OpenKey(BMessage* again, KsefCredential* credential)
{
    std::unique_ptr<BMessage> then(again);
    dbSQL& db = *fView->fDbSQL;
    KsefCertificateStore store(db);
    KsefHeldCertificate held;
    std::string error;
    // Find also returns false when there is simply no certificate; an empty error tells that case
    // from a failed search.
    if (!store.Find(KsefCertificateType::kOffline, &held, &error)) {
        Say(error.empty() ? kNoCertificate : "Nie wystawiono offline: " + error + ".");
        return false;
    }
    if (KsefCertificateStore::NeedsPassword(held)) {
        // Asked once per run; then the same command comes again.
        (new CHasloKlucza(fMain->Frame(), KsefCertificateType::kOffline, BMessenger(fMain), then.release()))->Show();
        return false;
    }
    if (!store.Open(KsefCertificateType::kOffline, "", credential, &error)) {
        Say("Nie można użyć certyfikatu KSeF typu Offline: " + error + ".");
        return false;
    }
    return true;
}

// Runs twice in one correction. The first call finds the refused invoice, moves it to "correcting"
// through StartCorrection and sends for the editor. The next call, after the save or on a repeated
// command, finds "correcting" and freezes the invoice anew.
void OfflineCommands::Correct(int64 id, bool saved)
{
    dbSQL& db = *fView->fDbSQL;
    OfflineRegister offline(db);
    OfflineRecord record;
    std::string error;
    // After a save, an invoice without an offline record ends here silently; only a direct request
    // gets the explanation.
    if (!offline.HasTables() || !offline.Find(id, &record, &error)) {
        if (!saved)
            Say("Korekta techniczna dotyczy tylko faktury wystawionej offline, której plik KSeF odrzucił z przyczyn "
                "technicznych. Inną fakturę poprawia się fakturą korygującą („Koryguj dokument”).");
        return;
    }
    // Must come before StartCorrection, which is meant for a refused file and not for a correction
    // already open.
    if (record.state == "correcting") {
        FreezeCorrection(id, saved);
        return;
    }
    if (!offline.StartCorrection(id, &error)) {
        Say("Nie otwarto korekty technicznej: KSeF nie odrzucił pliku tej faktury offline z przyczyn technicznych "
            "(" + error + "). Błąd w treści faktury poprawia się fakturą korygującą.");
        return;
    }
    fView->UpdateKsef(id);
    Say("Faktura jest otwarta do korekty technicznej. Popraw ją w oknie, które się otworzy, i zapisz: zostanie "
        "wystawiona ponownie (z nowymi kodami na wydruku) i wysłana do KSeF jako korekta odrzuconego pliku.");
    fMain->PostMessage(kMsgEditDocument);
}

void OfflineCommands::FreezeCorrection(int64 id, bool saved)
{
    BMessage* again = new BMessage(kMsgTechnicalCorrection);
    again->AddInt64("id", id);
    // Kept in the repeated command so that Correct sees the same circumstances after the password
    // is given.
    again->AddBool("saved", saved);
    KsefCredential credential;
    if (!OpenKey(again, &credential))
        return;
    OfflineRecord frozen;
    std::string error;
    // On failure the invoice stays in "correcting", so the same command can simply be given again.
    if (!KsefOfflineIssue(*fView->fDbSQL).FreezeCorrection(id, credential, std::time(nullptr), &frozen, &error)) {
        Say("Nie zamknięto korekty technicznej: " + error + ". Faktura pozostaje otwarta do korekty.");
        return;
    }
    fView->UpdateKsef(id);
    BMessage issued(kMsgOfflineIssued);
    issued.AddInt64("id", id);
    fMain->PostMessage(&issued);
    Say("Korekta techniczna zapisana: faktura ma nowy plik FA(3) i nowe kody. Wydrukuj ją ponownie i przekaż "
        "nabywcy; zostanie wysłana do KSeF (termin " + frozen.deadline + ").");
}

std::string OfflineCommands::StatusNote(bool* late) const
{
    *late = false;
    // The order matters: the tables must exist before they are read, and the settings name the
    // environment whose invoices are counted. A failure at any step gives an empty note and drops
    // the error text, as the status line is no place for alerts.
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
    // Deadlines are compared as texts, which works only for dates written year first with leading
    // zeros: 2025-03-09 sorts before 2025-03-10. GetDate must give the same form for the
    // comparisons below.
    for (const OfflineRecord& record : waiting)
        first = std::min(first, record.deadline);
    const std::string today = GetDate();
    std::string note = "Faktury offline do wysłania: " + std::to_string(waiting.size());
    // Strictly earlier: with deadlines 2025-03-10 and 2025-03-12, late is set from 2025-03-11 on,
    // while on 2025-03-10 the note says that the term ends today and late stays false.
    if (first < today) {
        *late = true;
        return note + " — termin minął " + first + ": wyślij je do KSeF jak najszybciej";
    }
    if (first == today)
        return note + " — dziś (" + first + ") mija termin wysłania";
    return note + ", najbliższy termin " + first;
}
