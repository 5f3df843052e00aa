/*
 * Sends chosen invoices to KSeF and keeps a register of what became of each. Run() takes a lock on
 * the data file, lets Prepare() fill fItems, logs in, and settles records left "sent" before
 * sending anything new, so that nothing goes twice. Invoices are sent and polled before
 * corrections, which need their KSeF numbers. An answer passes through Apply(), and an item ends
 * in Finish(). The register is written before an invoice leaves. fPolling holds positions in
 * fItems (index - 1), so the order of fItems must not change after Prepare().
 */
#include "ksef/api/KsefSender.h"

#include <openssl/crypto.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <map>

#include "ksef/Fa3Builder.h"
#include "ksef/KsefReader.h"
#include "ksef/Nip.h"
#include "ksef/api/KsefCrypto.h"
#include "ksef/api/KsefEnvironment.h"
#include "ksef/api/KsefHttp.h"
#include "ksef/api/KsefNetworkFailure.h"
#include "ksef/api/KsefNumber.h"
#include "ksef/api/KsefText.h"
#include "ksef/api/KsefTime.h"
#include "ksef/api/KsefUpo.h"
#include "store/DataMigration.h"
#include "store/DateRules.h"
#include "store/SenderLock.h"
#include "store/dbSQL.h"

namespace {

// The text of the first <name> of xml: what was sent, not what the file holds now.
std::string FirstElement(const std::string& xml, const std::string& name)
{
    // Matches a tag without attributes or prefix, written exactly so.
    size_t start = xml.find("<" + name + ">");
    if (start == std::string::npos)
        return std::string();
    // Skips the tag with its two brackets: for "P_2" that is 5 characters.
    start += name.size() + 2;
    size_t end = xml.find("</" + name + ">", start);
    return end == std::string::npos ? std::string() : xml.substr(start, end - start);
}

// How long a register write waits for a window's write to end.
constexpr int kBusyMs = 10000;
// The making of a connection, within the request's own time.
constexpr long kConnectMs = 10000;

// What happened, then why: KSeF's words in brackets after it, or a connection failure's
// sentence after it and the detail line last.
std::string Because(const std::string& what, const KsefOutcome& outcome, const std::string& after = "")
{
    // An unreachable server gives a full sentence of its own, so it follows a full stop, not in
    // brackets. Here `after` goes before that sentence to stay next to what happened.
    if (outcome.unreachable)
        return KsefNetworkFailure::WithDetail(what + after + ". " + outcome.message, outcome.detail);
    return what + " (" + outcome.message + ")" + after;
}

// "sent" is left out because KSeF may hold the invoice already; Resolve() has to settle it first.
bool Resendable(const KsefRecord& record)
{
    return record.status == "unsent" || record.status == "rejected";
}

// "YYYY-MM-DD" as "YYYYMMDD", the form of a KSeF number's date.
std::string Compact(const std::string& date)
{
    // "2026-02-01" gives "20260201"; a text of another length gives an empty string.
    return date.size() == 10 ? date.substr(0, 4) + date.substr(5, 2) + date.substr(8, 2) : std::string();
}

// True when "YYYYMMDD" is a real day.
bool RealDay(const std::string& day)
{
    int64_t ignored;
    return day.size() == 8 &&
           KsefTime::PolishMidnight(day.substr(0, 4) + "-" + day.substr(4, 2) + "-" + day.substr(6, 2), &ignored);
}

const char* const kAskedAgain = "; faktura pozostaje „wysłana”, jej stan zostanie odczytany przy następnym wysłaniu";

} // namespace

KsefSender::KsefSender(KsefSendOptions options, std::string ksefToken, Progress progress,
                       const std::atomic<bool>* cancel)
    : KsefSender(std::move(options), KsefLogin::WithToken(ksefToken), std::move(progress), cancel)
{
    // Wipes this constructor's own copy of the token once the login has been made from it.
    // OPENSSL_cleanse is used because a plain memset before the string dies could be optimised
    // away.
    if (!ksefToken.empty())
        OPENSSL_cleanse(&ksefToken[0], ksefToken.size());
}

KsefSender::KsefSender(KsefSendOptions options, KsefLogin login, Progress progress, const std::atomic<bool>* cancel)
    : fOptions(std::move(options)), fLogin(std::move(login)), fProgress(std::move(progress)), fCancel(cancel)
{
}

KsefSender::~KsefSender()
{
    // The client was built on *fTransport, so it goes before the transport does.
    fClient.reset();
}

bool KsefSender::ResolveAddress(const KsefSendOptions& options, std::string* address, std::string* error)
{
    return KsefEnvironment::Resolve(options.environment, options.apiAddress, address, error);
}

KsefOutcome KsefSender::CheckConnection(const KsefSendOptions& options, const std::string& ksefToken,
                                        const std::atomic<bool>* cancel)
{
    return CheckConnection(options, KsefLogin::WithToken(ksefToken), cancel);
}

