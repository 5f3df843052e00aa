/*
 * Brings the invoices in which the firm is the buyer from KSeF into the local register, one time
 * window after another. Run() prepares the data file and the starting point, logs in, then loops
 * over windows: each is exported, awaited, downloaded, decrypted and stored. The continuation
 * point moves on only after a window's package is stored, so an interrupted fetch asks for that
 * window again and finds the invoices it already has. fContinuation holds the point of this run,
 * fState what the register keeps. Waiting goes through fClient, so Connect() must come before any
 * export.
 */
#include "ksef/api/KsefFetcher.h"

#include <openssl/crypto.h>

#include <algorithm>
#include <chrono>

#include "ksef/Decimal.h"
#include "ksef/Fa3Reader.h"
#include "ksef/KsefReader.h"
#include "ksef/Nip.h"
#include "ksef/api/KsefCrypto.h"
#include "ksef/api/KsefEnvironment.h"
#include "ksef/api/KsefHttp.h"
#include "ksef/api/KsefNumber.h"
#include "ksef/api/KsefPackage.h"
#include "ksef/api/KsefSender.h"
#include "ksef/api/KsefTime.h"
#include "store/KsefRegister.h"
#include "store/dbSQL.h"

// Where a fetch begins when neither the options nor the register give a point.
const char* const KsefFetcher::kFirstDay = "2026-02-01";

namespace {

constexpr long kConnectMs = 10000;
// How long a register write waits for a window's short write.
constexpr int kBusyMs = 10000;
// KSeF's longest window of one export.
constexpr int kWindowMonths = 3;
// Times are counted in microseconds here; one day makes the options' last day inclusive.
constexpr int64_t kDayMicros = 86400LL * 1000000;

// The system clock, not the steady one, because export times are saved in the register and
// compared again in later runs.
long long NowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// KSeF's kinds of invoice (InvoiceType) as FA(3)'s RodzajFaktury writes them.
std::string KindOf(const std::string& invoiceType)
{
    static const std::pair<const char*, const char*> kKinds[] = {
        {"Vat", "VAT"}, {"Kor", "KOR"}, {"Zal", "ZAL"}, {"Roz", "ROZ"},
        {"Upr", "UPR"}, {"KorZal", "KOR_ZAL"}, {"KorRoz", "KOR_ROZ"},
    };
    for (const auto& [type, kind] : kKinds)
        if (invoiceType == type)
            return kind;
    // A type not in the table is kept as KSeF wrote it rather than dropped.
    return invoiceType;
}

std::string FromGrosze(int64_t grosze) { return Decimal::FromGrosze(grosze); }

// "HH:MM" of a moment ms from now, local time, for "try again at".
std::string ClockIn(long long ms)
{
    // Milliseconds are turned into whole seconds and one is added: 90500 ms counts as 91 s.
    std::time_t at = std::time(nullptr) + static_cast<std::time_t>(ms / 1000 + 1);
    std::tm local{};
    localtime_r(&at, &local);
    char text[16];
    std::strftime(text, sizeof text, "%H:%M", &local);
    return text;
}

} // namespace

// The other constructor runs first, so the login is already made when this parameter's own copy of
// the token is overwritten.
KsefFetcher::KsefFetcher(KsefFetchOptions options, std::string ksefToken, Progress progress,
                         const std::atomic<bool>* cancel, Stored stored)
    : KsefFetcher(std::move(options), KsefLogin::WithToken(ksefToken), std::move(progress), cancel, std::move(stored))
{
    if (!ksefToken.empty())
        OPENSSL_cleanse(&ksefToken[0], ksefToken.size());
}

KsefFetcher::KsefFetcher(KsefFetchOptions options, KsefLogin login, Progress progress,
                         const std::atomic<bool>* cancel, Stored stored)
    : fOptions(std::move(options)), fLogin(std::move(login)), fProgress(std::move(progress)), fCancel(cancel),
      fStored(std::move(stored))
{
}

KsefFetcher::~KsefFetcher()
{
    // The client holds a reference to the transport, so it goes first, whatever the order of the
    // members.
    fClient.reset();
}

bool KsefFetcher::HasStarted(dbSQL& db, const std::string& environment, const std::string& nip)
{
    ReceivedRegister received(db);
    ReceivedFetchState state;
    std::string error;
    // A data file without the register, or a state that cannot be read, counts as not started; the
    // reason is dropped.
    return received.HasRegister() && received.ReadState(environment, nip, &state, &error) &&
           !state.continuation.empty();
}

