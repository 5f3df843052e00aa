/*
 * Talks to the KSeF API over a transport: it logs in, opens sessions, sends invoices and follows
 * their state, and starts and polls exports. Requests pass through Exchange, which adds the bearer
 * token, renews it, waits and repeats, and turns the answer into a KsefOutcome; the public methods
 * build the JSON and read what comes back. A login fetches the public keys that later encrypt
 * session and export keys, so it comes before them. StartWork sets the deadline that requests and
 * their waits share. Secrets are overwritten once they are no longer needed.
 */
#include "ksef/api/KsefClient.h"

#include <openssl/crypto.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>
#include <thread>

#include "ksef/api/KsefCrypto.h"
#include "ksef/api/KsefNetworkFailure.h"
#include "ksef/cert/KsefXadesSigner.h"
#include "ksef/api/KsefText.h"
#include "ksef/api/KsefTime.h"

using nlohmann::json;

namespace {

// With a margin of 60, a token valid until second 1000 is renewed from second 940 on.
const long kRefreshMarginSeconds = 60;
// ListInvoices asks for 100 invoices a page, so this bounds one listing at 10000 and ends a chain
// of continuation tokens that does not stop.
const int kMaxPages = 100;

// Seconds since 1970 of a documented time, 0 when it is not one.
long long ParseTime(const std::string& text)
{
    // Whole seconds are enough here: 1500000 microseconds become 1. Callers take 0 as "no usable
    // time", so a missing field and a malformed one are handled alike.
    int64_t micros = 0;
    return KsefTime::Parse(text, &micros) ? micros / 1000000 : 0;
}

long long Now()
{
    return static_cast<long long>(std::time(nullptr));
}

// A missing key, a value of another type and an object that is not one all give an empty string.
// Callers test for empty instead of catching exceptions from the JSON library.
std::string Text(const json& object, const char* key)
{
    auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

std::vector<std::string> Texts(const json& object, const char* key)
{
    std::vector<std::string> texts;
    auto found = object.find(key);
    // Items that are not strings are skipped, so one odd entry does not lose the others.
    if (found != object.end() && found->is_array())
        for (const json& item : *found)
            if (item.is_string())
                texts.push_back(item.get<std::string>());
    return texts;
}

int Number(const json& object, const char* key)
{
    // Only a JSON integer counts: the string "200" gives 0, the same as a missing key.
    auto found = object.find(key);
    return found != object.end() && found->is_number_integer() ? found->get<int>() : 0;
}

std::string Joined(const std::vector<std::string>& parts)
{
    std::string text;
    for (const std::string& part : parts)
        text += (text.empty() ? "" : "; ") + part;
    return text;
}

// "kod N: description (details)", or what there is of it.
std::string CodeText(int code, const std::string& description, const std::vector<std::string>& details)
{
    // Each part brings its separator only when something stands before it. Code 440, "Duplikat"
    // and the details "a" and "b" give "kod 440: Duplikat (a; b)"; the details alone give "a; b"
    // without brackets.
    std::string text = code != 0 ? "kod " + std::to_string(code) : std::string();
    if (!description.empty())
        text += (text.empty() ? "" : ": ") + description;
    std::string more = Joined(details);
    if (!more.empty())
        text += text.empty() ? more : " (" + more + ")";
    return KsefText::Printable(text);
}

json Parse(const std::string& body)
{
    // With exceptions turned off, a malformed body gives a discarded value, for which is_object()
    // and is_array() are false. The type check that follows in each caller is therefore also the
    // check that the body was JSON.
    return json::parse(body, nullptr, false);
}

// A reference number as one path segment: KSeF's are letters, digits and dashes;
// anything else is escaped, so no answer can send a request elsewhere on the host.
std::string Segment(const std::string& text)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    // The bytes are taken as unsigned, so that the shift and the mask give two hex digits for
    // values above 127 too. A slash is 0x2F and becomes "%2F"; a letter stays as it is.
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.')
            out += static_cast<char>(c);
        else
            out += std::string("%") + kHex[c >> 4] + kHex[c & 15];
    }
    // Dots are allowed inside a reference, but a segment of nothing but one or two dots has a
    // meaning of its own in a path. "." becomes "%2E" and ".." becomes "%2E.".
    return out == "." || out == ".." ? "%2E" + out.substr(1) : out;
}

KsefOutcome Ok()
{
    KsefOutcome outcome;
    outcome.ok = true;
    return outcome;
}

// A code of 0 means that neither KSeF nor HTTP gave one, as when encryption fails locally or an
// answer cannot be read. Callers compare code with KSeF's numbers, so a local failure must not
// borrow one of them.
KsefOutcome Fail(const std::string& message, int code = 0)
{
    KsefOutcome outcome;
    outcome.code = code;
    outcome.message = message;
    return outcome;
}

// No answer came: the transport's Polish sentence (and how many tries), its own words as
// the detail.
KsefOutcome Unanswered(const KsefHttpResponse& response, int tries = 1)
{
    KsefOutcome outcome = Fail(response.failureText);
    outcome.unreachable = true;
    outcome.detail = response.failureDetail + (tries > 1 ? " (prób: " + std::to_string(tries) + ")" : "");
    return outcome;
}

KsefOutcome Unreadable(const char* what)
{
    return Fail(std::string("nieczytelna odpowiedź KSeF (") + what + ")");
}

// clear() alone would leave the characters in the buffer, and the compiler may drop a plain memset
// before it; OPENSSL_cleanse is made not to be dropped. Only this string's own buffer is covered,
// so copies need a wipe of their own.
void Wipe(std::string* secret)
{
    if (!secret->empty())
        OPENSSL_cleanse(&(*secret)[0], secret->size());
    secret->clear();
}

