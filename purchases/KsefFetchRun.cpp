/*
 * Runs one fetch of received invoices on the run's own thread and turns what happens into messages
 * for the target. Fetch first reads the NIP from the data file, then logs in, then lets the
 * fetcher work; a failure at either of the first two steps ends the run with a finished message
 * and zero counts. During the fetch, callbacks post the news of single invoices and of stored
 * batches. The cancel flag is handed to the fetcher by address.
 */
#include "purchases/KsefFetchRun.h"

#include "invoices/KsefRunLogin.h"
#include "invoices/KsefRunReporter.h"
#include "ksef/api/KsefEnvironment.h"
#include "ksef/api/KsefFetcher.h"
#include "store/dbSQL.h"

namespace {

const char* StatusOf(const KsefFetchProgress& progress)
{
    // The order decides when several flags are set: an invoice both marked and stored is reported
    // as "marked".
    return progress.marked ? "marked" : progress.stored ? "stored" : progress.known ? "known" : "failed";
}

void Fetch(const KsefFetchRequest& request, BMessenger target, const std::atomic<bool>& cancel)
{
    const KsefRunReporter report(target, kMsgFetchProgress, kMsgFetchFinished);
    KsefFetchOptions options;
    options.dataFile = request.dataFile;
    options.environment = request.settings.environment;
    // A stand-in only for the test environment, and only when a test points there.
    if (options.environment == "test")
        options.apiAddress = KsefEnvironment::TestAddress();
    options.from = request.from;
    {
        dbSQL db(request.dataFile, dbSQL::kReadOnly);
        if (!db.IsOpen()) {
            report.Finished("nie można otworzyć pliku danych: " + db.LastError(), 0, 0);
            return;
        }
        options.contextNip = KsefRunLogin::ContextNip(db, request.settings);
    }
    std::string error;
    KsefLogin login;
    if (!KsefRunLogin::Login(request.settings, options.environment, options.contextNip, request.login, &login,
                             &error)) {
        report.Finished(error, 0, 0);
        return;
    }
    KsefFetcher fetcher(
        options, login,
        [&report](const KsefFetchProgress& news) {
            // The KSeF number stands in for a missing invoice number, and the seller's name is put
            // before the message: "Firma: message", or just the message when the name is empty.
            report.Progress(news.index, news.total, int64(news.index), news.number.empty() ? news.ksefNumber : news.number,
                            StatusOf(news), (news.seller.empty() ? "" : news.seller + ": ") + news.message, true);
        },
        &cancel,
        [&report] {
            BMessage stored(kMsgFetchStored);
            report.Post(&stored);
        });
    // The local login is wiped as soon as the fetcher has been built with it, so it is not held
    // here for the length of the run.
    login.Wipe();
    const bool ran = fetcher.Run(&error);
    const KsefFetcher::Summary& summary = fetcher.GetSummary();
    // The counts go out even when the run failed, because batches stored before the failure stay.
    report.Finished(ran ? std::string() : error, summary.found, summary.stored, KsefFetcher::Describe(summary));
}

} // namespace

KsefFetchRun::KsefFetchRun(KsefFetchRequest request, BMessenger target)
    : KsefRun(request.settings.environment, [request, target](const std::atomic<bool>& cancel) {
          // The request and the target are captured by value, so the thread's work does not depend
          // on the constructor's arguments still existing.
          Fetch(request, target, cancel);
      })
{
}