std::string KsefFetcher::Describe(const Summary& summary)
{
    std::string text = "nowe faktury zakupu " + std::to_string(summary.stored) + ", już zapisane " +
                       std::to_string(summary.known);
    // Marked invoices are among the newly stored ones, so this number is not to be added to the
    // other two.
    if (summary.marked > 0)
        text += ", w tym z błędnym plikiem " + std::to_string(summary.marked);
    return text + ".";
}

bool KsefFetcher::Prepare(std::string* error)
{
    fDb = std::make_unique<dbSQL>(fOptions.dataFile, dbSQL::kReadWrite);
    if (!fDb->IsOpen()) {
        *error = "nie można otworzyć pliku danych: " + fDb->LastError();
        return false;
    }
    fDb->SetBusyTimeout(kBusyMs);
    // The register works on *fDb, which must therefore be open already and stay alive as long as
    // it.
    fRegister = std::make_unique<ReceivedRegister>(*fDb);
    if (!fRegister->HasRegister()) {
        *error = "plik danych nie ma rejestru faktur zakupu (nie dało się go przygotować)";
        return false;
    }
    fNip = Nip::DigitsOf(fOptions.contextNip);
    // Without a NIP in the options the firm's own is read from its seller data: the firm that
    // sells is the buyer here.
    if (fNip.empty()) {
        KsefSeller seller;
        if (!KsefReader(*fDb).ReadSeller(&seller, error))
            return false;
        fNip = Nip::DigitsOf(seller.nip);
    }
    if (!Nip::IsValid(fNip)) {
        *error = "nieprawidłowy NIP nabywcy, dla którego pobierać faktury: \"" + fNip + "\"";
        return false;
    }
    if (!fRegister->ReadState(fOptions.environment, fNip, &fState, error))
        return false;
    const long long now = NowMs();
    // The limit starts from the export times of earlier runs, so starting the program again does
    // not give a fresh hourly allowance.
    fExports = KsefRateLimit(KsefRateLimit::kExport, fState.exports);
    fState.exports = fExports.Recent(now);

    int64_t start = 0, kept = 0;
    // The starting point is the date in the options, else the point the register holds, else
    // kFirstDay.
    if (!fOptions.from.empty()) {
        if (!KsefTime::PolishMidnight(fOptions.from, &start)) {
            *error = "nieprawidłowa data początkowa: \"" + fOptions.from + "\" (RRRR-MM-DD)";
            return false;
        }
        fContinuation = KsefTime::Format(start);
    } else if (!fState.continuation.empty()) {
        fContinuation = fState.continuation;
    } else {
        KsefTime::PolishMidnight(kFirstDay, &start);
        fContinuation = KsefTime::Format(start);
    }
    // A fetch of an earlier range leaves the register's point where it is unless it
    // reaches it: everything before that point must be in the register.
    fAdvance = fState.continuation.empty() || !KsefTime::Parse(fState.continuation, &kept) ||
               (KsefTime::Parse(fContinuation, &start) && start <= kept);
    // A first fetch keeps its first day at once: cut before its first package, the next
    // one goes on from that day without asking again.
    if (fState.continuation.empty())
        fState.continuation = fContinuation;
    // fEndMicros left at 0 means no end: the fetch goes as far as KSeF has complete data.
    if (!fOptions.to.empty()) {
        if (!KsefTime::PolishMidnight(fOptions.to, &fEndMicros)) {
            *error = "nieprawidłowa data końcowa: \"" + fOptions.to + "\" (RRRR-MM-DD)";
            return false;
        }
        // The last day is included, so the end is the start of the next one: a "to" of 2026-04-30
        // ends at 1 May.
        fEndMicros += kDayMicros;
        // Parsed again, because the short-circuit in fAdvance's condition can leave start unset.
        KsefTime::Parse(fContinuation, &start);
        if (fEndMicros <= start) {
            *error = "data końcowa jest wcześniejsza niż początkowa";
            return false;
        }
    }
    return true;
}

