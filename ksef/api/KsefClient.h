#pragma once
#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "ksef/api/KsefExport.h"
#include "ksef/api/KsefPublicKey.h"
#include "ksef/api/KsefTransport.h"

struct KsefCredential;

// How hard the client tries. Waits are cut short by the cancel flag.
struct KsefRetryPolicy {
    int attempts = 4;                  // tries of one request on 5xx, timeouts, drops
    long firstBackoffMs = 1000;        // wait before the second try, doubled after each
    int rateLimitWaits = 5;            // 429 answers one request waits out
    long maxRetryAfterSeconds = 300;   // a longer ban ends the request with a message
    long pollIntervalMs = 1000;        // between status queries
    long pollLimitMs = 120000;         // how long a status is awaited
    long listIntervalMs = 3000;        // between reads of a session's invoice list (20/min)
    long totalLimitMs = 600000;        // one piece of work (one invoice's sending, its
                                       // UPO, the login), every wait and retry counted
};

// The end of one call: ok, or a Polish message naming KSeF's code and description.
struct KsefOutcome {
    bool ok = false;
    int code = 0;           // KSeF's code where it gave one, else the HTTP status, else 0
    std::string message;
    bool maybeDelivered = false; // no answer came, but the request may have reached KSeF
    bool cancelled = false;
    bool loginLost = false;      // KSeF refused the refresh and a new login: nothing more
                                 // can be asked in this run
    bool unreachable = false;    // no answer came at all: a connection failure
    std::string detail;          // the library's own words of a connection failure

    // The message with the detail line under it (KsefNetworkFailure::WithDetail).
    std::string Said() const;
};

// An invoice's state in a session, as KSeF reports it.
struct KsefInvoiceState {
    int code = 0; // 100, 150: in progress; 200: accepted; 4xx, 5xx: refused
    std::string description;
    std::vector<std::string> details;
    std::string referenceNumber, ksefNumber, invoiceNumber, invoiceHash, acquisitionDate;
    std::string originalKsefNumber; // a duplicate's (440) first copy

    bool InProgress() const { return code < 200; }
    bool Accepted() const { return code == 200; }
    // "kod 440: Duplikat faktury (…details…)".
    std::string Describe() const;
};

// An open online session and the AES key its invoices are encrypted with.
struct KsefSession {
    std::string reference;
    std::string key, iv;
};

// The KSeF API 2.0 calls the program makes, with authentication by a KSeF token. No
// state but the access and refresh tokens (in memory, wiped at the end) and the
// Ministry's public keys. One instance per thread; calls block.
//
//   KsefHttp http;
//   KsefClient client(http, environment->apiBase);
//   KsefOutcome o = client.Authenticate(nip, token);
//   KsefSession session; o = client.OpenSession(&session);
//   std::string reference; o = client.SendInvoice(session, xml, &reference);
class KsefClient {
public:
    KsefClient(KsefTransport& transport, std::string apiBase, KsefRetryPolicy policy = {},
               const std::atomic<bool>* cancel = nullptr);
    ~KsefClient();
    KsefClient(const KsefClient&) = delete;
    KsefClient& operator=(const KsefClient&) = delete;

    // Challenge, the token and the challenge's time encrypted with the key for tokens,
    // the operation's status awaited, the access and refresh tokens redeemed.
    KsefOutcome Authenticate(const std::string& contextNip, const std::string& ksefToken);
    // The same with a certificate: the challenge in an AuthTokenRequest signed XAdES by
    // credential (KsefXadesSigner), sent to /auth/xades-signature.
    KsefOutcome AuthenticateWithCertificate(const std::string& contextNip, const KsefCredential& credential);
    bool IsAuthenticated() const { return !fAccessToken.empty(); }

    // One authenticated JSON request of another part of the API (path from /v2, e.g.
    // "/certificates/limits"), with the refresh, retries and refusals of every call;
    // answer gets the body of a 2xx answer. A POST whose answer is lost is not repeated.
    KsefOutcome Request(const std::string& method, const std::string& path, const std::string& body,
                        std::string* answer);

    // Opens an online session for FA(3) with a fresh AES-256 key.
    KsefOutcome OpenSession(KsefSession* session);
    // Sends one invoice; on ok, reference is KSeF's invoice reference number. Never
    // repeated when unsure: maybeDelivered then says KSeF may have it (see FindInvoice).
    KsefOutcome SendInvoice(const KsefSession& session, const std::string& xml, std::string* reference);
    KsefOutcome InvoiceStatus(const std::string& sessionRef, const std::string& invoiceRef,
                              KsefInvoiceState* state);
    // Looks for the invoice whose SHA-256 (Base64) is sha256 among the session's; found
    // is false when KSeF has no such invoice there (or no such session).
    KsefOutcome FindInvoice(const std::string& sessionRef, const std::string& sha256, KsefInvoiceState* state,
                            bool* found);
    // Every invoice of the session, as its list pages give them.
    KsefOutcome SessionInvoices(const std::string& sessionRef, std::vector<KsefInvoiceState>* states);
    KsefOutcome CloseSession(const std::string& sessionRef);
    // Ends the login (DELETE /auth/sessions/current): its refresh token is dead after.
    KsefOutcome Revoke();
    // Ends another login of this context, by its authentication reference.
    KsefOutcome RevokeLogin(const std::string& reference);
    // The invoice's UPO XML, checked against the hash KSeF sends with it.
    KsefOutcome FetchUpo(const std::string& sessionRef, const std::string& invoiceRef, std::string* upo);