// Used for a single status answer and for the items of a list. Fields the answer lacks come out
// empty rather than failing the whole item.
KsefInvoiceState StateFrom(const json& item)
{
    KsefInvoiceState state;
    state.referenceNumber = Text(item, "referenceNumber");
    state.ksefNumber = Text(item, "ksefNumber");
    state.invoiceNumber = Text(item, "invoiceNumber");
    state.invoiceHash = Text(item, "invoiceHash");
    state.acquisitionDate = Text(item, "acquisitionDate");
    auto status = item.find("status");
    if (status != item.end() && status->is_object()) {
        state.code = Number(*status, "code");
        state.description = Text(*status, "description");
        state.details = Texts(*status, "details");
        auto extensions = status->find("extensions");
        if (extensions != status->end() && extensions->is_object())
            state.originalKsefNumber = Text(*extensions, "originalKsefNumber");
    }
    return state;
}

} // namespace

std::string KsefInvoiceState::Describe() const
{
    std::string text = CodeText(code, description, details);
    // KSeF may already name the original number in its details, and then it is not said twice.
    if (!originalKsefNumber.empty() && text.find(originalKsefNumber) == std::string::npos)
        text += "; pierwotny numer KSeF: " + KsefText::Printable(originalKsefNumber, 40);
    return text;
}

KsefClient::KsefClient(KsefTransport& transport, std::string apiBase, KsefRetryPolicy policy,
                       const std::atomic<bool>* cancel)
    : fTransport(transport), fBase(std::move(apiBase)), fPolicy(policy), fCancel(cancel)
{
    // The paths given to Exchange begin with a slash, so trailing ones in the base would double
    // it.
    while (!fBase.empty() && fBase.back() == '/')
        fBase.pop_back();
}

KsefClient::~KsefClient()
{
    // The tokens may still open the account after this object is gone, so their memory is
    // overwritten before it is released.
    Wipe(&fOperationToken);
    Wipe(&fAccessToken);
    Wipe(&fRefreshToken);
}

bool KsefClient::Cancelled() const
{
    // The flag belongs to the caller, who may set it from another thread and must keep it alive as
    // long as the client. A null pointer means the work cannot be cancelled.
    return fCancel != nullptr && fCancel->load();
}

bool KsefClient::Wait(long ms) const
{
    // The steady clock keeps the wait the same length when the system time is changed.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!Cancelled()) {
        auto left = end - std::chrono::steady_clock::now();
        if (left <= std::chrono::milliseconds(0))
            return true;
        // Sleeps in slices of at most 50 ms, so a cancel is noticed about that quickly even in a
        // wait of many seconds. The last slice is only what is left, so the wait does not overrun
        // by a full slice.
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(left, std::chrono::milliseconds(50)));
    }
    return false;
}

const std::string& KsefClient::Bearer(Auth auth) const
{
    // A reference is returned, so the empty token needs an object that outlives the call.
    static const std::string kNone;
    switch (auth) {
    case Auth::kOperation:
        return fOperationToken;
    case Auth::kAccess:
        return fAccessToken;
    case Auth::kRefresh:
        return fRefreshToken;
    default:
        return kNone;
    }
}

KsefOutcome KsefClient::Failure(const KsefHttpResponse& response) const
{
    // The body may be anything, such as a proxy's HTML page. It then gives no code and no
    // description, and the message carries the HTTP status alone.
    json body = Parse(response.body);
    int code = 0; // KSeF's own, where its answer has one
    std::string description;
    std::vector<std::string> details;
    if (body.is_object()) {
        // Four shapes of error body are tried, from the most specific to the general "title" and
        // "detail". Only the first entry of a list is reported.
        if (body.contains("exception") && body["exception"].is_object()) {
            // The body is not const, so indexing a missing key adds a null instead of breaking a
            // precondition, and is_array() then turns it away.
            const json& list = body["exception"]["exceptionDetailList"];
            if (list.is_array() && !list.empty() && list[0].is_object()) {
                code = Number(list[0], "exceptionCode");
                description = Text(list[0], "exceptionDescription");
                details = Texts(list[0], "details");
            }
        } else if (body.contains("errors") && body["errors"].is_array() && !body["errors"].empty()) {
            const json& first = body["errors"][0];
            code = Number(first, "code");
            description = Text(first, "description");
            details = Texts(first, "details");
        } else if (body.contains("status") && body["status"].is_object()) {
            code = Number(body["status"], "code");
            description = Text(body["status"], "description");
            details = Texts(body["status"], "details");
        } else {
            description = Text(body, "title");
            std::string detail = Text(body, "detail");
            if (!detail.empty())
                details.push_back(detail);
        }
    }
    std::string what = CodeText(code, description, details);
    std::string message = "KSeF odmówił (HTTP " + std::to_string(response.status) + (what.empty() ? "" : ", ") +
                          what + ")";
    // KSeF's own code wins, and the HTTP status stands in when there is none. This is how
    // RefreshOrLogin can compare with 401 while Login and FindInvoice compare with KSeF's
    // five-digit codes.
    return Fail(message, code == 0 ? static_cast<int>(response.status) : code);
}

void KsefClient::StartWork()
{
    // One budget for a whole piece of work, not for one request: the requests, retries and waits
    // that follow draw on it. Each call starts a new budget.
    fDeadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(fPolicy.totalLimitMs);
}

bool KsefClient::WaitBeforeRetry(long ms, const std::string& why, KsefOutcome* outcome)
{
    // A wait that would end after the deadline is not begun, since the request after it could not
    // be sent. The caller gets the reason at once instead of after a useless sleep.
    if (std::chrono::steady_clock::now() + std::chrono::milliseconds(ms) > fDeadline) {
        *outcome = Fail(why + "; łączny czas na tę pracę (" + std::to_string(fPolicy.totalLimitMs / 60000) +
                        " min) minąłby, więc przerwano");
        return false;
    }
    // The notice comes before the sleep, so the user sees why nothing is happening. It is
    // optional.
    if (fNotice)
        fNotice(why);
    if (!Wait(ms)) {
        *outcome = Fail("przerwano");
        // Marked apart from the other failures, so that a caller can tell the user's own stop from
        // KSeF's refusal.
        outcome->cancelled = true;
        return false;
    }
    return true;
}