bool KsefFetcher::Connect(std::string* error)
{
    KsefSendOptions where;
    where.environment = fOptions.environment;
    where.apiAddress = fOptions.apiAddress;
    std::string address;
    // The same address rules as for sending, checked before a transport exists, so a refused
    // address gets no request.
    if (!KsefSender::ResolveAddress(where, &address, error))
        return false;
    // The client keeps a reference to this transport, so it is made first and has to outlive the
    // client.
    fTransport.reset(new KsefHttp(fOptions.timeoutMs, kConnectMs, fCancel));
    fClient.reset(new KsefClient(*fTransport, address, fOptions.policy, fCancel));
    KsefOutcome outcome = fLogin.Authenticate(*fClient, fNip);
    if (!outcome.ok)
        *error = "uwierzytelnianie w KSeF nieudane: " + outcome.message;
    return outcome.ok;
}

bool KsefFetcher::Run(std::string* error)
{
    fSummary = Summary();
    // Preparation comes before the login, so a wrong date or NIP is reported without asking KSeF
    // anything.
    if (!Prepare(error) || !Connect(error))
        return false;
    return FetchWindows(error);
}

bool KsefFetcher::NextWindow(Window* window) const
{
    window->from = fContinuation;
    if (!KsefTime::Parse(window->from, &window->fromMicros))
        return false;
    int64_t to = KsefTime::AddMonths(window->fromMicros, kWindowMonths);
    // From 2026-02-01 a full window ends at 2026-05-01. An end of 2026-04-01 cuts it there.
    // Without an end it is left open while 1 May is still ahead, and closed at 1 May once that has
    // passed, with another window to follow.
    if (fEndMicros != 0 && fEndMicros <= to) {
        window->toMicros = fEndMicros;
        window->to = KsefTime::Format(fEndMicros);
    } else if (fEndMicros == 0 && to >= KsefTime::Now()) {
        // The last window ends wherever KSeF has every invoice.
        window->toMicros = 0;
        window->to.clear();
    } else {
        window->toMicros = to;
        window->to = KsefTime::Format(to);
    }
    return true;
}

bool KsefFetcher::FetchWindows(std::string* error)
{
    // more comes back true only with a next point later than the window's start, so each round
    // moves ahead and the loop ends. When a window fails, fContinuation still names its start.
    for (;;) {
        if (fCancel != nullptr && *fCancel) {
            *error = "przerwano";
            return false;
        }
        Window window;
        if (!NextWindow(&window)) {
            *error = "nieczytelny punkt kontynuacji pobierania: \"" + fContinuation + "\"";
            return false;
        }
        std::string next;
        bool more = false;
        if (!FetchPackage(window, &next, &more, error))
            return false;
        fContinuation = next;
        if (!more) {
            fSummary.complete = true;
            return true;
        }
    }
}

bool KsefFetcher::Limit(KsefRateLimit& limit, const char* what, std::string* error)
{
    // A short wait is sat out here; one longer than the options allow ends the fetch with the time
    // to come back.
    const long long wait = limit.WaitMs(NowMs());
    if (wait > fOptions.longestLimitWaitMs) {
        *error = std::string("KSeF pozwala na ograniczoną liczbę zapytań (") + what +
                 "): następne pobieranie będzie możliwe o " + ClockIn(wait) +
                 " i zacznie się tam, gdzie to się zatrzymało";
        return false;
    }
    if (wait > 0 && !fClient->Wait(wait)) {
        *error = "przerwano";
        return false;
    }
    // Recorded after the wait and before the caller's request, so a request that then fails counts
    // as well.
    limit.Record(NowMs());
    return true;
}

bool KsefFetcher::SaveState(const std::string& continuation, std::string* error)
{
    fState.exports = fExports.Recent(NowMs());
    // With the register's point in May, a fetch from June leaves it alone, since moving it would
    // skip the invoices between. The export times are saved either way, as the limit holds for
    // every fetch.
    if (fAdvance)
        fState.continuation = continuation;
    return fRegister->WriteState(fOptions.environment, fNip, fState, error);
}

