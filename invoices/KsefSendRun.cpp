#include "invoices/KsefSendRun.h"

#include <openssl/crypto.h>

#include <ctime>

#include "ksef/Fa3Export.h"
#include "ksef/KsefReader.h"
#include "ksef/Nip.h"
#include "ksef/api/KsefEnvironment.h"
#include "ksef/api/KsefSender.h"
#include "ksef/api/KsefToken.h"
#include "ksef/api/KsefWorker.h"
#include "store/SaleDetails.h"
#include "store/dbSQL.h"

namespace {

// A shop-keeper gives the basis in the settings window, not on a command line.
const char* const kMissingZwBasis =
    "pozycja ze stawką zw wymaga podstawy zwolnienia z VAT: wpisz ją w polu „Podstawa zwolnienia z VAT” "
    "w oknie „Ustawienia KSeF...”";

class Reporter {
public:
    explicit Reporter(BMessenger target) : fTarget(target) {}

    void Progress(const KsefProgress& progress) const
    {
        BMessage message(kMsgKsefProgress);
        message.AddInt32("index", int32(progress.index));
        message.AddInt32("total", int32(progress.total));
        message.AddInt64("id", progress.documentId);
        message.AddString("number", progress.number);
        message.AddString("status", progress.status);
        message.AddString("message", progress.message);
        message.AddBool("final", progress.final);
        fTarget.SendMessage(&message);
    }
    void Finished(const std::string& error, size_t chosen, size_t accepted) const
    {
        BMessage message(kMsgKsefFinished);
        message.AddString("error", error);
        message.AddInt32("chosen", int32(chosen));
        message.AddInt32("accepted", int32(accepted));
        fTarget.SendMessage(&message);
    }

private:
    BMessenger fTarget;
};

// The invoices not accepted in environment yet, in id order, but those for private persons
// never sent there: KSeF is optional for them, and they go only when sent on their own
// (after which a sending of all resolves them like any other).
std::vector<int64> NotAccepted(dbSQL& db, const std::string& environment)
{
    const bool withRegister = KsefRegister(db).HasRegister();
    const bool withDetails = SaleDetails(db).Available();
    const std::string notPrivate = withDetails ? " AND id NOT IN (SELECT document_id FROM document_sale WHERE "
                                                 "buyer_private=1 AND document_id NOT IN (SELECT document_id FROM "
                                                 "ksef_invoices WHERE environment=?))"
                                               : "";
    std::vector<dbValue> values{environment};
    if (withDetails)
        values.emplace_back(environment);
    dbResult rows =
        withRegister ? db.fetch_row("SELECT id FROM documents WHERE id NOT IN (SELECT document_id FROM "
                                    "ksef_invoices WHERE environment=? AND status='accepted')" +
                                        notPrivate + " ORDER BY id",
                                    values)
                     : db.fetch_row("SELECT id FROM documents ORDER BY id");
    std::vector<int64> ids;
    for (int32 row = 1; row <= rows.Rows(); row++)
        ids.push_back(std::strtoll(rows.Text(row, 0).c_str(), nullptr, 10));
    return ids;
}

// The NIP the firm works in: the settings', else the company data's.
std::string ContextNip(dbSQL& db, const KsefSettings& settings)
{
    if (!settings.contextNip.empty())
        return Nip::DigitsOf(settings.contextNip);
    KsefSeller seller;
    std::string error;
    return KsefReader(db).ReadSeller(&seller, &error) ? Nip::DigitsOf(seller.nip) : std::string();
}

void Send(const KsefSendRequest& request, const Reporter& report, const std::atomic<bool>& cancel)
{
    dbSQL db(request.dataFile, dbSQL::kReadOnly);
    if (!db.IsOpen()) {
        report.Finished("nie można otworzyć pliku danych: " + db.LastError(), 0, 0);
        return;
    }
    const std::vector<int64> chosen =
        request.notAccepted ? NotAccepted(db, request.settings.environment) : request.ids;
    if (chosen.empty()) {
        report.Finished("", 0, 0);
        return;
    }
    // The checks of the exporter first: what cannot be valid is said now and never sent.
    Fa3Builder::Options checks = Fa3Builder::Options::At(std::time(nullptr));
    checks.zwBasis = request.settings.zwBasis;
    checks.missingZwBasis = kMissingZwBasis;
    const Fa3Export exporter(db, checks);
    std::vector<int64> valid;
    size_t refused = 0;
    for (int64 id : chosen) {
        if (cancel)
            break;
        std::string xml, reason;
        if (exporter.Build(id, &xml, &reason)) {
            valid.push_back(id);
            continue;
        }
        KsefProgress progress;
        progress.index = ++refused;
        progress.total = chosen.size();
        progress.documentId = id;
        progress.number = db.fetch_row("SELECT numer FROM documents WHERE id=?", {id}).Text(1, 0);
        progress.status = "refused";
        progress.message = "nie wysłano: " + reason;
        progress.final = true;
        report.Progress(progress);
    }
    if (valid.empty() || cancel) {
        report.Finished(cancel ? "przerwano" : "", chosen.size(), 0);
        return;
    }
    KsefSendOptions options;
    options.dataFile = request.dataFile;
    options.environment = request.settings.environment;
    options.apiAddress = request.settings.apiAddress;
    options.contextNip = ContextNip(db, request.settings);
    options.zwBasis = request.settings.zwBasis;
    options.ids = valid;
    db.close();
    std::string token, error;
    if (!KsefToken::Find(options.environment, options.contextNip, &token, &error)) {
        const KsefEnvironment* environment = KsefEnvironment::Find(options.environment);
        report.Finished(error.empty() ? std::string("brak tokenu KSeF dla środowiska ") +
                                            (environment ? environment->label : options.environment.c_str()) +
                                            " i NIP " + options.contextNip +
                                            " — wpisz go w oknie „Ustawienia KSeF...”"
                                      : error,
                        chosen.size(), 0);
        return;
    }
    KsefSender sender(options, token, [&](const KsefProgress& news) {
        KsefProgress progress = news;
        progress.index += refused;
        progress.total = chosen.size();
        report.Progress(progress);
    }, &cancel);
    OPENSSL_cleanse(&token[0], token.size());
    const bool ran = sender.Run(&error);
    report.Finished(ran ? (cancel ? "przerwano" : "") : error, chosen.size(), sender.GetSummary().accepted);
}

} // namespace

KsefSendRun::KsefSendRun(KsefSendRequest request, BMessenger target)
    : fEnvironment(request.settings.environment)
{
    fWorker = std::make_unique<KsefWorker>([request = std::move(request), target](const std::atomic<bool>& cancel) {
        Send(request, Reporter(target), cancel);
    });
}

KsefSendRun::~KsefSendRun() = default;

bool KsefSendRun::Running() const { return fWorker && fWorker->Running(); }

void KsefSendRun::Stop()
{
    if (fWorker)
        fWorker->Stop();
}
