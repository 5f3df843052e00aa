#include "invoices/KsefSendRun.h"

#include <openssl/crypto.h>

#include <algorithm>
#include <ctime>
#include <set>

#include "invoices/KsefRunLogin.h"
#include "invoices/KsefRunReporter.h"
#include "ksef/Fa3Export.h"
#include "ksef/api/KsefEnvironment.h"
#include "ksef/api/KsefSender.h"
#include "store/CorrectionRegister.h"
#include "store/OfflineRegister.h"
#include "store/SaleDetails.h"
#include "store/dbSQL.h"

namespace {

// A shop-keeper gives the basis in the settings window, not on a command line.
const char* const kMissingZwBasis =
    "pozycja ze stawką zw wymaga podstawy zwolnienia z VAT: wpisz ją w polu „Podstawa zwolnienia z VAT” "
    "w oknie „Ustawienia KSeF...”";

class Reporter {
public:
    explicit Reporter(BMessenger target) : fNews(target, kMsgKsefProgress, kMsgKsefFinished) {}

    void Progress(const KsefProgress& progress) const
    {
        const uint32 flags = (progress.unreachable ? uint32(KsefRunReporter::kUnreachable) : 0u) |
                             (progress.technicalRefusal ? uint32(KsefRunReporter::kTechnical) : 0u);
        fNews.Progress(progress.index, progress.total, progress.documentId, progress.number, progress.status,
                       progress.message, progress.final, flags);
    }
    void Waiting(const std::string& what) const
    {
        BMessage message(kMsgKsefWaiting);
        message.AddString("message", what);
        fNews.Post(&message);
    }
    void Finished(const std::string& error, size_t chosen, size_t accepted, bool unreachable = false) const
    {
        fNews.Finished(error, chosen, accepted, std::string(), unreachable ? uint32(KsefRunReporter::kUnreachable) : 0u);
    }

private:
    KsefRunReporter fNews;
};

// The invoices not accepted in environment yet, or accepted with their UPO still to
// come, in id order, but those for private persons never sent there: KSeF is optional
// for them, and they go only when sent on their own (after which a sending of all
// resolves them like any other). A correction of an invoice that went there goes too.
std::vector<int64> NotAccepted(dbSQL& db, const std::string& environment)
{
    const bool withRegister = KsefRegister(db).HasRegister();
    const bool withDetails = SaleDetails(db).Available();
    const std::string notPrivate =
        withDetails ? " AND id NOT IN (" + SaleDetails::OutsideKsefIds("?", CorrectionRegister(db).HasTables()) + ")"
                    : "";
    std::vector<dbValue> values{environment};
    if (withDetails)
        values.emplace_back(environment);
    dbResult rows =
        withRegister ? db.fetch_row("SELECT id FROM documents WHERE id NOT IN (SELECT document_id FROM "
                                    "ksef_invoices WHERE environment=? AND status='accepted' AND "
                                    "COALESCE(upo, '') <> '')" +
                                        notPrivate + " ORDER BY id",
                                    values)
                     : db.fetch_row("SELECT id FROM documents ORDER BY id");
    std::vector<int64> ids;
    for (int32 row = 1; row <= rows.Rows(); row++)
        ids.push_back(std::strtoll(rows.Text(row, 0).c_str(), nullptr, 10));
    return ids;
}

// The offline invoices waiting in environment first, oldest first, then the rest of chosen;
// every invoice issued offline (in any state) goes into offline.
std::vector<int64> OfflineFirst(dbSQL& db, const std::string& environment, const std::vector<int64>& chosen,
                                std::set<int64>* offline)
{
    OfflineRegister issued(db);
    std::vector<OfflineRecord> all, waiting;
    std::string error;
    if (!issued.HasTables() || !issued.List("", &all, &error) || !issued.Waiting(environment, &waiting, &error))
        return chosen;
    for (const OfflineRecord& record : all)
        offline->insert(record.documentId);
    std::vector<int64> ordered;
    for (const OfflineRecord& record : waiting)
        ordered.push_back(record.documentId);
    for (int64 id : chosen)
        if (std::find(ordered.begin(), ordered.end(), id) == ordered.end())
            ordered.push_back(id);
    return ordered;
}

void Send(const KsefSendRequest& request, const Reporter& report, const std::atomic<bool>& cancel)
{
    dbSQL db(request.dataFile, dbSQL::kReadOnly);
    if (!db.IsOpen()) {
        report.Finished("nie można otworzyć pliku danych: " + db.LastError(), 0, 0);
        return;
    }
    std::set<int64> offline;
    const std::vector<int64> chosen =
        OfflineFirst(db, request.settings.environment,
                     request.notAccepted ? NotAccepted(db, request.settings.environment) : request.ids, &offline);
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
    std::set<int64> refusedIds;
    size_t refused = 0;
    const auto refuse = [&](int64 id, const std::string& message) {
        refusedIds.insert(id);
        KsefProgress progress;
        progress.index = ++refused;
        progress.total = chosen.size();
        progress.documentId = id;
        progress.number = db.fetch_row("SELECT numer FROM documents WHERE id=?", {id}).Text(1, 0);
        progress.status = "refused";
        progress.message = message;
        progress.final = true;
        report.Progress(progress);
    };
    for (int64 id : chosen) {
        if (cancel)
            break;
        std::string xml, reason;
        // An offline invoice goes with its frozen file: the sender says what becomes of it.
        if (offline.count(id) || exporter.Build(id, &xml, &reason))
            valid.push_back(id);
        else
            refuse(id, "nie wysłano: " + reason);
    }
    // A correction of an invoice that cannot go now waits for it.
    CorrectionRegister corrections(db);
    valid.erase(std::remove_if(valid.begin(), valid.end(),
                               [&](int64 id) {
                                   CorrectionRecord record;
                                   std::string error;
                                   if (!corrections.Find(id, &record, &error) || !refusedIds.count(record.correctedId))
                                       return false;
                                   const std::string number =
                                       db.fetch_row("SELECT numer FROM documents WHERE id=?", {record.correctedId})
                                           .Text(1, 0);
                                   refuse(id, "czeka: faktura korygowana " + number +
                                                  " nie może być wysłana (powód wyżej); korekta pójdzie po niej");
                                   return true;
                               }),
                valid.end());
    if (valid.empty() || cancel) {
        report.Finished(cancel ? "przerwano" : "", chosen.size(), 0);
        return;
    }
    KsefSendOptions options;
    options.dataFile = request.dataFile;
    options.environment = request.settings.environment;
    // A stand-in only for the test environment, and only when a test points there.
    if (options.environment == "test")
        options.apiAddress = KsefEnvironment::TestAddress();
    options.contextNip = KsefRunLogin::ContextNip(db, request.settings);
    options.zwBasis = request.settings.zwBasis;
    options.ids = valid;
    db.close();
    std::string error;
    KsefLogin login;
    if (!KsefRunLogin::Login(request.settings, options.environment, options.contextNip, request.login, &login,
                             &error)) {
        report.Finished(error, chosen.size(), 0);
        return;
    }
    KsefSender sender(options, login, [&](const KsefProgress& news) {
        KsefProgress progress = news;
        progress.index += refused;
        progress.total = chosen.size();
        report.Progress(progress);
    }, &cancel);
    login.Wipe();
    sender.SetNotice([&](const std::string& what) { report.Waiting(what); });
    const bool ran = sender.Run(&error);
    report.Finished(ran ? (cancel ? "przerwano" : "") : error, chosen.size(), sender.GetSummary().accepted,
                    sender.Unreachable());
}

} // namespace

KsefSendRun::KsefSendRun(KsefSendRequest request, BMessenger target)
    : KsefRun(request.settings.environment, [request, target](const std::atomic<bool>& cancel) {
          Send(request, Reporter(target), cancel);
      })
{
}