bool KsefFetcher::Export(const Window& window, KsefExportStatus* status, std::string* error)
{
    if (!Limit(fExports, "20 eksportów faktur na godzinę", error))
        return false;
    // The export is counted before it leaves, so a kill right after it still counts it.
    if (!SaveState(fState.continuation, error))
        return false;
    KsefExportQuery query;
    query.from = window.from;
    query.to = window.to;
    // The key is wiped when this function returns, so all parts have to be decrypted in here.
    KsefExportKey key;
    std::string reference;
    KsefOutcome outcome = fClient->StartExport(query, &key, &reference);
    // AwaitExport() has already written its own message, so the general one below must not replace
    // it.
    if (outcome.ok && !AwaitExport(reference, status, error))
        return false;
    if (!outcome.ok) {
        *error = outcome.cancelled ? "przerwano" : "eksport faktur z KSeF nieudany: " + outcome.message;
        return false;
    }
    // Not an error yet: FetchPackage() judges the code, as 420 is an ordinary end.
    if (status->code != 200)
        return true;
    KsefPackage package;
    std::vector<KsefPackagePart> parts = status->parts;
    // Parts are added by ordinal, whatever order KSeF listed them in. A copy is sorted, so *status
    // stays as received.
    std::sort(parts.begin(), parts.end(),
              [](const KsefPackagePart& a, const KsefPackagePart& b) { return a.ordinal < b.ordinal; });
    for (const KsefPackagePart& part : parts) {
        std::string bytes;
        if (!Download(part, &bytes, error) || !package.AddPart(part, bytes, key, error))
            return false;
    }
    // No parts means no invoices in the window: nothing to open, and a success.
    if (!parts.empty() && !package.Open(error))
        return false;
    return parts.empty() || StoreAll(package, error);
}

bool KsefFetcher::AwaitExport(const std::string& reference, KsefExportStatus* status, std::string* error)
{
    // The steady clock keeps the deadline right when the system time is changed. It is looked at
    // only after an answer, so the status is asked at least once.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(fOptions.policy.pollLimitMs);
    for (;;) {
        if (!Limit(fStatuses, "stan eksportu", error))
            return false;
        KsefOutcome outcome = fClient->ExportStatus(reference, status);
        if (!outcome.ok) {
            *error = outcome.cancelled ? "przerwano" : "stan eksportu faktur z KSeF nieznany: " + outcome.message;
            return false;
        }
        // Every final code ends the wait with true, refusals too; the caller reads status->code.
        if (!status->InProgress())
            return true;
        if (std::chrono::steady_clock::now() >= end) {
            *error = "KSeF nie przygotował paczki faktur w wyznaczonym czasie; spróbuj ponownie później";
            return false;
        }
        if (!fClient->Wait(fOptions.policy.pollIntervalMs)) {
            *error = "przerwano";
            return false;
        }
    }
}

bool KsefFetcher::FetchPackage(const Window& window, std::string* next, bool* more, std::string* error)
{
    KsefExportStatus status;
    // On success with code 200 the invoices are already in the register here; what follows only
    // works out where to go on.
    if (!Export(window, &status, error))
        return false;
    *more = false;
    *next = window.from;
    // 420: the window starts past KSeF's high water mark; nothing there is complete yet.
    if (status.code == 420)
        return SaveState(window.from, error);
    // Nothing is saved here, so the next fetch begins with this same window.
    if (status.code != 200) {
        *error = "eksport faktur z KSeF nieudany (" + status.Describe() + ")";
        return false;
    }
    fSummary.packages++;
    // How far this package is known to reach, in microseconds; 0 until one of the cases below sets
    // it.
    int64_t reached = 0;
    if (status.truncated) {
        // A cut package is continued from its last stored date. That date must lie past the
        // window's start, or the same export would be asked for again and again.
        if (!KsefTime::Parse(status.lastStored, &reached) || reached <= window.fromMicros) {
            *error = "KSeF podał punkt kontynuacji, który nie posuwa pobierania naprzód: \"" + status.lastStored + "\"";
            return false;
        }
        *next = status.lastStored;
        *more = true;
    } else if (!status.highWater.empty() && KsefTime::Parse(status.highWater, &reached)) {
        *next = status.highWater;
        // A window in the past ends where it was asked to; the next one follows it. One
        // that reaches the high water mark ends the fetch.
        *more = window.toMicros != 0 && reached >= window.toMicros &&
                (fEndMicros == 0 || window.toMicros < fEndMicros);
    } else if (window.toMicros != 0) {
        *next = window.to;
        // KSeF gave no mark for a closed window, so its asked end counts as reached.
        reached = window.toMicros;
        *more = fEndMicros == 0 || window.toMicros < fEndMicros;
    }
    // The point does not go back behind the window's start. This also covers an open window
    // without a mark, where reached is still 0 and the next fetch asks from the same place.
    if (reached < window.fromMicros)
        *next = window.from;
    // Saved last: a stop before this line repeats the window, and invoices stored twice are only
    // counted as known.
    return SaveState(*next, error);
}