// Tries a login with the given options and ends it again, without touching the register. The NIP
// comes from the options or, when they have none, from the seller in the data file, which is
// opened read-only.
KsefOutcome KsefSender::CheckConnection(const KsefSendOptions& options, const KsefLogin& login,
                                        const std::atomic<bool>* cancel)
{
    KsefOutcome outcome;
    std::string address, nip = Nip::DigitsOf(options.contextNip);
    if (!ResolveAddress(options, &address, &outcome.message))
        return outcome;
    if (nip.empty()) {
        dbSQL db(options.dataFile, dbSQL::kReadOnly);
        KsefSeller seller;
        if (!db.IsOpen() || !KsefReader(db).ReadSeller(&seller, &outcome.message)) {
            // The reader's own reason is preferred; when it gave none, the database's last error
            // is used.
            outcome.message = "nie można odczytać NIP-u sprzedawcy: " +
                              (outcome.message.empty() ? db.LastError() : outcome.message);
            return outcome;
        }
        nip = Nip::DigitsOf(seller.nip);
    }
    KsefHttp http(options.timeoutMs, kConnectMs, cancel);
    KsefClient client(http, address, options.policy, cancel);
    outcome = login.Authenticate(client, nip);
    // A login made just for the test is not left open.
    if (outcome.ok)
        client.Revoke();
    const std::string where = KsefEnvironment::Describe(options.environment, address);
    outcome.message = outcome.ok ? "Połączenie z KSeF działa: środowisko " + where + ", NIP " + nip + "." +
                                       (login.GetWay() == KsefLogin::kCertificate
                                            ? " Logowanie certyfikatem KSeF nr " +
                                                  login.Credential().certificate.SerialHex() + "."
                                            : std::string())
                      : outcome.unreachable ? outcome.Said()
                                            : "Nie można połączyć się z KSeF (" + where + "): " + outcome.Said();
    outcome.detail.clear(); // in the message now
    return outcome;
}

// Hands the item's present state to the callback, if there is one. The status shown is the
// record's, so callers change the record and the item's flags before they report.
void KsefSender::Report(Item& item, const std::string& message, bool final)
{
    if (!fProgress)
        return;
    KsefProgress progress;
    progress.index = item.index;
    progress.total = fSummary.chosen;
    progress.documentId = item.record.documentId;
    progress.number = item.invoice.numer;
    progress.status = item.record.status;
    progress.message = message;
    progress.final = final;
    // One issued offline already needs no offer to be issued offline.
    progress.unreachable = item.unreachable && !item.isOffline;
    progress.technicalRefusal = item.technicalRefusal;
    fProgress(progress);
}

// Ends an item once: later calls for it do nothing, so the counters take it a single time and
// Run() can sweep over the whole list at the end. The status given here chooses the counter and
// may differ from the record's; "unsent" counts as failed.
void KsefSender::Finish(Item& item, const std::string& status, const std::string& message)
{
    if (item.done)
        return;
    item.done = true;
    if (status == "accepted")
        fSummary.accepted++;
    else if (status == "rejected")
        fSummary.rejected++;
    else if (status == "sent")
        fSummary.pending++;
    else
        fSummary.failed++;
    Report(item, message, true);
}

// SendOne() saves before it sends, so with another address set for "prod" this refusal also keeps
// production invoices from going out.
bool KsefSender::Save(Item& item, std::string* error)
{
    // What is recorded for production came from production's own address, and from no
    // other: the register's production rows are the firm's legal record.
    if (item.record.environment == "prod" && fAddress != KsefEnvironment::Find("prod")->apiBase) {
        *error = "odpowiedź nie pochodzi z adresu środowiska produkcyjnego";
        return false;
    }
    return fRegister->Save(&item.record, error);
}

bool KsefSender::Chosen(const Item& item) const
{
    // --unsent: what is not in KSeF yet, what is on its way, and an acceptance whose
    // UPO has still to come; an offline invoice until it is accepted, refused or not.
    const KsefRecord& record = item.record;
    // Without --unsent everything read was picked by the caller and passes. With it, an ordinary
    // "rejected" invoice stays out, while a rejected offline one stays in.
    return !fOptions.unsent || record.status == "unsent" || record.status == "sent" ||
           (record.status == "accepted" && record.upo.empty()) || (item.isOffline && record.status != "accepted");
}

// Takes the code as text because the record stores it so. Apply() uses it on a fresh refusal,
// HoldOffline() on one from an earlier run.
bool KsefSender::TechnicalRefusal(const std::string& code)
{
    return code == "430" || code == "440" || code == "450";
}

bool KsefSender::ReadOffline(std::map<int64, OfflineRecord>* rows, std::vector<int64>* waiting, std::string* error)
{
    // Without offline tables both outputs stay empty and that is no error.
    if (!fOffline)
        return true;
    std::vector<OfflineRecord> all, ready;
    if (!fOffline->List("", &all, error) || !fOffline->Waiting(fOptions.environment, &ready, error))
        return false;
    for (OfflineRecord& row : all)
        (*rows)[row.documentId] = std::move(row);
    // The order of Waiting() is kept, as OrderOfflineFirst() ranks by it.
    for (const OfflineRecord& row : ready)
        waiting->push_back(row.documentId);
    return true;
}

// An item's rank is its place in waiting; the others share the rank waiting.size(), and the stable
// sort leaves them in their old order. With waiting {7, 3}, items 1, 3, 7 become 7, 3, 1.
void KsefSender::OrderOfflineFirst(const std::vector<int64>& waiting)
{
    auto rank = [&](const Item& item) {
        const auto at = std::find(waiting.begin(), waiting.end(), item.invoice.id);
        return at == waiting.end() ? waiting.size() : static_cast<size_t>(at - waiting.begin());
    };
    std::stable_sort(fItems.begin(), fItems.end(), [&](const Item& a, const Item& b) { return rank(a) < rank(b); });
}

