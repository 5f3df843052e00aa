#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ksef/api/KsefClient.h"
#include "ksef/api/KsefRateLimit.h"
#include "ksef/cert/KsefLogin.h"
#include "store/ReceivedRegister.h"

class dbSQL;
class KsefPackage;
struct KsefExportStatus;

// What to fetch, from where, into which data file.
struct KsefFetchOptions {
    std::string dataFile;
    std::string environment = "test";
    std::string apiAddress; // replaces the environment's address (a stand-in)
    std::string contextNip; // the buyer; empty: the seller's NIP of the company data
    std::string from;       // "YYYY-MM-DD": from that day; empty: where the last fetch stopped
                            // (the first one: KsefFetcher::kFirstDay)
    std::string to;         // "YYYY-MM-DD": up to the end of that day; empty: as far as KSeF
                            // knows it has every invoice (its high water mark)
    KsefRetryPolicy policy;
    long timeoutMs = 60000; // one HTTP request
    long longestLimitWaitMs = 300000; // a longer wait for KSeF's limits ends the run instead
    size_t batch = 250;     // invoices stored in one transaction
};

// One invoice's news, as it comes.
struct KsefFetchProgress {
    size_t index = 0, total = 0; // among the invoices this run has found so far
    std::string ksefNumber, number, seller;
    std::string message;         // Polish, for the user
    bool stored = false;         // new in the register now
    bool marked = false;         // stored, but its file is not a sound FA(3)
    bool known = false;          // in the register already
};

// Fetches the invoices in which the firm is the buyer, incrementally by KSeF's date of
// permanent storage: export packages (POST /invoices/exports, Subject2), windows of at most
// three months, each ending at KSeF's high water mark or where a truncated package stopped,
// as the Ministry's documentation recommends for any volume. Every package's parts are
// checked, decrypted with the key the client made for it and unpacked; each invoice is
// stored once (by its KSeF number) with its exact file; one whose file is not a sound FA(3)
// is stored all the same and marked. After each package the register keeps where the next
// one starts, so a fetch cut anywhere resumes there. KSeF's limits on exports and their
// status are kept (also across runs: the export times are kept in the register), a 429 is
// waited out.
//
// Runs on the caller's thread (a worker thread in the windows); the progress callback is
// called on it. The cancel flag stops at once: what was stored stays, the rest comes with
// the next run. The token is kept in memory only and wiped when the fetcher dies.
class KsefFetcher {
public:
    using Progress = std::function<void(const KsefFetchProgress&)>;
    // Called after each batch of invoices has been stored.
    using Stored = std::function<void()>;

    struct Summary {
        size_t found = 0;    // invoices in the packages
        size_t stored = 0;   // new in the register
        size_t known = 0;    // there already
        size_t marked = 0;   // stored, not a sound FA(3)
        size_t packages = 0;
        bool complete = false; // reached KSeF's high water mark (or the end asked for)
    };

    // The day the first fetch starts from unless told otherwise: KSeF 2.0 takes every
    // firm's invoices from 1 February 2026 on.
    static const char* const kFirstDay;

    KsefFetcher(KsefFetchOptions options, std::string ksefToken, Progress progress,
                const std::atomic<bool>* cancel = nullptr, Stored stored = nullptr);
    // The same, logged in as login says (the firm's certificate, or a token).
    KsefFetcher(KsefFetchOptions options, KsefLogin login, Progress progress, const std::atomic<bool>* cancel = nullptr,
                Stored stored = nullptr);
    ~KsefFetcher();
    KsefFetcher(const KsefFetcher&) = delete;
    KsefFetcher& operator=(const KsefFetcher&) = delete;

    // Fetches what the options say. False with a Polish reason when the run could not go on
    // (what was stored before stays); Summary() says what it did either way.
    bool Run(std::string* error);
    const Summary& GetSummary() const { return fSummary; }

    // True when the data file knows where the next fetch of environment and nip starts, so
    // a fetch needs no first day.
    static bool HasStarted(dbSQL& db, const std::string& environment, const std::string& nip);
    // "nowe faktury zakupu 12, już zapisane 2, w tym z błędnym plikiem 1." for the end of
    // a run.
    static std::string Describe(const Summary& summary);

private:
    struct Window {
        std::string from, to; // as KSeF takes them; to empty: up to its high water mark
        int64_t fromMicros = 0, toMicros = 0;
    };

    bool Prepare(std::string* error);
    bool Connect(std::string* error);
    bool FetchWindows(std::string* error);
    bool NextWindow(Window* window) const;
    bool FetchPackage(const Window& window, std::string* next, bool* more, std::string* error);
    bool Export(const Window& window, KsefExportStatus* status, std::string* error);
    bool AwaitExport(const std::string& reference, KsefExportStatus* status, std::string* error);
    bool Download(const KsefPackagePart& part, std::string* bytes, std::string* error);
    bool StoreAll(KsefPackage& package, std::string* error);
    bool StoreBatch(std::vector<ReceivedInvoice>& batch, std::vector<KsefFetchProgress>& news,
                    std::string* error);
    ReceivedInvoice Received(const KsefPackage& package, size_t index, const std::string& xml);
    bool Limit(KsefRateLimit& limit, const char* what, std::string* error);
    bool SaveState(const std::string& continuation, std::string* error);

    KsefFetchOptions fOptions;
    KsefLogin fLogin;
    Progress fProgress;
    const std::atomic<bool>* fCancel;
    Stored fStored;
    Summary fSummary;
    std::string fNip;
    ReceivedFetchState fState;
    bool fAdvance = true;      // the run keeps the register's continuation (no gap behind it)
    std::string fContinuation; // where the next window starts
    int64_t fEndMicros = 0;    // the end asked for; 0: none
    size_t fIndex = 0;
    std::unique_ptr<dbSQL> fDb;
    std::unique_ptr<ReceivedRegister> fRegister;
    std::unique_ptr<KsefTransport> fTransport;
    std::unique_ptr<KsefClient> fClient;
    KsefRateLimit fExports{KsefRateLimit::kExport};
    KsefRateLimit fStatuses{KsefRateLimit::kExportStatus};
};