bool KsefFetcher::Download(const KsefPackagePart& part, std::string* bytes, std::string* error)
{
    const std::string name = "część " + std::to_string(part.ordinal) + " paczki";
    std::string refused;
    // The address comes from KSeF's answer, not from the program's table, so it has to pass the
    // same rule as the API's: https, or this machine.
    if (!KsefEnvironment::CheckAddress(part.url, &refused)) {
        *error = name + ": " + refused;
        return false;
    }
    long backoff = fOptions.policy.firstBackoffMs;
    int waits = 0;
    for (int attempt = 1;; attempt++) {
        // The address carries its own permission: no token goes with it.
        KsefHttpRequest request{"GET", part.url, {}, "", false};
        KsefHttpResponse response = fTransport->Perform(request);
        if (response.failure == KsefHttpResponse::kNone && response.status == 200) {
            // Swapped rather than copied, since a part can be tens of megabytes.
            bytes->swap(response.body);
            return true;
        }
        // Not tried again, unlike the other connection failures, which go on to the backoff below.
        if (response.failure == KsefHttpResponse::kRefused) {
            *error = name + ": połączenie odrzucone: " + response.failureText;
            return false;
        }
        if (fCancel != nullptr && *fCancel) {
            *error = "przerwano";
            return false;
        }
        // With the default policy failed tries are followed by waits of 1, 2 and 4 s, and the
        // fourth failure ends the download. The value is taken before backoff is doubled.
        long wait = backoff;
        // KSeF's own wait, in seconds, replaces the backoff and does not double it; a negative one
        // counts as 0. With rateLimitWaits at 5, the sixth 429 fails this test and is treated
        // below as a refusal.
        if (response.failure == KsefHttpResponse::kNone && response.status == 429 &&
            ++waits <= fOptions.policy.rateLimitWaits)
            wait = std::max(0L, response.retryAfter) * 1000;
        else if (response.failure == KsefHttpResponse::kNone && response.status < 500) {
            *error = name + ": KSeF odmówił (HTTP " + std::to_string(response.status) + ")";
            return false;
        } else if (attempt >= fOptions.policy.attempts) {
            *error = name + ": nie udało się pobrać (" +
                     (response.failure != KsefHttpResponse::kNone ? response.failureText
                                                                  : "HTTP " + std::to_string(response.status)) +
                     "), prób: " + std::to_string(attempt);
            return false;
        } else
            backoff *= 2;
        if (!fClient->Wait(wait)) {
            *error = "przerwano";
            return false;
        }
    }
}

ReceivedInvoice KsefFetcher::Received(const KsefPackage& package, size_t index, const std::string& xml)
{
    const KsefPackage::Entry& entry = package.Entries()[index];
    ReceivedInvoice invoice;
    invoice.environment = fOptions.environment;
    invoice.ksefNumber = entry.ksefNumber;
    invoice.buyerNip = fNip;
    invoice.acceptedAt = entry.acquisitionDate;
    invoice.storedAt = entry.permanentStorageDate;
    invoice.xml = xml;
    // Base64 of the SHA-256, the form in which KSeF gives invoiceHash, so the two can be compared
    // as text.
    invoice.xmlSha256 = KsefCrypto::Base64(KsefCrypto::Sha256(xml));
    invoice.fetchedAt = KsefRegister::Now();
    // Not the bytes KSeF has: said before anything the file says.
    const bool altered = entry.listed && !entry.invoiceHash.empty() && entry.invoiceHash != invoice.xmlSha256;
    Fa3Document document;
    // Both ways give an invoice to store. When the file cannot be read or its hash differs, the
    // fields come from the package's list and problem says why. The hash is tested second so that
    // the file is read in any case.
    if (Fa3Reader::Read(xml, &document, &invoice.problem) && !altered) {
        int64_t net, vat, gross;
        Fa3Reader::Totals(document, &net, &vat, &gross);
        invoice.sellerNip = document.seller.id;
        invoice.sellerName = document.seller.name;
        invoice.invoiceNumber = document.number;
        invoice.kind = document.kind;
        invoice.issueDate = document.issued;
        invoice.currency = document.currency;
        invoice.net = FromGrosze(net);
        invoice.vat = FromGrosze(vat);
        invoice.gross = FromGrosze(gross);
    } else {
        // What KSeF's list says, where the file cannot say it.
        invoice.sellerNip = entry.sellerNip;
        invoice.sellerName = entry.sellerName;
        invoice.invoiceNumber = entry.invoiceNumber;
        invoice.kind = KindOf(entry.invoiceType);
        invoice.issueDate = entry.issueDate;
        invoice.currency = entry.currency.empty() ? "PLN" : entry.currency;
        invoice.net = entry.net;
        invoice.vat = entry.vat;
        invoice.gross = entry.gross;
    }
    // Set last, so that a differing hash replaces whatever the reader said about the file.
    if (altered)
        invoice.problem = "skrót pliku nie zgadza się ze skrótem podanym przez KSeF";
    return invoice;
}