// Sends one call and repeats it until there is a result to hand back. Unanswered tries, rate-limit
// waits and the renewal after a 401 are counted separately, so one does not use up another's
// allowance. *response holds the last answer that arrived and is of use only when the outcome is
// ok.
KsefOutcome KsefClient::Exchange(const Call& call, KsefHttpResponse* response)
{
    int tries = 0, rateWaits = 0;
    long backoff = fPolicy.firstBackoffMs;
    bool refreshed = false;
    for (;;) {
        // Checked before each try, so a cancel that comes during a request or a polling wait stops
        // the next one from being sent.
        if (Cancelled()) {
            KsefOutcome cancelled = Fail("przerwano");
            cancelled.cancelled = true;
            return cancelled;
        }
        // Done on each round, because a wait may have used up the rest of the token's life.
        // Refresh and login use other kinds of Auth, so the Exchange they call does not come back
        // into this branch.
        if (call.auth == Auth::kAccess) {
            KsefOutcome fresh = EnsureFresh();
            if (!fresh.ok)
                return fresh;
        }
        // The time is measured again for each try, so a later try gets only what the earlier ones
        // left over.
        const long long left =
            std::chrono::duration_cast<std::chrono::milliseconds>(fDeadline - std::chrono::steady_clock::now())
                .count();
        if (left <= 0)
            return Fail("łączny czas na tę pracę (" + std::to_string(fPolicy.totalLimitMs / 60000) + " min) minął");
        // The transport is told when a call must not be repeated, and how many milliseconds are
        // left. The cap of 1 << 30 keeps the number within a 32-bit long.
        KsefHttpRequest request{call.method, fBase + call.path, call.headers, call.body, !call.repeatWhenUnsure,
                                static_cast<long>(std::min<long long>(left, 1LL << 30))};
        request.headers.push_back("Accept: application/json");
        if (call.method == "POST")
            request.headers.push_back(std::string("Content-Type: ") + call.contentType);
        // Added last, so that the wipe after the request finds it at the back of the list. It is
        // built anew on each round, which lets a renewed token take effect on the next try.
        if (call.auth != Auth::kNone)
            request.headers.push_back("Authorization: Bearer " + Bearer(call.auth));
        *response = fTransport.Perform(request);
        if (call.auth != Auth::kNone)
            Wipe(&request.headers.back());

        // Handed back on the first occurrence, without a wait or another try.
        if (response->failure == KsefHttpResponse::kRefused)
            return Unanswered(*response);
        // An answer did arrive here, so KSeF may have acted on the request. For a call that must
        // not be repeated, the caller is told that it may have been delivered.
        if (response->failure == KsefHttpResponse::kTooLarge) {
            KsefOutcome outcome = Fail("odpowiedź serwera KSeF jest większa niż " +
                                       std::to_string(KsefHttpResponse::kMaxAnswer / 1024) +
                                       " KB i nie została przyjęta");
            outcome.maybeDelivered = !call.repeatWhenUnsure;
            return outcome;
        }
        // Unsure means that KSeF may or may not have acted: no usable answer came, or the server
        // failed with 500 or above. Codes such as 400 are clear refusals and are handled further
        // down.
        bool unsure = response->failure != KsefHttpResponse::kNone || response->status >= 500;
        // Sending such a call again could do the work twice, so it ends here with maybeDelivered
        // set, and the caller has to find out first. When no connection was made, nothing reached
        // KSeF, and even this call goes on to the retry below.
        if (unsure && response->failure != KsefHttpResponse::kNotConnected && !call.repeatWhenUnsure) {
            KsefOutcome outcome =
                response->failure != KsefHttpResponse::kNone ? Unanswered(*response) : Failure(*response);
            outcome.maybeDelivered = true;
            return outcome;
        }
        if (unsure) {
            KsefOutcome outcome =
                response->failure != KsefHttpResponse::kNone ? Unanswered(*response, tries + 1) : Failure(*response);
            // The count includes the first try: with attempts at 3, the third unsure result is
            // returned and only two waits come between.
            if (++tries >= fPolicy.attempts) {
                outcome.maybeDelivered = response->failure != KsefHttpResponse::kNotConnected;
                return outcome;
            }
            KsefOutcome stopped;
            // Rounded up for the message, so a wait of 1500 ms is shown as 2 s and one of 200 ms
            // not as 0 s.
            if (!WaitBeforeRetry(backoff, "KSeF nie odpowiada; ponowna próba za " +
                                              std::to_string((backoff + 999) / 1000) + " s",
                                 &stopped)) {
                stopped.maybeDelivered = response->failure != KsefHttpResponse::kNotConnected;
                return stopped;
            }
            // Doubles after each unsure try: from 1000 ms the waits are 1000, 2000, 4000.
            backoff *= 2;
            continue;
        }
        // KSeF turned the request away without acting on it, so it is repeated even when
        // repeatWhenUnsure is false.
        if (response->status == 429) {
            // KSeF's own number is used when it gave one, 0 included. Otherwise it comes from the
            // current backoff: 2000 ms gives 3 s.
            long seconds = response->retryAfter >= 0 ? response->retryAfter : backoff / 1000 + 1;
            KsefOutcome outcome = Failure(*response);
            // Gives up after too many waits or when a single wait is too long, and tells the user
            // how long to hold off.
            if (++rateWaits > fPolicy.rateLimitWaits || seconds > fPolicy.maxRetryAfterSeconds) {
                outcome.message += "; KSeF ogranicza liczbę zapytań, spróbuj ponownie za " +
                                   std::to_string(seconds) + " s";
                return outcome;
            }
            if (!WaitBeforeRetry(seconds * 1000, "KSeF prosi o odczekanie " + std::to_string(seconds) + " s",
                                 &outcome))
                return outcome;
            continue;
        }
        // The flag belongs to this call, so a second 401 in it falls through to Failure instead of
        // renewing without end. A 401 on the login or refresh calls is not handled here, because
        // renewing is what those calls are for.
        if (response->status == 401 && call.auth == Auth::kAccess && !refreshed) {
            // An access token KSeF no longer takes is refreshed once.
            refreshed = true;
            KsefOutcome renewed = RefreshOrLogin();
            if (!renewed.ok)
                return renewed;
            continue;
        }
        if (response->status >= 200 && response->status < 300)
            return Ok();
        return Failure(*response);
    }
}

