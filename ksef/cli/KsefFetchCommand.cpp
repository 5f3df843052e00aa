/*
 * Fetches purchase invoices from KSeF into the data file and reports on fErr as it goes. Run
 * checks the arguments, loads the data file, resolves the address and obtains a login, and only
 * then hands everything to KsefFetcher. The order keeps cheap refusals ahead of a password prompt.
 * The exit code is 2 for wrong usage, 1 for a failure and 0 for a fetch that ran to its end.
 */
#include "ksef/cli/KsefFetchCommand.h"

#include "ksef/api/KsefEnvironment.h"
#include "ksef/api/KsefFetcher.h"
#include "ksef/api/KsefSender.h"
#include "ksef/cli/KsefCommandLine.h"
#include "ksef/cli/KsefLoginSource.h"
#include "store/dbSQL.h"

namespace {

const char* const kUsage = "kolvex-ksef fetch [--data PLIK] [--env test|demo|prod] [--api URL] [--from RRRR-MM-DD]\n"
                           "                  [--to RRRR-MM-DD] [--auth cert|token] [--verbose]";

} // namespace

int KsefFetchCommand::Run(const std::vector<std::string>& args)
{
    KsefCommandLine::Arguments arguments;
    std::string problem;
    if (!KsefCommandLine::Parse(args, {"--data", "--env", "--api", "--from", "--to", "--auth", "--verbose"}, &arguments,
                                &problem))
        return KsefCommandLine::Usage(fErr, problem, kUsage);
    // Parse accepts ids for every command, so they are turned down here.
    if (!arguments.ids.empty())
        return KsefCommandLine::Usage(fErr, "pobieranie nie przyjmuje numerów ID", kUsage);
    // With no --env the environment is still unknown, as Load takes it from the settings later.
    // That case passes here and is left to ResolveAddress.
    if (!arguments.api.empty() && !arguments.environment.empty() && arguments.environment != "test")
        return KsefCommandLine::Usage(fErr, "--api wolno podać tylko z --env test: adresy środowisk "
                                            "przedprodukcyjnego i produkcyjnego ustala program", kUsage);
    // Must come before Load, which already works on the data file and would put statements on
    // standard output.
    auto quiet = KsefCommandLine::QuietUnlessVerbose(arguments);
    KsefCommandLine::Context context;
    if (!KsefCommandLine::Load(&arguments, &context, fErr))
        return 1;
    KsefFetchOptions options;
    options.dataFile = arguments.data;
    options.environment = arguments.environment;
    options.apiAddress = KsefCommandLine::Address(arguments);
    // The buyer's NIP: the context set in the settings, or else the seller NIP of the data file.
    options.contextNip = context.settings.contextNip.empty() ? context.sellerNip : context.settings.contextNip;
    options.from = arguments.from;
    options.to = arguments.to;
    // ResolveAddress takes send options, so this record exists just to carry the environment and
    // address to it; nothing is sent with it.
    KsefSendOptions where;
    where.environment = options.environment;
    where.apiAddress = options.apiAddress;
    std::string address;
    if (!KsefSender::ResolveAddress(where, &address, &problem)) {
        std::fprintf(fErr, "kolvex-ksef: %s\n", problem.c_str());
        return 1;
    }
    // The inner block closes this read-only connection before the login and the fetcher turn to
    // the same file. A file that does not open counts as not started.
    bool started = false;
    {
        dbSQL db(options.dataFile, dbSQL::kReadOnly);
        started = db.IsOpen() && KsefFetcher::HasStarted(db, options.environment, options.contextNip);
    }
    // The starting day is announced only when it comes from the default: neither an earlier fetch
    // nor --from has set it.
    if (!started && options.from.empty())
        std::fprintf(fErr, "Pierwsze pobranie faktur zakupu: od %s (inny dzień: --from)\n", KsefFetcher::kFirstDay);
    KsefLogin login;
    if (!KsefLoginSource::Obtain(options.dataFile, arguments.auth, options.environment, options.contextNip, fIn, fErr,
                                 &login, &problem)) {
        std::fprintf(fErr, "kolvex-ksef: %s\n", problem.c_str());
        return 1;
    }
    const KsefEnvironment* environment = KsefEnvironment::Find(options.environment);
    std::fprintf(fErr, "KSeF: środowisko %s, %s, NIP nabywcy %s\n", environment->label, address.c_str(),
                 options.contextNip.c_str());
    // Called with each progress report; an invoice whose number is not known is shown as "?". The
    // flush makes the line appear at once when fErr goes to a file or pipe.
    KsefFetcher fetcher(options, login, [this](const KsefFetchProgress& progress) {
        std::fprintf(fErr, "[%zu/%zu] %s %s (%s): %s\n", progress.index, progress.total, progress.ksefNumber.c_str(),
                     progress.number.empty() ? "?" : progress.number.c_str(), progress.seller.c_str(),
                     progress.message.c_str());
        std::fflush(fErr);
    });
    // Has to follow the fetcher's construction, which takes login. Nothing below reads it again,
    // so its secrets need not stay in this variable during a long run.
    login.Wipe();
    const bool ran = fetcher.Run(&problem);
    // Printed after a failed run too, so the user sees what was fetched before it stopped.
    std::fprintf(fErr, "Pobrano: %s\n", KsefFetcher::Describe(fetcher.GetSummary()).c_str());
    if (!ran)
        std::fprintf(fErr, "kolvex-ksef: %s\n", problem.c_str());
    return ran ? 0 : 1;
}