// Finishes an offline invoice that must not go in this run: one issued for another environment, or
// one that needs a technical correction. An item it leaves unfinished goes on to be resolved or
// sent.
void KsefSender::HoldOffline(Item& item)
{
    const OfflineRecord& offline = item.offline;
    if (offline.environment != fOptions.environment) {
        const KsefEnvironment* where = KsefEnvironment::Find(offline.environment);
        Finish(item, item.record.status,
               std::string("czeka: wystawiona offline dla środowiska ") + (where ? where->label : offline.environment.c_str()) +
                   " i tam zostanie wysłana");
        return;
    }
    // Equal hashes mean KSeF refused the very bytes that are frozen now. Once the invoice has been
    // frozen anew the hashes differ, and the old refusal no longer holds it back.
    const bool refusedAsIs = item.record.status == "rejected" && item.record.xmlSha256 == offline.xmlSha256;
    if (offline.state == "correcting" || (refusedAsIs && TechnicalRefusal(item.record.errorCode))) {
        item.technicalRefusal = true;
        Finish(item, item.record.status,
               offline.state == "correcting"
                   ? "czeka na korektę techniczną: popraw fakturę w jej oknie i zapisz ją — zostanie wystawiona "
                     "ponownie i wysłana"
                   : "czeka na korektę techniczną: KSeF odrzucił plik tej faktury offline (" + item.record.errorText +
                         "); wybierz ją na liście i wybierz „Korekta techniczna” w menu");
    }
}

// Builds fItems in sending order. It reads the offline rows, the invoices and the register, keeps
// what Chosen() lets through, sorts and numbers the items, and finishes those that need nothing
// more from KSeF.
bool KsefSender::Prepare(dbSQL& db, std::string* error)
{
    KsefReader reader(db);
    reader.SetKsefEnvironment(fOptions.environment);
    std::map<int64, OfflineRecord> offline;
    std::vector<int64> waiting;
    if (!ReadOffline(&offline, &waiting, error))
        return false;
    KsefReader::Selection selection;
    selection.all = fOptions.unsent;
    selection.ids.assign(fOptions.ids.begin(), fOptions.ids.end());
    // Whatever was chosen, the offline invoices waiting go too (not when only learning).
    for (int64 id : fOptions.resolveOnly || fOptions.unsent ? std::vector<int64>() : waiting)
        if (std::find(selection.ids.begin(), selection.ids.end(), id) == selection.ids.end())
            selection.ids.push_back(id);
    std::vector<KsefInvoice> invoices;
    std::vector<int64_t> missing;
    std::vector<KsefRecord> records;
    const std::vector<int64> listed(selection.ids.begin(), selection.ids.end());
    if (!reader.ReadSeller(&fSeller, error) || !reader.ReadInvoices(selection, &invoices, &missing, error) ||
        !fRegister->List(fOptions.environment, fOptions.unsent ? std::vector<int64>() : listed, &records, error))
        return false;
    std::map<int64, KsefRecord> byId;
    for (KsefRecord& record : records)
        byId[record.documentId] = std::move(record);
    for (KsefInvoice& invoice : invoices) {
        Item item;
        item.record.documentId = invoice.id;
        item.record.environment = fOptions.environment;
        // The state of an invoice the register has no row for; a row found below replaces the
        // whole record.
        item.record.status = "unsent";
        auto found = byId.find(item.record.documentId);
        // The whole record (with its xml and UPO) is needed only for what is resolved.
        if (found != byId.end() &&
            !fRegister->Find(item.record.documentId, fOptions.environment, &item.record, error) && !error->empty())
            return false;
        // Offline rows are joined before Chosen(), which looks at isOffline.
        const auto issued = offline.find(invoice.id);
        item.isOffline = issued != offline.end();
        if (item.isOffline)
            item.offline = issued->second;
        if (!Chosen(item))
            continue;
        // KSeF is optional for private persons: theirs go when sent by id.
        if (fOptions.unsent && invoice.buyerPrivate && found == byId.end())
            continue;
        // Moved last, since the tests above still read the invoice.
        item.invoice = std::move(invoice);
        fItems.push_back(std::move(item));
    }
    // Ranked before the partition below, which is stable: offline invoices thus come first among
    // the invoices and again among the corrections.
    OrderOfflineFirst(waiting);
    // Corrections after the invoices, each in id order: an invoice is in KSeF before its correction.
    std::stable_partition(fItems.begin(), fItems.end(), [](const Item& item) { return !item.invoice.isCorrection; });
    fSummary.chosen = fItems.size() + missing.size();
    // Numbers start at 1 for the progress display, and index - 1 is the item's position in fItems.
    // With three items and one missing invoice, the missing one is number 4 of 4.
    size_t index = 0;
    for (Item& item : fItems)
        item.index = ++index;
    // Missing invoices are reported through a passing Item and do not enter fItems, so later steps
    // need not expect them.
    for (int64_t id : missing) {
        Item absent;
        absent.index = ++index;
        absent.record.documentId = id;
        Finish(absent, "unsent", "nie ma takiej faktury");
    }
    for (Item& item : fItems) {
        // An accepted invoice without its UPO is not finished here: FetchUpos() still has to get
        // it.
        if (item.record.status == "accepted" && !item.record.upo.empty())
            Finish(item, "accepted", "już przyjęta w KSeF, numer KSeF " + item.record.ksefNumber);
        else if (item.isOffline)
            HoldOffline(item);
    }
    return true;
}

// Lets Run() skip the login when there is nothing to ask or send. When only learning states, items
// that could be sent do not count.
bool KsefSender::NeedsNetwork() const
{
    for (const Item& item : fItems)
        if (!item.done && !(fOptions.resolveOnly && Resendable(item.record)))
            return true;
    return false;
}