// Fetches KSeF's certificates and picks one for encrypting the token and one for wrapping session
// and export keys. The answer needs no login, since the login itself depends on it.
KsefOutcome KsefClient::FetchKeys()
{
    KsefHttpResponse response;
    KsefOutcome outcome = Exchange({"GET", "/security/public-key-certificates", "", Auth::kNone}, &response);
    if (!outcome.ok)
        return outcome;
    json list = Parse(response.body);
    if (!list.is_array())
        return Unreadable("klucze publiczne");
    // Ties each usage to the members that receive its key and id, so a key and the id sent with it
    // are replaced together.
    struct Choice {
        const char* usage;
        KsefPublicKey* key;
        std::string* id;
        long long validFrom = -1;
    } choices[] = {{"KsefTokenEncryption", &fTokenKey, &fTokenKeyId}, {"SymmetricKeyEncryption", &fSessionKey, &fSessionKeyId}};
    std::string problem;
    const long long now = Now();
    for (const json& item : list) {
        if (!item.is_object())
            continue;
        long long from = ParseTime(Text(item, "validFrom")), to = ParseTime(Text(item, "validTo"));
        // A certificate without both dates is passed over; one whose first or last second is now
        // still counts.
        if (from == 0 || to == 0 || from > now || to < now)
            continue;
        for (Choice& choice : choices) {
            std::vector<std::string> usages = Texts(item, "usage");
            bool fits = std::find(usages.begin(), usages.end(), choice.usage) != usages.end();
            // Of several valid certificates the newest is used.
            if (!fits || from <= choice.validFrom)
                continue;
            // Loaded into a local key first: a certificate that cannot be read leaves the one
            // chosen earlier in place, and its reason is kept for the message below.
            KsefPublicKey key;
            if (!key.Load(Text(item, "certificate"), &problem))
                continue;
            *choice.key = std::move(key);
            *choice.id = Text(item, "publicKeyId");
            // Raised only after a successful load, so an unreadable newer certificate does not
            // shut out an older one that works.
            choice.validFrom = from;
        }
    }
    for (Choice& choice : choices)
        if (!choice.key->IsLoaded())
            return Fail(std::string("KSeF nie podał ważnego klucza publicznego (") + choice.usage + ")" +
                        (problem.empty() ? "" : ": " + problem));
    return Ok();
}

// A login begins with this challenge, which KSeF expects back encrypted or signed. The timestamp
// must be an integer, because the token login encrypts exactly that number together with the
// token.
KsefOutcome KsefClient::FetchChallenge(std::string* challenge, long long* timestampMs)
{
    KsefHttpResponse response;
    KsefOutcome outcome = Exchange({"POST", "/auth/challenge", "{}", Auth::kNone}, &response);
    if (!outcome.ok)
        return outcome;
    json body = Parse(response.body);
    if (!body.is_object() || Text(body, "challenge").empty() || !body.contains("timestampMs") ||
        !body["timestampMs"].is_number_integer())
        return Unreadable("challenge");
    *challenge = Text(body, "challenge");
    *timestampMs = body["timestampMs"].get<long long>();
    return Ok();
}

// Both ways of logging in get the same kind of answer, read here: a reference to ask about and a
// short-lived token that is good for asking. Without either of them the login cannot go on.
KsefOutcome KsefClient::Started(const KsefHttpResponse& response, std::string* reference,
                                std::string* operationToken)
{
    json started = Parse(response.body);
    if (!started.is_object() || !started.contains("authenticationToken") ||
        !started["authenticationToken"].is_object())
        return Unreadable("uwierzytelnianie");
    *reference = Text(started, "referenceNumber");
    *operationToken = Text(started["authenticationToken"], "token");
    fLoginReference = *reference;
    if (reference->empty() || operationToken->empty())
        return Unreadable("uwierzytelnianie");
    return Ok();
}

KsefOutcome KsefClient::StartTokenAuth(const std::string& contextNip, const std::string& ksefToken,
                                       std::string* reference, std::string* operationToken)
{
    std::string challenge;
    long long timestampMs = 0;
    KsefOutcome outcome = FetchChallenge(&challenge, &timestampMs);
    if (!outcome.ok)
        return outcome;
    // Built in one buffer of its own: a temporary grown by "+" would leave the token in
    // freed memory.
    const std::string stamp = std::to_string(timestampMs);
    std::string plain;
    // Reserved to the exact length, token, bar and timestamp, so that append does not move the
    // text to a new buffer and leave the token behind in the old one.
    plain.reserve(ksefToken.size() + 1 + stamp.size());
    plain.append(ksefToken).append(1, '|').append(stamp);
    std::string cipher;
    bool encrypted = fTokenKey.Encrypt(plain, &cipher);
    // Wiped before the result is looked at, so a failed encryption does not leave the token in
    // memory either.
    Wipe(&plain);
    if (!encrypted)
        return Fail("nie można zaszyfrować tokena KSeF");
    json request = {{"challenge", challenge},
                    {"contextIdentifier", {{"type", "Nip"}, {"value", contextNip}}},
                    {"encryptedToken", KsefCrypto::Base64(cipher)},
                    {"publicKeyId", fTokenKeyId}};
    KsefHttpResponse response;
    outcome = Exchange({"POST", "/auth/ksef-token", request.dump(), Auth::kNone}, &response);
    return outcome.ok ? Started(response, reference, operationToken) : outcome;
}

