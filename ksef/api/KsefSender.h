#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ksef/Fa3Builder.h"
#include "ksef/KsefInvoice.h"
#include "ksef/api/KsefClient.h"
#include "ksef/cert/KsefLogin.h"
#include "platform/app/SupportDefs.h"
#include "store/KsefRegister.h"

class dbSQL;

// What to send, and where.
struct KsefSendOptions {
    std::string dataFile;
    std::string environment = "test"; // "test", "demo" or "prod": nothing goes to
                                      // production unless it is chosen here
    std::string apiAddress;           // the test environment's address, for a stand-in
                                      // (refused for demo and production)
    std::string contextNip;           // empty: the seller's NIP
    std::string zwBasis;              // legal basis of the VAT exemption for "zw" lines
    Fa3Builder::ZeroRate zeroRate = Fa3Builder::ZeroRate::kByBuyer; // what a 0 % line is
    std::vector<int64> ids;           // the chosen invoices, or:
    bool unsent = false;              // every invoice not yet sent (no record, unsent, or
                                      // sent with its end unknown)
    bool resolveOnly = false;         // send nothing: only learn the end of what was sent
                                      // and fetch the UPOs not fetched yet
    KsefRetryPolicy policy;
    long timeoutMs = 60000;           // one HTTP request
    long lockWaitMs = 900000;         // how long another sender of the file is waited for
};

// One invoice's news, as it comes.
struct KsefProgress {
    size_t index = 0, total = 0; // 1-based position among the chosen
    int64 documentId = 0;
    std::string number;          // the invoice number
    std::string status;          // register status code after this step
    std::string message;         // Polish, for the user
    bool final = false;          // nothing more will be said of this invoice in this run
};

// Sends invoices to KSeF and keeps the register true: an invoice accepted is never
// sent again; one whose end is unknown (the program ended mid-send, an answer was
// lost) is looked up in its session before anything is sent again; a duplicate (440)
// is said as such. The record of an invoice says "sent" before its bytes leave, so a
// kill at any moment leaves a record that the next run can resolve. Corrections go after
// the invoices of the run, each only once the invoice it corrects has its KSeF number
// (or when that invoice was never handed to KSeF: it was issued outside it); one whose
// invoice is refused, on its way or not sent waits, and its report says why.
//
// One sender at a time per data file (SenderLock): a second one waits for the first.
// What a server says is stored only once checked: a KSeF number well-formed, of the
// seller, not dated before the invoice and in no other record; its times as documented;
// a UPO as KsefUpo checks it. Otherwise the invoice stays "sent" and is asked again.
// A run ends by closing its session and its login; a session a killed run left open is
// closed by the next.
//
// Runs on the caller's thread (a worker thread in the windows); the progress callback
// is called on it. The cancel flag stops after the request in flight: what was sent
// stays "sent" and is resolved by the next run. The login (a certificate, or a token)
// is kept in memory only and wiped when the sender dies.
class KsefSender {
public:
    using Progress = std::function<void(const KsefProgress&)>;

    struct Summary {
        size_t chosen = 0, accepted = 0, rejected = 0, pending = 0, failed = 0;
        bool AllAccepted() const { return accepted == chosen; }
    };

    KsefSender(KsefSendOptions options, std::string ksefToken, Progress progress,
               const std::atomic<bool>* cancel = nullptr);
    KsefSender(KsefSendOptions options, KsefLogin login, Progress progress, const std::atomic<bool>* cancel = nullptr);
    ~KsefSender();
    KsefSender(const KsefSender&) = delete;
    KsefSender& operator=(const KsefSender&) = delete;

    // Sends what the options choose. False with a Polish reason when the run could not
    // start or authenticate; per-invoice ends are in the progress reports and Summary().
    bool Run(std::string* error);
    const Summary& GetSummary() const { return fSummary; }
    // Told what the run waits for (another sender, KSeF's "Retry-After"), on its thread.
    using Notice = std::function<void(const std::string&)>;
    void SetNotice(Notice notice) { fNotice = std::move(notice); }

    // "Sprawdź połączenie": authenticates only; the outcome's message says the result.
    // A cancel cuts it short (a request in flight included).
    static KsefOutcome CheckConnection(const KsefSendOptions& options, const std::string& ksefToken,
                                       const std::atomic<bool>* cancel = nullptr);
    static KsefOutcome CheckConnection(const KsefSendOptions& options, const KsefLogin& login,
                                       const std::atomic<bool>* cancel = nullptr);

    // The address requests go to: the environment's own, or options.apiAddress for the
    // test environment; false with a reason when the environment is unknown, another
    // address is given for demo or production, or the address is not allowed.
    static bool ResolveAddress(const KsefSendOptions& options, std::string* address, std::string* error);

private:
    struct Item {
        KsefInvoice invoice;
        KsefRecord record;
        size_t index = 0;
        bool done = false;
        bool resent = false;
    };

    bool Prepare(dbSQL& db, std::string* error);
    bool Chosen(const KsefRecord& record) const;
    // Authenticates; false with the message in error, the reason alone (no detail line) in
    // why, for the register, and in brief a few words for each invoice's end.
    bool Connect(std::string* error, std::string* why, std::string* brief);
    // The end of an invoice the run could not connect for: its record says why.
    void Unconnected(Item& item, const std::string& why, const std::string& brief);
    void CloseLeftSessions();
    bool OpenSession(std::string* why);
    void CloseSession();
    void PollList();
    bool CheckAccepted(const Item& item, const KsefInvoiceState& state, std::string* why);
    void Resolve(Item& item);
    // Sends the invoices (corrections false) or the corrections whose invoice is ready.
    void SendAll(bool corrections);
    // True when the corrected invoice of correction `item` is in KSeF (its number then in
    // the item) or was issued outside it; otherwise the item is finished saying why it waits.
    bool CorrectedReady(Item& item);
    void SendOne(Item& item);
    void Poll();
    void PollEach();
    void Apply(Item& item, const KsefInvoiceState& state);
    void FetchUpos();
    void Report(Item& item, const std::string& message, bool final);
    void Finish(Item& item, const std::string& status, const std::string& message);
    bool Save(Item& item, std::string* error);
    bool NeedsNetwork() const;

    KsefSendOptions fOptions;
    std::string fAddress;
    std::string fContextNip;
    Notice fNotice;
    KsefLogin fLogin;
    Progress fProgress;
    const std::atomic<bool>* fCancel;
    Summary fSummary;
    KsefSeller fSeller;
    std::vector<Item> fItems;
    std::unique_ptr<KsefTransport> fTransport;
    std::unique_ptr<KsefClient> fClient;
    std::unique_ptr<KsefRegister> fRegister;
    KsefSession fSession;
    std::vector<size_t> fPolling; // items awaiting KSeF's verdict
    std::string fPollingStopped;  // why the polling ended early (the login was lost)
};