// Makes the client and logs in. On failure it gives three texts: *error for the run with the
// technical detail, *why for the register, and *brief for the line of each invoice.
bool KsefSender::Connect(std::string* error, std::string* why, std::string* brief)
{
    std::string address;
    if (!ResolveAddress(fOptions, &address, error)) {
        *why = *brief = *error;
        return false;
    }
    fTransport.reset(new KsefHttp(fOptions.timeoutMs, kConnectMs, fCancel));
    fClient.reset(new KsefClient(*fTransport, address, fOptions.policy, fCancel));
    fClient->SetNotice(fNotice);
    fContextNip = Nip::DigitsOf(fOptions.contextNip.empty() ? fSeller.nip : fOptions.contextNip);
    // The login's credentials stay the sender's own copy; a new login uses them again.
    fClient->SetRelogin([this] {
        KsefOutcome again = fLogin.Authenticate(*fClient, fContextNip);
        std::string ignored;
        // The new login goes into the register like the first, so that a later run can revoke it
        // if this one is killed. A failed write is ignored, as the login itself works.
        if (again.ok)
            fRegister->SessionOpened(fOptions.environment, "auth", fClient->LoginReference(), fContextNip, &ignored);
        return again;
    });
    fClient->StartWork();
    KsefOutcome outcome = fLogin.Authenticate(*fClient, fContextNip);
    // Said once: the client's message already names the failed login where it can. No
    // answer at all is a connection that failed, not a login KSeF refused.
    const std::string failed = "uwierzytelnianie w KSeF nieudane";
    if (!outcome.ok) {
        *why = outcome.unreachable || outcome.message.rfind(failed, 0) == 0 ? outcome.message
                                                                             : failed + ": " + outcome.message;
        *error = KsefNetworkFailure::WithDetail(*why, outcome.detail);
        *brief = outcome.unreachable ? "brak połączenia z KSeF" : failed;
    }
    fUnreachable = !outcome.ok && outcome.Offline();
    std::string ignored;
    if (outcome.ok)
        fRegister->SessionOpened(fOptions.environment, "auth", fClient->LoginReference(), fContextNip, &ignored);
    return outcome.ok;
}

// Turns KSeF's answer into the record. An invoice in progress goes back to fPolling, a refusal is
// saved and finished, and an acceptance is checked, saved and left open for FetchUpos().
void KsefSender::Apply(Item& item, const KsefInvoiceState& state)
{
    std::string error;
    if (state.InProgress()) {
        // The same item may come here from Resolve(), SendOne() and both kinds of polling; it must
        // stand in the list once.
        if (std::find(fPolling.begin(), fPolling.end(), item.index - 1) == fPolling.end())
            fPolling.push_back(item.index - 1);
        return;
    }
    KsefRecord& record = item.record;
    std::string problem;
    // Checked before a field of the record changes, so a doubtful answer cannot reach the register
    // through a later Save().
    if (state.Accepted() && !CheckAccepted(item, state, &problem)) {
        // Nothing of it is stored: the record stays as it was, "sent".
        Finish(item, "sent", "KSeF przyjął fakturę, ale jego odpowiedź jest nieprawidłowa (" + problem +
                                 "); nie zapisano jej" + kAskedAgain);
        return;
    }
    if (state.Accepted()) {
        record.status = "accepted";
        record.ksefNumber = state.ksefNumber;
        record.acceptedAt = state.acquisitionDate;
        record.errorCode.clear();
        record.errorText.clear();
        // Comes before Save() and changes only the offline register and the item's flag, not the
        // record.
        NoteTakenOffline(item, state);
    } else {
        record.status = "rejected";
        record.errorCode = std::to_string(state.code);
        record.errorText = state.Describe();
    }
    if (!Save(item, &error)) {
        // The register still says "sent", so the item is finished as such. Being done, it is
        // passed over by FetchUpos(), and the next run reads its state again.
        Finish(item, "sent", "KSeF odpowiedział, ale rejestru nie zapisano (" + error +
                                 "); stan zostanie odczytany przy następnym wysłaniu");
        return;
    }
    if (state.Accepted())
        return; // finished once its UPO is in (FetchUpos)
    // The text brings its own opening bracket: code 440 gives "duplikat faktury ... (reason)",
    // other codes just "(reason)".
    std::string why = state.code == 440 ? "duplikat faktury — KSeF ma już fakturę o tym numerze (" : "(";
    item.technicalRefusal = item.isOffline && TechnicalRefusal(record.errorCode);
    Finish(item, "rejected",
           "odrzucona przez KSeF: " + why + record.errorText + ")" +
               (item.technicalRefusal ? "; to faktura offline: wybierz ją na liście i wybierz „Korekta techniczna” w menu" : ""));
}

void KsefSender::NoteTakenOffline(Item& item, const KsefInvoiceState& state)
{
    // Concerns an invoice sent as an ordinary one that KSeF took as offline; one issued offline
    // here has its row already.
    if (item.isOffline || state.invoicingMode != "Offline" || !fOffline)
        return;
    std::string error;
    // On failure the flag stays false and the error is dropped: the acceptance still counts, and
    // FetchUpos() just leaves out the remark.
    item.takenOffline = fOffline->RecordTakenOffline(item.record.documentId, item.record.environment,
                                                     item.record.issueDate, state.invoicingDate, &error);
}