// The login by certificate: the challenge is put into an XML request, signed with the credential
// and posted as it is. The challenge's timestamp goes unused, because the signature carries the
// local clock's time.
KsefOutcome KsefClient::StartXadesAuth(const std::string& contextNip, const KsefCredential& credential,
                                       std::string* reference, std::string* operationToken)
{
    KsefAuthRequest request;
    long long timestampMs = 0;
    KsefOutcome outcome = FetchChallenge(&request.challenge, &timestampMs);
    if (!outcome.ok)
        return outcome;
    request.contextNip = contextNip;
    // Without a NIP or PESEL in the certificate, KSeF knows the signer by its fingerprint.
    request.byFingerprint = credential.certificate.Nip().empty() && credential.certificate.Pesel().empty();
    request.signingTime = Now();
    std::string signedXml, error;
    if (!KsefXadesSigner::SignAuthRequest(request, credential, &signedXml, &error))
        return Fail("nie można podpisać żądania uwierzytelnienia: " + error);
    Call call{"POST", "/auth/xades-signature", signedXml, Auth::kNone};
    // The one body in these calls that is set to XML; Exchange puts this value into the
    // Content-Type header.
    call.contentType = "application/xml";
    KsefHttpResponse response;
    outcome = Exchange(call, &response);
    return outcome.ok ? Started(response, reference, operationToken) : outcome;
}

// KSeF checks a login in the background, so its state is asked for until it settles. 200 is
// success, 300 and above is failure, and anything lower, a missing code included, means ask again.
KsefOutcome KsefClient::AwaitAuth(const std::string& reference, const std::string& operationToken)
{
    fOperationToken = operationToken;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(fPolicy.pollLimitMs);
    for (;;) {
        KsefHttpResponse response;
        KsefOutcome outcome = Exchange({"GET", "/auth/" + Segment(reference), "", Auth::kOperation}, &response);
        if (!outcome.ok)
            return outcome;
        json body = Parse(response.body);
        if (!body.is_object() || !body.contains("status") || !body["status"].is_object())
            return Unreadable("stan uwierzytelniania");
        const json& status = body["status"];
        int code = Number(status, "code");
        if (code == 200)
            return Ok();
        if (code >= 300)
            return Fail("uwierzytelnianie w KSeF nieudane (" +
                            CodeText(code, Text(status, "description"), Texts(status, "details")) + ")",
                        code);
        // Looked at after the answer, so at least one question is asked however short the limit
        // is. The deadline of StartWork applies as well, inside Exchange.
        if (std::chrono::steady_clock::now() >= end)
            return Fail("KSeF nie zakończył uwierzytelniania w wyznaczonym czasie", code);
        Wait(fPolicy.pollIntervalMs); // a cancel ends the next exchange
    }
}

// Trades the operation token for the access and refresh tokens that later calls use.
KsefOutcome KsefClient::Redeem(const std::string& operationToken)
{
    fOperationToken = operationToken;
    KsefHttpResponse response;
    KsefOutcome outcome = Exchange({"POST", "/auth/token/redeem", "", Auth::kOperation}, &response);
    // Wiped whether or not the trade succeeded, and before the early return.
    Wipe(&fOperationToken);
    if (!outcome.ok)
        return outcome;
    json tokens = Parse(response.body);
    if (!tokens.is_object() || !tokens.contains("accessToken") || !tokens.contains("refreshToken") ||
        !tokens["accessToken"].is_object() || !tokens["refreshToken"].is_object())
        return Unreadable("tokeny dostępowe");
    fAccessToken = Text(tokens["accessToken"], "token");
    fRefreshToken = Text(tokens["refreshToken"], "token");
    fAccessValidUntil = ParseTime(Text(tokens["accessToken"], "validUntil"));
    // An unreadable expiry is refused, because EnsureFresh takes 0 as "unknown" and would then not
    // renew the token ahead of time.
    if (fAccessToken.empty() || fRefreshToken.empty() || fAccessValidUntil == 0)
        return Unreadable("tokeny dostępowe");
    return Ok();
}

// The steps shared by both logins; start supplies the one that differs. The order is fixed: keys,
// start, waiting for KSeF's verdict, redeeming.
KsefOutcome KsefClient::Login(const AuthStart& start)
{
    // The old tokens go first. If the login fails before Redeem, EnsureFresh finds no access token
    // and turns down calls that need one.
    Wipe(&fAccessToken);
    Wipe(&fRefreshToken);
    KsefOutcome outcome = FetchKeys();
    // A key KSeF has just withdrawn (21470) is fetched again once; a redeem that failed
    // after a lost answer starts over once.
    for (int round = 0; outcome.ok && round < 2; round++) {
        std::string reference, operationToken;
        outcome = start(&reference, &operationToken);
        // Only the first round fetches the keys again. If that fetch fails, the loop condition
        // ends the login with its error, and a second 21470 is returned as it is.
        if (!outcome.ok && outcome.code == 21470 && round == 0) {
            outcome = FetchKeys();
            continue;
        }
        if (outcome.ok)
            outcome = AwaitAuth(reference, operationToken);
        if (outcome.ok)
            outcome = Redeem(operationToken);
        // Two copies exist, this one and the member that AwaitAuth set. Redeem clears the member,
        // but a failed AwaitAuth does not get that far.
        Wipe(&operationToken);
        Wipe(&fOperationToken);
        if (outcome.ok || outcome.code != 21301 || round == 1)
            break;
    }
    return outcome;
}

KsefOutcome KsefClient::Authenticate(const std::string& contextNip, const std::string& ksefToken)
{
    // The lambda refers to the arguments without copying the token. That holds because Login calls
    // it only before it returns.
    return Login([&](std::string* reference, std::string* operationToken) {
        return StartTokenAuth(contextNip, ksefToken, reference, operationToken);
    });
}