    // Waits ms (cut short by the cancel flag); false when cancelled.
    bool Wait(long ms) const;
    bool Cancelled() const;

    // The work from now on ends (with a message) rather than wait or try past
    // policy.totalLimitMs from now; every Retry-After, backoff and request counts.
    void StartWork();
    // Told before every wait the server asks for or a retry needs ("KSeF prosi o
    // odczekanie 300 s"), so a window can say what it waits for.
    using Notice = std::function<void(const std::string&)>;
    void SetNotice(Notice notice) { fNotice = std::move(notice); }
    // Called once when KSeF refuses to refresh the login (revoked sessions): logs in
    // again with the same credentials. Without it, or when it fails, the client stops.
    using Relogin = std::function<KsefOutcome()>;
    void SetRelogin(Relogin relogin) { fRelogin = std::move(relogin); }
    // The auth operation's reference of the latest login (for closing it later).
    const std::string& LoginReference() const { return fLoginReference; }

    // Receiving. Starts an export of the invoices query chooses, its package encrypted
    // with a fresh AES-256 key (key receives it); on ok, reference is the export's number.
    KsefOutcome StartExport(const KsefExportQuery& query, KsefExportKey* key, std::string* reference);
    // The export's status and, once ready, its package.
    KsefOutcome ExportStatus(const std::string& reference, KsefExportStatus* status);

private:
    enum class Auth { kNone, kOperation, kAccess, kRefresh };
    struct Call {
        Call(std::string method_, std::string path_, std::string body_, Auth auth_)
            : method(std::move(method_)), path(std::move(path_)), body(std::move(body_)), auth(auth_)
        {
        }
        std::string method, path, body;
        Auth auth;
        bool repeatWhenUnsure = true; // false: a request KSeF must not get twice
        std::vector<std::string> headers;
        const char* contentType = "application/json";
    };
    // Starts one login; gives the operation's reference and token.
    using AuthStart = std::function<KsefOutcome(std::string* reference, std::string* operationToken)>;

    KsefOutcome Exchange(const Call& call, KsefHttpResponse* response);
    // Waits ms before a retry, saying why; false (with outcome set) when the wait would
    // pass the work's deadline or was cancelled.
    bool WaitBeforeRetry(long ms, const std::string& why, KsefOutcome* outcome);
    KsefOutcome RefreshOrLogin();
    using InvoiceVisitor = std::function<bool(const KsefInvoiceState&)>; // false: stop
    KsefOutcome ListInvoices(const std::string& sessionRef, const InvoiceVisitor& visit);
    KsefOutcome Failure(const KsefHttpResponse& response) const;
    KsefOutcome Refresh();
    KsefOutcome EnsureFresh();
    KsefOutcome FetchKeys();
    KsefOutcome Login(const AuthStart& start);
    KsefOutcome FetchChallenge(std::string* challenge, long long* timestampMs);
    KsefOutcome StartTokenAuth(const std::string& contextNip, const std::string& ksefToken,
                               std::string* reference, std::string* operationToken);
    KsefOutcome StartXadesAuth(const std::string& contextNip, const KsefCredential& credential,
                               std::string* reference, std::string* operationToken);
    KsefOutcome Started(const KsefHttpResponse& response, std::string* reference, std::string* operationToken);
    KsefOutcome AwaitAuth(const std::string& reference, const std::string& operationToken);
    KsefOutcome Redeem(const std::string& operationToken);
    const std::string& Bearer(Auth auth) const;

    KsefTransport& fTransport;
    std::string fBase;
    KsefRetryPolicy fPolicy;
    const std::atomic<bool>* fCancel;
    KsefPublicKey fTokenKey, fSessionKey;
    std::string fTokenKeyId, fSessionKeyId;
    std::string fOperationToken, fAccessToken, fRefreshToken;
    long long fAccessValidUntil = 0; // seconds since 1970
    std::string fLoginReference;
    std::chrono::steady_clock::time_point fDeadline = std::chrono::steady_clock::time_point::max();
    Notice fNotice;
    Relogin fRelogin;
    bool fRelogged = false;
    bool fLoginLost = false;
};