// Compares an acceptance with what was sent: the number's form, its NIP and date, the time of
// acceptance, and that no other invoice in the register has the number. *why gets the first thing
// that does not fit.
bool KsefSender::CheckAccepted(const Item& item, const KsefInvoiceState& state, std::string* why)
{
    const std::string& number = state.ksefNumber;
    const std::string shown = "„" + KsefText::Printable(number, 40) + "”";
    // This check comes first because the cuts below rely on the fixed layout: characters 0 to 9
    // are the NIP, 11 to 18 the date.
    if (!KsefNumber::IsValid(number)) {
        *why = "numer KSeF " + shown + " nie ma postaci NIP-RRRRMMDD-XXXXXXXXXXXX-KK z właściwą sumą kontrolną";
        return false;
    }
    if (number.substr(0, 10) != item.record.sellerNip) {
        *why = "numer KSeF " + shown + " nie zawiera NIP-u sprzedawcy " + item.record.sellerNip;
        return false;
    }
    const std::string day = number.substr(11, 8);
    // Dates as YYYYMMDD compare correctly as text. For an invoice issued on 2026-02-01, "20260131"
    // is refused, while "20260201" passes.
    if (!RealDay(day) || day < Compact(item.record.issueDate)) {
        *why = "numer KSeF " + shown + " ma datę wcześniejszą niż data wystawienia faktury albo datę nieistniejącą";
        return false;
    }
    int64_t acquired = 0;
    if (!KsefTime::Parse(state.acquisitionDate, &acquired)) {
        *why = "czas przyjęcia „" + KsefText::Printable(state.acquisitionDate, 40) + "” nie jest datą KSeF";
        return false;
    }
    bool taken = false;
    std::string error;
    if (!fRegister->NumberTaken(number, item.record.documentId, item.record.environment, &taken, &error)) {
        *why = "nie można sprawdzić rejestru: " + error;
        return false;
    }
    if (taken) {
        *why = "numer KSeF " + shown + " ma już w rejestrze inna faktura";
        return false;
    }
    return true;
}

// Settles a record an earlier run left as "sent". It ends finished, waiting in fPolling, accepted
// and waiting for its UPO, or back at "unsent" for SendAll().
void KsefSender::Resolve(Item& item)
{
    KsefRecord& record = item.record;
    KsefInvoiceState state;
    // With a reference KSeF is asked directly. Without one, as when a run ended before the
    // reference was saved, the session is searched by the file's hash and FindInvoice sets found.
    bool found = !record.invoiceRef.empty();
    KsefOutcome outcome = found ? fClient->InvoiceStatus(record.sessionRef, record.invoiceRef, &state)
                                : fClient->FindInvoice(record.sessionRef, record.xmlSha256, &state, &found);
    // A failed question proves nothing either way, so the invoice keeps "sent" and is not sent
    // again.
    if (!outcome.ok) {
        Finish(item, "sent", Because("nie wiadomo, czy KSeF ją przyjął", outcome,
                                     "; nie wysłano jej ponownie, stan zostanie sprawdzony przy następnym wysłaniu"));
        return;
    }
    std::string error;
    if (found) {
        record.invoiceRef = state.referenceNumber;
        Report(item, "KSeF ma ją z poprzedniego wysłania; odczytano jej stan", false);
        Apply(item, state);
        return;
    }
    // KSeF never got it: it may be sent now.
    record.status = "unsent";
    // If this cannot be saved the item is finished, which also keeps SendAll() from sending it in
    // this run.
    if (!Save(item, &error))
        Finish(item, "sent", "nie można zapisać rejestru: " + error);
    else
        Report(item, "KSeF nie otrzymał jej przy poprzednim wysłaniu; zostanie wysłana", false);
}

// Sends one invoice over the open session. The order matters: make the file, save the record as
// "sent", send, then save the reference. Stopped at any point after the first save, it leaves a
// record that Resolve() can settle by session and hash.
void KsefSender::SendOne(Item& item)
{
    KsefRecord& record = item.record;
    std::string xml, reason, error;
    KsefInvoiceMode mode;
    Fa3Builder::Options options = Fa3Builder::Options::At(std::time(nullptr));
    options.zwBasis = fOptions.zwBasis;
    options.zeroRate = fOptions.zeroRate;
    Fa3Builder builder(fSeller, options);
    // An offline invoice goes as it was frozen: the codes on its paper carry those bytes.
    OfflineRecord frozen;
    const bool built = item.isOffline ? fOffline->Find(record.documentId, &frozen, &reason)
                                      : builder.Build(item.invoice, &xml, &reason);
    if (item.isOffline) {
        xml = frozen.xml;
        mode.offline = true;
        mode.correctedSha256 = frozen.correctsSha256;
        if (!built && reason.empty())
            reason = "brak zapisanego pliku faktury offline";
    }
    if (!built) {
        // The reason goes into the register so that the list can show it; no bytes have left, so
        // the status stays "unsent".
        record.status = "unsent";
        record.errorCode.clear();
        record.errorText = reason;
        Save(item, &error);
        Finish(item, "unsent", "nie wysłano: " + reason);
        return;
    }
    record.status = "sent";
    record.sessionRef = fSession.reference;
    // What an earlier try left is cleared. An old reference would make Resolve() ask about the
    // wrong sending.
    record.invoiceRef.clear();
    record.ksefNumber.clear();
    record.acceptedAt.clear();
    record.upo.clear();
    record.errorCode.clear();
    record.errorText.clear();
    record.xml = xml;
    // The hash is taken over the exact bytes sent. FindInvoice() searches by it, and the UPO is
    // checked against it.
    record.xmlSha256 = KsefCrypto::Base64(KsefCrypto::Sha256(xml));
    // Read back from the file because CheckAccepted() compares KSeF's number with what was sent,
    // and an offline file may be older than the invoice's present data.
    record.invoiceNumber = FirstElement(xml, "P_2");
    record.sellerNip = FirstElement(xml, "NIP");
    record.issueDate = FirstElement(xml, "P_1");
    record.sentAt = KsefRegister::Now();
    // Written before the bytes leave: a kill from here on leaves a record to resolve.
    if (!Save(item, &error)) {
        // Nothing has been sent yet, so the item can be given up as "unsent".
        record.status = "unsent";
        Finish(item, "unsent", "nie wysłano: nie można zapisać rejestru (" + error + ")");
        return;
    }
    std::string reference;
    KsefOutcome outcome = fClient->SendInvoice(fSession, xml, &reference, mode);
    if (outcome.ok) {
        record.invoiceRef = reference;
        Save(item, &error); // if this fails, the next run finds it by its hash
        Report(item, "wysłana; KSeF ją sprawdza", false);
        fPolling.push_back(item.index - 1);
        return;
    }
    // The connection failed at a point where KSeF may already have the file. The session is
    // searched by hash before any second try, or the invoice could arrive twice.
    if (outcome.maybeDelivered) {
        KsefInvoiceState state;
        bool found = false;
        KsefOutcome lookup = fClient->FindInvoice(fSession.reference, record.xmlSha256, &state, &found);
        if (!lookup.ok) {
            // The record stays "sent", since "unsent" would let the next run send it again.
            Finish(item, "sent", Because("nie wiadomo, czy KSeF ją otrzymał", outcome,
                                         "; stan zostanie sprawdzony przy następnym wysłaniu"));
            return;
        }
        if (found) {
            record.invoiceRef = state.referenceNumber;
            Save(item, &error);
            Apply(item, state);
            return;
        }
    }
    record.status = "unsent";
    // Code 0 stands for no code and is stored as an empty text.
    record.errorCode = outcome.code != 0 ? std::to_string(outcome.code) : std::string();
    record.errorText = outcome.message;
    Save(item, &error);
    // item.resent stays set, so the call to itself below happens at most once for an item. A
    // cancelled run does not try again.
    if (outcome.maybeDelivered && !item.resent && !outcome.cancelled) {
        // It never arrived: one more try, after a pause.
        item.resent = true;
        Report(item, Because("KSeF jej nie otrzymał", outcome, "; ponowna próba"), false);
        if (fClient->Wait(fOptions.policy.firstBackoffMs)) {
            SendOne(item);
            return;
        }
    }
    item.unreachable = outcome.Offline();
    // Once set for one item the flag stays set for the run.
    fUnreachable = fUnreachable || item.unreachable;
    Finish(item, "unsent", "nie wysłano: " + outcome.Said());
}