KsefOutcome KsefClient::AuthenticateWithCertificate(const std::string& contextNip, const KsefCredential& credential)
{
    return Login([&](std::string* reference, std::string* operationToken) {
        return StartXadesAuth(contextNip, credential, reference, operationToken);
    });
}

KsefOutcome KsefClient::Request(const std::string& method, const std::string& path, const std::string& body,
                                std::string* answer)
{
    Call call{method, path, body, Auth::kAccess};
    // A POST may create something and is not repeated when its fate is unknown; other methods are.
    // answer is written only on success.
    call.repeatWhenUnsure = method != "POST";
    KsefHttpResponse response;
    KsefOutcome outcome = Exchange(call, &response);
    if (outcome.ok)
        *answer = response.body;
    return outcome;
}

// Gets a new access token with the refresh token, which itself stays as it is. The call carries
// Auth::kRefresh, so Exchange does not check the access token's age and end up here again.
KsefOutcome KsefClient::Refresh()
{
    if (fRefreshToken.empty())
        return Fail("brak uwierzytelnienia w KSeF");
    KsefHttpResponse response;
    KsefOutcome outcome = Exchange({"POST", "/auth/token/refresh", "", Auth::kRefresh}, &response);
    if (!outcome.ok) {
        outcome.message = "nie można odświeżyć dostępu do KSeF: " + outcome.message;
        return outcome;
    }
    json body = Parse(response.body);
    if (!body.is_object() || !body.contains("accessToken") || !body["accessToken"].is_object() ||
        Text(body["accessToken"], "token").empty())
        return Unreadable("odświeżony token");
    // The whole answer is checked before the old token is touched, so an unreadable one leaves the
    // client as it was.
    const long long validUntil = ParseTime(Text(body["accessToken"], "validUntil"));
    if (validUntil == 0)
        return Unreadable("odświeżony token");
    Wipe(&fAccessToken);
    fAccessToken = Text(body["accessToken"], "token");
    fAccessValidUntil = validUntil;
    return Ok();
}

// The last resort when access has run out: refresh first, then one new login if KSeF no longer
// accepts the refresh token. Failures other than 401, such as no connection, are returned without
// giving up the login, so a later call may try again.
KsefOutcome KsefClient::RefreshOrLogin()
{
    KsefOutcome outcome = Refresh();
    // 401: KSeF no longer knows the login (its sessions were revoked). One new login
    // with the same credentials; after that, nothing more is asked of KSeF in this run.
    if (outcome.ok || outcome.code != 401)
        return outcome;
    if (fRelogin && !fRelogged) {
        // Set before the call, so a new login that fails is not tried a second time.
        fRelogged = true;
        if (fNotice)
            fNotice("KSeF nie odświeżył dostępu; ponowne logowanie");
        KsefOutcome again = fRelogin();
        if (again.ok)
            return again;
        outcome.message += "; ponowne logowanie nieudane: " + again.message;
    }
    // From here on EnsureFresh turns down calls that need the access token without sending
    // anything. loginLost in the outcome tells the caller that going on is pointless.
    fLoginLost = true;
    Wipe(&fAccessToken);
    Wipe(&fRefreshToken);
    outcome.message = "KSeF cofnął dostęp tego logowania (" + outcome.message + ")";
    outcome.loginLost = true;
    return outcome;
}

// Called by Exchange ahead of each try that needs the access token. A lost login is tested first,
// since its tokens are wiped and it would otherwise be reported as no login at all.
KsefOutcome KsefClient::EnsureFresh()
{
    if (fLoginLost) {
        KsefOutcome lost = Fail("KSeF cofnął dostęp tego logowania; nic więcej nie wysłano");
        lost.loginLost = true;
        return lost;
    }
    if (fAccessToken.empty())
        return Fail("brak uwierzytelnienia w KSeF");
    // Renewed a minute before it runs out, so no request carries a dying token.
    if (fAccessValidUntil != 0 && Now() + kRefreshMarginSeconds >= fAccessValidUntil)
        return RefreshOrLogin();
    return Ok();
}

// Makes a fresh key and initialization vector for the session and sends the key wrapped with
// KSeF's public key. The caller keeps the session object, because SendInvoice encrypts with the
// same pair. It needs the key that the login fetched.
KsefOutcome KsefClient::OpenSession(KsefSession* session)
{
    std::string wrapped;
    // 32 bytes make an AES-256 key, and 16 bytes are one AES block, the length CBC needs for its
    // vector.
    if (!KsefCrypto::Random(32, &session->key) || !KsefCrypto::Random(16, &session->iv) ||
        !fSessionKey.Encrypt(session->key, &wrapped))
        return Fail("nie można przygotować klucza sesji");
    json request = {{"formCode", {{"systemCode", "FA (3)"}, {"schemaVersion", "1-0E"}, {"value", "FA"}}},
                    {"encryption",
                     {{"encryptedSymmetricKey", KsefCrypto::Base64(wrapped)},
                      {"initializationVector", KsefCrypto::Base64(session->iv)},
                      {"publicKeyId", fSessionKeyId}}}};
    KsefHttpResponse response;
    KsefOutcome outcome = Exchange({"POST", "/sessions/online", request.dump(), Auth::kAccess}, &response);
    if (!outcome.ok)
        return outcome;
    json body = Parse(response.body);
    session->reference = body.is_object() ? Text(body, "referenceNumber") : std::string();
    return session->reference.empty() ? Unreadable("otwarcie sesji") : Ok();
}

