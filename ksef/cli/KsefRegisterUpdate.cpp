/*
 * Asks KSeF about invoices whose register record is incomplete and lets KsefSender bring the
 * register up to date. Unfinished selects the ids from the data file; Run returns at once when
 * there are none, so no password is asked for and no login made. Otherwise Run resolves the
 * address, logs in and starts the sender in its asking mode. The data path and environment in
 * arguments must already be filled in, as KsefCommandLine::Load does.
 */
#include "ksef/cli/KsefRegisterUpdate.h"

#include "ksef/api/KsefEnvironment.h"
#include "ksef/api/KsefSender.h"
#include "ksef/cli/KsefLoginSource.h"
#include "store/dbSQL.h"

namespace {

// Unfinished in environment: sent with no end known, or accepted without its UPO.
std::vector<int64> Unfinished(const std::string& dataFile, const std::string& environment,
                              const std::vector<int64>& among)
{
    dbSQL db(dataFile, dbSQL::kReadOnly);
    // The coalesce makes a NULL upo count the same as an empty one; a plain upo='' would miss the
    // NULL rows.
    dbResult rows = db.fetch_row("SELECT document_id FROM ksef_invoices WHERE environment=? AND (status='sent' OR "
                                 "(status='accepted' AND coalesce(upo, '')='')) ORDER BY document_id",
                                 {environment});
    std::vector<int64> ids;
    // Rows are counted from 1 but columns from 0.
    for (int32 row = 1; rows && row <= rows.Rows(); row++) {
        const int64 id = std::strtoll(rows.Text(row, 0).c_str(), nullptr, 10);
        // An empty among chooses every row. With unfinished ids 3, 5, 9 and among 5, 7 the result
        // is just 5: 7 is dropped because its record is not unfinished.
        bool chosen = among.empty();
        for (int64 each : among)
            chosen = chosen || each == id;
        if (chosen)
            ids.push_back(id);
    }
    return ids;
}

} // namespace

bool KsefRegisterUpdate::Run(const KsefCommandLine::Arguments& arguments, const KsefCommandLine::Context& context,
                             FILE* in, FILE* err)
{
    KsefSendOptions options;
    options.ids = Unfinished(arguments.data, arguments.environment, arguments.ids);
    if (options.ids.empty())
        return true;
    options.dataFile = arguments.data;
    options.environment = arguments.environment;
    options.apiAddress = KsefCommandLine::Address(arguments);
    options.contextNip = context.settings.contextNip;
    // The promise that nothing is sent rests on this flag; it must be set before the sender is
    // built from options.
    options.resolveOnly = true;
    std::string address, problem;
    KsefLogin login;
    const std::string nip = options.contextNip.empty() ? context.sellerNip : options.contextNip;
    // A refused address stops the || here, so the login and its possible password prompt are not
    // reached.
    if (!KsefSender::ResolveAddress(options, &address, &problem) ||
        !KsefLoginSource::Obtain(options.dataFile, arguments.auth, options.environment, nip, in, err, &login,
                                 &problem)) {
        std::fprintf(err, "kolvex-ksef: nie zapytano KSeF: %s\n", problem.c_str());
        return false;
    }
    std::fprintf(err, "KSeF: pytanie o %zu faktur(y), środowisko %s\n", options.ids.size(),
                 KsefEnvironment::Find(options.environment)->label);
    // Only final reports are printed, so the steps in between stay silent. The lambda copies the
    // err pointer, as this static method has no object to hold it.
    KsefSender sender(options, login, [err](const KsefProgress& progress) {
        if (progress.final)
            std::fprintf(err, "Faktura %s (ID %lld): %s\n", progress.number.empty() ? "?" : progress.number.c_str(),
                         static_cast<long long>(progress.documentId), progress.message.c_str());
    });
    // The sender has been built with login by now, and nothing below reads it again.
    login.Wipe();
    if (!sender.Run(&problem)) {
        std::fprintf(err, "kolvex-ksef: %s\n", problem.c_str());
        return false;
    }
    return true;
}