void KsefSender::Unconnected(Item& item, const std::string& why, const std::string& brief)
{
    // The record says the try failed, so the list shows it after this window is gone; one
    // whose end is unknown stays "sent" until KSeF is asked.
    if (!item.done && Resendable(item.record)) {
        std::string error;
        item.record.status = "unsent";
        item.record.errorCode.clear();
        item.record.errorText = why;
        Save(item, &error);
    }
    // Set before Finish(), because Report() reads it when it fills the progress.
    item.unreachable = fUnreachable;
    // The run's end says the whole reason once; each invoice only what it came to.
    Finish(item, item.record.status, "nie wysłano: " + brief);
}

// Called once for the invoices and once for the corrections. The session is opened at the first
// item that really goes, so a run with nothing to send opens none.
void KsefSender::SendAll(bool corrections)
{
    for (Item& item : fItems) {
        if (item.done || !Resendable(item.record) || item.invoice.isCorrection != corrections)
            continue;
        if (corrections && !CorrectedReady(item))
            continue;
        if (fClient->Cancelled()) {
            Finish(item, "unsent", "nie wysłano: przerwano");
            // Goes on instead of leaving the loop, so that each remaining item gets its own line
            // and is counted.
            continue;
        }
        fClient->StartWork();
        std::string why;
        // After a failed opening the reference is still empty, so the next item tries again.
        if (fSession.reference.empty() && !OpenSession(&why, &item.unreachable)) {
            fUnreachable = fUnreachable || item.unreachable;
            Finish(item, "unsent", "nie wysłano: " + why);
            continue;
        }
        SendOne(item);
    }
}

// Opens a session and notes it in the register; it counts as open only when both succeed.
bool KsefSender::OpenSession(std::string* why, bool* unreachable)
{
    KsefOutcome opened = fClient->OpenSession(&fSession);
    *unreachable = opened.Offline();
    std::string error;
    if (opened.ok && fRegister->SessionOpened(fOptions.environment, "online", fSession.reference, fContextNip, &error))
        return true;
    // A session the register cannot keep is not used: it could not be closed later.
    if (opened.ok)
        fClient->CloseSession(fSession.reference);
    *why = "nie można otworzyć sesji KSeF (" + (opened.ok ? error : opened.message) + ")";
    // An empty reference tells SendAll() to try again and CloseSession() that there is nothing to
    // close.
    fSession = KsefSession();
    return false;
}

void KsefSender::CloseSession()
{
    if (fSession.reference.empty())
        return;
    fClient->StartWork();
    std::string error;
    // Marked closed only when KSeF confirms it; otherwise it stays in the register for
    // CloseLeftSessions() of a later run.
    if (fClient->CloseSession(fSession.reference).ok)
        fRegister->SessionClosed(fOptions.environment, "online", fSession.reference, &error);
}

void KsefSender::CloseLeftSessions()
{
    // Sessions and logins a run that was killed (or lost its network) left open: KSeF
    // would keep them for hours.
    for (const char* kind : {"online", "auth"}) {
        const bool online = std::string(kind) == "online";
        std::vector<std::string> left;
        std::string error;
        // If the register cannot be read the clean-up is given up without an error, as the
        // invoices do not depend on it.
        if (!fRegister->SessionsLeftOpen(fOptions.environment, kind, fContextNip, &left, &error))
            return;
        for (const std::string& reference : left) {
            // Connect() has already written this run's own login to the register; revoking it here
            // would cut the run off.
            if (!online && reference == fClient->LoginReference())
                continue;
            fClient->StartWork();
            KsefOutcome closed = online ? fClient->CloseSession(reference) : fClient->RevokeLogin(reference);
            // 21173 (no such session), 21405 (no such login): nothing left to close.
            if (closed.ok || closed.code == 21173 || closed.code == 21405)
                fRegister->SessionClosed(fOptions.environment, kind, reference, &error);
        }
    }
}