// Sends one invoice, encrypted with the session's key. An ok outcome means only that KSeF took it
// in; whether it was accepted is learned from InvoiceStatus by the reference returned here.
KsefOutcome KsefClient::SendInvoice(const KsefSession& session, const std::string& xml, std::string* reference)
{
    std::string cipher;
    if (!KsefCrypto::AesCbcEncrypt(session.key, session.iv, xml, &cipher))
        return Fail("nie można zaszyfrować faktury");
    // The hashes and sizes describe the raw bytes, before and after encryption, not the longer
    // Base64 text in which the content travels.
    json request = {{"invoiceHash", KsefCrypto::Base64(KsefCrypto::Sha256(xml))},
                    {"invoiceSize", xml.size()},
                    {"encryptedInvoiceHash", KsefCrypto::Base64(KsefCrypto::Sha256(cipher))},
                    {"encryptedInvoiceSize", cipher.size()},
                    {"encryptedInvoiceContent", KsefCrypto::Base64(cipher)},
                    {"offlineMode", false}};
    Call call{"POST", "/sessions/online/" + Segment(session.reference) + "/invoices", request.dump(), Auth::kAccess};
    // A second sending could hand in the same invoice twice. When the outcome says maybeDelivered,
    // FindInvoice can look for it in the session by its hash.
    call.repeatWhenUnsure = false;
    KsefHttpResponse response;
    KsefOutcome outcome = Exchange(call, &response);
    if (!outcome.ok)
        return outcome;
    json body = Parse(response.body);
    *reference = body.is_object() ? Text(body, "referenceNumber") : std::string();
    if (reference->empty()) {
        // KSeF answered yes but what it said cannot be read: it has the invoice.
        KsefOutcome unsure = Unreadable("wysłanie faktury");
        unsure.maybeDelivered = true;
        return unsure;
    }
    return Ok();
}

KsefOutcome KsefClient::InvoiceStatus(const std::string& sessionRef, const std::string& invoiceRef,
                                      KsefInvoiceState* state)
{
    KsefHttpResponse response;
    KsefOutcome outcome =
        Exchange({"GET", "/sessions/" + Segment(sessionRef) + "/invoices/" + Segment(invoiceRef), "", Auth::kAccess}, &response);
    if (!outcome.ok)
        return outcome;
    json body = Parse(response.body);
    if (!body.is_object() || !body.contains("status"))
        return Unreadable("stan faktury");
    *state = StateFrom(body);
    return Ok();
}

// Walks through the pages and hands each invoice to visit, which returns false to stop early; that
// still counts as success. When a later page fails, the invoices of the earlier ones have already
// been visited.
KsefOutcome KsefClient::ListInvoices(const std::string& sessionRef, const InvoiceVisitor& visit)
{
    std::string continuation;
    for (int page = 0; page < kMaxPages; page++) {
        Call call{"GET", "/sessions/" + Segment(sessionRef) + "/invoices?pageSize=100", "", Auth::kAccess};
        if (!continuation.empty())
            call.headers.push_back("x-continuation-token: " + continuation);
        KsefHttpResponse response;
        KsefOutcome outcome = Exchange(call, &response);
        if (!outcome.ok)
            return outcome;
        json body = Parse(response.body);
        if (!body.is_object() || !body.contains("invoices") || !body["invoices"].is_array())
            return Unreadable("faktury sesji");
        for (const json& item : body["invoices"])
            if (item.is_object() && !visit(StateFrom(item)))
                return Ok();
        continuation = Text(body, "continuationToken");
        // No token means this was the last page. A token left after page 100 ends in the failure
        // below, so a cut-off list is not taken for a full one.
        if (continuation.empty())
            return Ok();
        // A continuation token goes into a header: a line break in it would add another.
        if (continuation.find_first_of("\r\n") != std::string::npos)
            return Unreadable("faktury sesji");
    }
    return Fail("za dużo stron listy faktur sesji");
}

// Looks for an invoice by the hash of its content. The comparison is exact, so sha256 must be in
// the Base64 form that SendInvoice puts into invoiceHash. An ok outcome with *found false means
// the list was read to its end without a match.
KsefOutcome KsefClient::FindInvoice(const std::string& sessionRef, const std::string& sha256,
                                    KsefInvoiceState* state, bool* found)
{
    *found = false;
    KsefOutcome outcome = ListInvoices(sessionRef, [&](const KsefInvoiceState& item) {
        if (item.invoiceHash != sha256)
            return true;
        *state = item;
        *found = true;
        return false;
    });
    return outcome.code == 21173 ? Ok() : outcome; // no such session: nothing of ours in it
}

KsefOutcome KsefClient::SessionInvoices(const std::string& sessionRef, std::vector<KsefInvoiceState>* states)
{
    // On failure the vector may hold the first pages only, so it is complete only with an ok
    // outcome.
    states->clear();
    return ListInvoices(sessionRef, [&](const KsefInvoiceState& item) {
        states->push_back(item);
        return true;
    });
}

KsefOutcome KsefClient::Revoke()
{
    KsefHttpResponse response;
    return Exchange({"DELETE", "/auth/sessions/current", "", Auth::kAccess}, &response);
}

// Ends a login by its reference, which may be another than the one in use; Revoke ends the current
// one.
KsefOutcome KsefClient::RevokeLogin(const std::string& reference)
{
    KsefHttpResponse response;
    return Exchange({"DELETE", "/auth/sessions/" + Segment(reference), "", Auth::kAccess}, &response);
}

// Repeating this call does no harm, since a session already closed is reported as success.
KsefOutcome KsefClient::CloseSession(const std::string& sessionRef)
{
    KsefHttpResponse response;
    KsefOutcome outcome =
        Exchange({"POST", "/sessions/online/" + Segment(sessionRef) + "/close", "", Auth::kAccess}, &response);
    // 21180: the session is closed already (a repeated close whose first answer was lost).
    return outcome.code == 21180 ? Ok() : outcome;
}

KsefOutcome KsefClient::FetchUpo(const std::string& sessionRef, const std::string& invoiceRef, std::string* upo)
{
    Call call{"GET", "/sessions/" + Segment(sessionRef) + "/invoices/" + Segment(invoiceRef) + "/upo", "", Auth::kAccess};
    KsefHttpResponse response;
    KsefOutcome outcome = Exchange(call, &response);
    if (!outcome.ok)
        return outcome;
    if (response.body.empty())
        return Unreadable("UPO");
    // The hash is taken over the exact bytes received and compared only when the answer came with
    // one. *upo is written after this check, so a damaged document does not reach the caller.
    if (!response.metaHash.empty() && response.metaHash != KsefCrypto::Base64(KsefCrypto::Sha256(response.body)))
        return Fail("UPO z KSeF nie zgadza się ze swoim skrótem (uszkodzone w drodze)");
    *upo = response.body;
    return Ok();
}