bool KsefFetcher::StoreBatch(std::vector<ReceivedInvoice>& batch, std::vector<KsefFetchProgress>& news,
                             std::string* error)
{
    std::vector<bool> added;
    // The whole batch is written before anything is reported, so progress does not announce an
    // invoice that failed to be saved.
    if (!batch.empty() && !fRegister->Store(batch, &added, error)) {
        *error = "nie można zapisać faktur zakupu w pliku danych: " + *error;
        return false;
    }
    // news has an entry for every invoice, batch only for those with a readable file; an empty
    // message marks the latter. With A, B, C in news and B skipped, batch holds A and C, so C is
    // news[2] but batch[1].
    for (size_t i = 0, b = 0; i < news.size(); i++) {
        KsefFetchProgress& progress = news[i];
        if (progress.message.empty()) {
            const ReceivedInvoice& invoice = batch[b];
            // added is false for an invoice the register already had; it then counts as known and
            // is not marked, even when its file has a problem.
            progress.stored = added[b++];
            progress.marked = progress.stored && !invoice.problem.empty();
            progress.known = !progress.stored;
            progress.message = !progress.stored ? "już była zapisana"
                               : progress.marked ? "zapisana z oznaczeniem: " + invoice.problem
                                                 : "zapisana";
            fSummary.stored += progress.stored ? 1 : 0;
            fSummary.known += progress.stored ? 0 : 1;
            fSummary.marked += progress.marked ? 1 : 0;
        }
        if (fProgress)
            fProgress(progress);
    }
    // The caller goes on filling the same two vectors, so they must be empty or invoices would be
    // stored and reported twice.
    batch.clear();
    news.clear();
    if (fStored)
        fStored();
    return true;
}

bool KsefFetcher::StoreAll(KsefPackage& package, std::string* error)
{
    const size_t count = package.Entries().size();
    fSummary.found += count;
    // fIndex counts on from earlier packages: after 40 invoices, a package of 25 gives a total of
    // 65.
    const size_t total = fIndex + count;
    std::vector<ReceivedInvoice> batch;
    std::vector<KsefFetchProgress> news;
    std::string missing;
    for (size_t i = 0; i < count; i++) {
        // Invoices still waiting in batch are dropped, but the continuation point has not moved,
        // so the next fetch brings them again.
        if (fCancel != nullptr && *fCancel) {
            *error = "przerwano";
            return false;
        }
        const KsefPackage::Entry& entry = package.Entries()[i];
        KsefFetchProgress progress;
        progress.index = ++fIndex;
        progress.total = total;
        progress.ksefNumber = entry.ksefNumber;
        std::string xml, problem;
        // An invalid number is only reported and skipped. A file that cannot be read also sets
        // missing, which keeps the point from moving past this package.
        if (!KsefNumber::IsValid(entry.ksefNumber))
            progress.message = "pominięta: nieprawidłowy numer KSeF w paczce";
        else if (!package.ReadFile(i, &xml, &problem)) {
            // KSeF has the invoice; its file comes with a later fetch from this package on.
            progress.message = "nie zapisano: " + problem;
            if (missing.empty())
                missing = entry.ksefNumber + ": " + problem;
        } else {
            batch.push_back(Received(package, i, xml));
            progress.number = batch.back().invoiceNumber;
            progress.seller = batch.back().sellerName;
        }
        news.push_back(progress);
        // A skipped invoice's news waits for the next batch, so progress is reported in the
        // package's order.
        if (batch.size() >= fOptions.batch && !StoreBatch(batch, news, error))
            return false;
    }
    // Stores the last, partly filled batch and reports the news left over, even when no invoice is
    // waiting.
    if (!StoreBatch(batch, news, error))
        return false;
    // Comes after everything readable is stored. Returning false keeps FetchPackage() from saving
    // a new point, so the next fetch asks for the whole window again and gets another chance at
    // the missing file.
    if (!missing.empty()) {
        *error = "paczka z KSeF jest niepełna (" + missing + "); pobieranie zatrzymano przed nią, spróbuj później";
        return false;
    }
    return true;
}