// Decides whether a correction can go now and fills in the KSeF number of the invoice it corrects.
// When it cannot go, the item is finished with the reason.
bool KsefSender::CorrectedReady(Item& item)
{
    KsefCorrection& correction = item.invoice.correction;
    // Looks for the corrected invoice among this run's items, so that one without a register row
    // yet is not taken for an invoice issued outside KSeF.
    const auto inRun = std::find_if(fItems.begin(), fItems.end(), [&](const Item& other) {
        return other.invoice.id == correction.correctedId && !other.invoice.isCorrection;
    });
    KsefRecord corrected;
    std::string error;
    const bool known = fRegister->Find(correction.correctedId, fOptions.environment, &corrected, &error);
    // False without an error means there is no row; with an error the register could not be read,
    // and nothing may be concluded from it.
    if (!known && !error.empty()) {
        Finish(item, "unsent", "nie wysłano: nie można odczytać rejestru (" + error + ")");
        return false;
    }
    if (known && corrected.status == "accepted" && !corrected.ksefNumber.empty()) {
        correction.correctedKsefNumber = corrected.ksefNumber;
        return true;
    }
    // Never handed to KSeF and not now: the invoice was issued outside KSeF.
    if (!known && inRun == fItems.end()) {
        correction.correctedKsefNumber.clear();
        return true;
    }
    const std::string invoice = "faktura korygowana " + correction.correctedNumber;
    std::string why;
    // Tells the three reasons to wait apart: refused, still being checked, or not sent.
    if (corrected.status == "rejected")
        why = invoice + " została odrzucona przez KSeF (" + corrected.errorText +
              "); korekta pójdzie po przyjęciu poprawionej faktury";
    else if (corrected.status == "sent")
        why = invoice + " nie ma jeszcze numeru KSeF (KSeF jej nie sprawdził); korekta pójdzie przy następnym "
                        "wysłaniu";
    else
        why = invoice + " nie została wysłana" + (corrected.errorText.empty() ? "" : " (" + corrected.errorText + ")") +
              "; korekta pójdzie po niej";
    Finish(item, "unsent", "czeka: " + why);
    return false;
}

// Asks KSeF about the items in fPolling until none is left, the run is cancelled, the login is
// lost or the time is up. The time is tested after a round, so even a short limit allows one look.
// What is left is finished as "sent" for the next run to read.
void KsefSender::Poll()
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(fOptions.policy.pollLimitMs);
    bool first = true;
    while (!fPolling.empty() && !fClient->Cancelled() && fPollingStopped.empty()) {
        // Several invoices of this run's session: one read of its list answers for all,
        // within KSeF's limit for that list; one invoice is asked after itself.
        size_t inSession = 0;
        // Three items of this session and one of an earlier session give 3, so the list is read.
        // It cannot answer for the fourth, which waits until at most one of this session is left
        // and PollEach() takes over.
        for (size_t position : fPolling)
            inSession += fItems[position].record.sessionRef == fSession.reference ? 1 : 0;
        const bool byList = inSession > 1;
        // The first look comes soon (KSeF takes a second or two); the list is read again
        // no oftener than its limit allows.
        if (!fClient->Wait(byList && !first ? std::max(fOptions.policy.pollIntervalMs, fOptions.policy.listIntervalMs)
                                            : fOptions.policy.pollIntervalMs))
            break;
        first = false;
        fClient->StartWork();
        if (byList)
            PollList();
        else
            PollEach();
        if (std::chrono::steady_clock::now() >= end)
            break;
    }
    // fPollingStopped is not cleared, so after a lost login the second Poll() of the run asks
    // nothing and gives the same reason.
    const std::string why = fPollingStopped.empty() ? "KSeF jeszcze jej nie sprawdził" : fPollingStopped;
    for (size_t position : fPolling)
        Finish(fItems[position], "sent", "wysłana; " + why + ", stan zostanie odczytany przy następnym wysłaniu");
    fPolling.clear();
}

void KsefSender::PollEach()
{
    std::vector<size_t> waiting;
    // Emptied into a local list because Apply() adds to fPolling the items still in progress.
    waiting.swap(fPolling);
    for (size_t at = 0; at < waiting.size(); at++) {
        Item& item = fItems[waiting[at]];
        KsefInvoiceState state;
        KsefOutcome outcome = fClient->InvoiceStatus(item.record.sessionRef, item.record.invoiceRef, &state);
        if (outcome.ok) {
            Apply(item, state);
            continue;
        }
        // A failed question keeps the item in the list for the next round.
        fPolling.push_back(waiting[at]);
        if (outcome.loginLost) {
            // Nothing more can be asked: what is still awaited is left "sent".
            fPolling.insert(fPolling.end(), waiting.begin() + static_cast<long>(at) + 1, waiting.end());
            fPollingStopped = outcome.message;
            return;
        }
    }
}