// Asks KSeF to prepare a package of invoices encrypted with a new key. The caller must keep that
// key until the parts are fetched, as KSeF gets it only in wrapped form. The reference is what
// ExportStatus asks about.
KsefOutcome KsefClient::StartExport(const KsefExportQuery& query, KsefExportKey* key, std::string* reference)
{
    std::string wrapped;
    if (!KsefCrypto::Random(32, &key->key) || !KsefCrypto::Random(16, &key->iv) ||
        !fSessionKey.Encrypt(key->key, &wrapped))
        return Fail("nie można przygotować klucza eksportu");
    json range = {{"dateType", "PermanentStorage"}, {"from", query.from}, {"restrictToPermanentStorageHwmDate", true}};
    // Left out when empty, which leaves the range open at its end; an empty string would not be a
    // date.
    if (!query.to.empty())
        range["to"] = query.to;
    json request = {{"encryption",
                     {{"encryptedSymmetricKey", KsefCrypto::Base64(wrapped)},
                      {"initializationVector", KsefCrypto::Base64(key->iv)},
                      {"publicKeyId", fSessionKeyId}}},
                    {"onlyMetadata", false},
                    {"filters", {{"subjectType", query.subject}, {"dateRange", range}}}};
    KsefHttpResponse response;
    KsefOutcome outcome = Exchange({"POST", "/invoices/exports", request.dump(), Auth::kAccess}, &response);
    if (!outcome.ok)
        return outcome;
    json body = Parse(response.body);
    *reference = body.is_object() ? Text(body, "referenceNumber") : std::string();
    return reference->empty() ? Unreadable("eksport faktur") : Ok();
}

namespace {

// Gives -1 where Number gives 0, because an empty package with 0 invoices is valid and must differ
// from a missing count. Sizes need the 64 bits.
int64_t Count(const json& object, const char* key)
{
    auto found = object.find(key);
    return found != object.end() && found->is_number_integer() ? found->get<int64_t>() : -1;
}

// Reads one part and says whether it can be fetched and checked: it needs an address, both sizes
// and both hashes. The name and the ordinal may be missing.
bool ReadPart(const json& item, KsefPackagePart* part)
{
    if (!item.is_object())
        return false;
    part->ordinal = Number(item, "ordinalNumber");
    part->name = Text(item, "partName");
    part->url = Text(item, "url");
    part->size = Count(item, "partSize");
    part->encryptedSize = Count(item, "encryptedPartSize");
    part->hash = Text(item, "partHash");
    part->encryptedHash = Text(item, "encryptedPartHash");
    const std::string method = Text(item, "method");
    // The part must be fetched with GET, which is also assumed when no method is named. A size of
    // 0 passes, but a missing one is -1 and fails.
    return !part->url.empty() && (method.empty() || method == "GET") && part->size >= 0 &&
           part->encryptedSize > 0 && !part->hash.empty() && !part->encryptedHash.empty();
}

// One bad part fails the whole package, because leaving it out would lose invoices unnoticed. The
// two dates may be empty.
bool ReadPackage(const json& package, KsefExportStatus* status)
{
    status->invoiceCount = Count(package, "invoiceCount");
    auto truncated = package.find("isTruncated");
    auto parts = package.find("parts");
    // Whether the package was cut short must be stated outright; a missing flag is not read as
    // "complete".
    if (status->invoiceCount < 0 || truncated == package.end() || !truncated->is_boolean() ||
        parts == package.end() || !parts->is_array())
        return false;
    status->truncated = truncated->get<bool>();
    status->lastStored = Text(package, "lastPermanentStorageDate");
    status->highWater = Text(package, "permanentStorageHwmDate");
    for (const json& item : *parts) {
        KsefPackagePart part;
        if (!ReadPart(item, &part))
            return false;
        status->parts.push_back(part);
    }
    // Set last, so a package that failed halfway is not marked as present even though some parts
    // were added.
    status->hasPackage = true;
    return true;
}

} // namespace

// Asks once how an export is getting on; the caller repeats it. An ok outcome means that the
// answer was read, not that the export is ready: that is for status->code to say.
KsefOutcome KsefClient::ExportStatus(const std::string& reference, KsefExportStatus* status)
{
    KsefHttpResponse response;
    KsefOutcome outcome =
        Exchange({"GET", "/invoices/exports/" + Segment(reference), "", Auth::kAccess}, &response);
    if (!outcome.ok)
        return outcome;
    json body = Parse(response.body);
    if (!body.is_object() || !body.contains("status") || !body["status"].is_object())
        return Unreadable("stan eksportu");
    *status = KsefExportStatus();
    // The status was reset just before, so parts from an earlier question do not pile up in the
    // same object.
    status->code = Number(body["status"], "code");
    status->description = Text(body["status"], "description");
    status->details = Texts(body["status"], "details");
    auto package = body.find("package");
    // Only code 200 must come with a readable package; with other codes it is not looked at.
    if (status->code == 200 && (package == body.end() || !package->is_object() || !ReadPackage(*package, status)))
        return Unreadable("paczka eksportu");
    return Ok();
}

std::string KsefExportStatus::Describe() const
{
    return CodeText(code, description, details);
}

KsefExportKey::~KsefExportKey()
{
    // The pair decrypts the exported invoices, so it is overwritten when its owner goes.
    Wipe(&key);
    Wipe(&iv);
}

std::string KsefOutcome::Said() const
{
    return KsefNetworkFailure::WithDetail(message, detail);
}