void KsefSender::PollList()
{
    std::vector<KsefInvoiceState> states;
    KsefOutcome outcome = fClient->SessionInvoices(fSession.reference, &states);
    if (!outcome.ok) {
        if (outcome.loginLost)
            fPollingStopped = outcome.message;
        // fPolling has not been touched yet, so after a passing failure the next round asks about
        // the same items.
        return;
    }
    // Points into states, which stays unchanged as long as the map is used.
    std::map<std::string, const KsefInvoiceState*> byReference;
    for (const KsefInvoiceState& state : states)
        byReference[state.referenceNumber] = &state;
    std::vector<size_t> waiting;
    waiting.swap(fPolling);
    for (size_t position : waiting) {
        Item& item = fItems[position];
        auto found = byReference.find(item.record.invoiceRef);
        // An item of another session, or one the list does not show yet, stays in the queue.
        if (item.record.sessionRef == fSession.reference && found != byReference.end())
            Apply(item, *found->second);
        else
            fPolling.push_back(position);
    }
}

// Gets the UPO of each accepted item that is not finished, including those accepted in an earlier
// run. The acceptance stands without it: the item ends as "accepted" either way, and an empty upo
// makes the next --unsent run choose it again.
void KsefSender::FetchUpos()
{
    for (Item& item : fItems) {
        KsefRecord& record = item.record;
        if (item.done || record.status != "accepted")
            continue;
        std::string message = "przyjęta, numer KSeF " + record.ksefNumber;
        if (item.isOffline)
            message += " (wysłana jako faktura offline)";
        if (item.takenOffline)
            message += "; KSeF przyjął ją jako fakturę offline: wysłano ją po dniu jej wystawienia (" +
                       record.issueDate + ")";
        std::string upo, error, why;
        fClient->StartWork();
        KsefOutcome outcome = fClient->FetchUpo(record.sessionRef, record.invoiceRef, &upo);
        // The UPO must match the KSeF number, the hash of the sent file and the environment. One
        // that does not is handled like a failed download and is not stored.
        if (outcome.ok && !KsefUpo::Check(upo, record.ksefNumber, record.xmlSha256, record.environment, &why)) {
            outcome.ok = false;
            outcome.message = why;
        }
        if (!outcome.ok)
            message = Because(message + "; UPO nie pobrano", outcome, ", pobierze je następne wysłanie");
        else {
            record.upo = upo;
            if (!Save(item, &error))
                message += "; UPO nie zapisano (" + error + ")";
        }
        Finish(item, "accepted", message);
    }
}

// Carries out one whole sending. False with *error means that the run could not be prepared or
// connected; what happened to single invoices goes to the progress callback and the summary.
bool KsefSender::Run(std::string* error)
{
    // Kept in fAddress because Save() compares it for production records.
    if (!ResolveAddress(fOptions, &fAddress, error))
        return false;
    SenderLock lock(fOptions.dataFile);
    // Tried once without waiting, so the notice appears only when another sending really holds the
    // lock. A text in Problem() means the lock itself failed.
    if (!lock.TryTake()) {
        if (lock.Problem().empty() && fNotice)
            fNotice("czeka na koniec innego wysyłania do KSeF z tego pliku danych");
        if (!lock.Take(fOptions.lockWaitMs, fCancel)) {
            *error = !lock.Problem().empty() ? "nie można założyć blokady wysyłania: " + lock.Problem()
                     : fCancel != nullptr && fCancel->load()
                         ? std::string("przerwano")
                         : std::string("inne wysyłanie do KSeF z tego pliku danych wciąż trwa; spróbuj później");
            return false;
        }
    }
    // The register's tables come first, after the day's backup.
    if (!DataMigration::Run(fOptions.dataFile, GetDate(), error)) {
        *error = "nie można przygotować pliku danych: " + *error;
        return false;
    }
    // Opened after the lock, which is declared first and so outlives the database.
    dbSQL db(fOptions.dataFile, dbSQL::kReadWrite, kBusyMs);
    if (!db.IsOpen()) {
        *error = "nie można otworzyć pliku danych " + fOptions.dataFile + ": " + db.LastError();
        return false;
    }
    fRegister.reset(new KsefRegister(db));
    // Without the offline tables fOffline stays null, which ReadOffline() and NoteTakenOffline()
    // test for.
    if (OfflineRegister(db).HasTables())
        fOffline.reset(new OfflineRegister(db));
    bool ok = Prepare(db, error);
    std::string why, brief;
    if (ok && NeedsNetwork()) {
        ok = Connect(error, &why, &brief);
        if (ok) {
            CloseLeftSessions();
            // Comes before SendAll(): an item found missing in KSeF turns "unsent" here and is
            // then sent in this same run.
            for (Item& item : fItems)
                if (!item.done && item.record.status == "sent") {
                    fClient->StartWork();
                    Resolve(item);
                }
            // Invoices first; a correction goes once its invoice has its KSeF number.
            if (!fOptions.resolveOnly) {
                SendAll(false);
                // This poll gets the KSeF numbers of the invoices just sent, which
                // CorrectedReady() then reads from the register.
                Poll();
                SendAll(true);
            }
            Poll();
            CloseSession();
            FetchUpos();
            const std::string stopped = fPollingStopped.empty() ? std::string() : " (" + fPollingStopped + ")";
            // Closes whatever no step has finished, with its status as the message; for finished
            // items the call does nothing.
            for (Item& item : fItems)
                Finish(item, item.record.status, KsefRegister::StatusLabel(item.record.status) + stopped);
            // The login ends with the run: its refresh token is of no use to anyone after.
            fClient->StartWork();
            std::string ignored;
            // Marked closed only after KSeF has confirmed it; otherwise a later run finds the
            // login in the register and revokes it.
            if (fClient->Revoke().ok)
                fRegister->SessionClosed(fOptions.environment, "auth", fClient->LoginReference(), &ignored);
        } else {
            for (Item& item : fItems)
                Unconnected(item, why, brief);
        }
    }
    // Both registers were built on the local db, so they are dropped before it goes out of scope.
    fOffline.reset();
    fRegister.reset();
    return ok;
}
