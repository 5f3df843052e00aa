/*
 * Sends chosen invoices, or all unsent ones, to KSeF and reports each step on fErr. Run settles
 * usage questions first, then loads the data file, resolves the address, obtains the login and
 * gives the collected options to KsefSender. Settings from the data file fill in what the command
 * line left out, except the environment, which must be given. Progress and notices arrive through
 * callbacks while the sender runs, and its summary decides the exit code together with the result
 * of the run.
 */
#include "ksef/cli/KsefSendCommand.h"

#include "ksef/api/KsefEnvironment.h"
#include "ksef/api/KsefSender.h"
#include "ksef/cli/KsefCommandLine.h"
#include "ksef/cli/KsefLoginSource.h"

namespace {

const char* const kUsage =
    "kolvex-ksef send [--data PLIK] --env test|demo|prod [--api URL, tylko z --env test] [--auth cert|token]\n"
    "                 [--zw-basis TEKST] [--zero-rate KR|WDT|EX] [--verbose] (--unsent | ID...)";

} // namespace

int KsefSendCommand::Run(const std::vector<std::string>& args)
{
    KsefCommandLine::Arguments arguments;
    std::string problem;
    if (!KsefCommandLine::Parse(args, {"--data", "--env", "--api", "--auth", "--zw-basis", "--zero-rate", "--unsent", "--verbose"}, &arguments, &problem))
        return KsefCommandLine::Usage(fErr, problem, kUsage);
    // The environment is always said: nothing goes to production by default.
    if (arguments.environment.empty())
        return KsefCommandLine::Usage(fErr, "podaj środowisko: --env test, demo albo prod", kUsage);
    // The environment is known to be given at this point, so it can be compared directly without
    // allowing for an empty one.
    if (!arguments.api.empty() && arguments.environment != "test")
        return KsefCommandLine::Usage(fErr, "--api wolno podać tylko z --env test: adresy środowisk "
                                            "przedprodukcyjnego i produkcyjnego ustala program", kUsage);
    // Exactly one of the two must be given. The test is true for both (true == true) and for
    // neither (false == false), and these are the refused cases.
    if (arguments.unsent == !arguments.ids.empty())
        return KsefCommandLine::Usage(fErr, "podaj numery ID faktur albo --unsent", kUsage);
    // Held until Run returns, and created before Load so that the statements of the migration are
    // covered too.
    auto quiet = KsefCommandLine::QuietUnlessVerbose(arguments);
    KsefCommandLine::Context context;
    if (!KsefCommandLine::Load(&arguments, &context, fErr))
        return 1;
    KsefSendOptions options;
    // Parse has already accepted this text, so the result needs no check. Without --zero-rate the
    // default of KsefSendOptions stays.
    if (!arguments.zeroRate.empty())
        Fa3Builder::ParseZeroRate(arguments.zeroRate, &options.zeroRate);
    options.dataFile = arguments.data;
    options.environment = arguments.environment;
    options.apiAddress = KsefCommandLine::Address(arguments);
    options.contextNip = context.settings.contextNip;
    // The basis kept in "Ustawienia KSeF...", unless the command gives another.
    options.zwBasis = arguments.zwBasis.empty() ? context.settings.zwBasis : arguments.zwBasis;
    options.ids = arguments.ids;
    options.unsent = arguments.unsent;
    std::string address;
    // Ahead of the login, so a refused address costs no password prompt.
    if (!KsefSender::ResolveAddress(options, &address, &problem)) {
        std::fprintf(fErr, "kolvex-ksef: %s\n", problem.c_str());
        return 1;
    }
    // Only the login gets the fallback to the seller's NIP; options.contextNip stays empty when
    // the settings name none.
    const std::string nip = options.contextNip.empty() ? context.sellerNip : options.contextNip;
    KsefLogin login;
    if (!KsefLoginSource::Obtain(options.dataFile, arguments.auth, options.environment, nip, fIn, fErr, &login,
                                 &problem)) {
        std::fprintf(fErr, "kolvex-ksef: %s\n", problem.c_str());
        return 1;
    }
    std::fprintf(fErr, "KSeF: środowisko %s (%s)\n", KsefEnvironment::Describe(options.environment, address).c_str(),
                 address.c_str());
    // Flushed after each line so that progress shows at once even when fErr is redirected to a
    // file or pipe.
    KsefSender sender(options, login, [this](const KsefProgress& progress) {
        std::fprintf(fErr, "[%zu/%zu] Faktura %s (ID %lld): %s\n", progress.index, progress.total,
                     progress.number.empty() ? "?" : progress.number.c_str(),
                     static_cast<long long>(progress.documentId), progress.message.c_str());
        std::fflush(fErr);
    });
    login.Wipe();
    // Set before Run, which is where the sender does its work and may have something to say.
    sender.SetNotice([this](const std::string& notice) {
        std::fprintf(fErr, "kolvex-ksef: %s\n", notice.c_str());
        std::fflush(fErr);
    });
    bool ran = sender.Run(&problem);
    if (!ran)
        std::fprintf(fErr, "kolvex-ksef: %s\n", problem.c_str());
    // The summary is printed after a failed run as well, since some invoices may have been
    // accepted before it stopped.
    const KsefSender::Summary& summary = sender.GetSummary();
    std::fprintf(fErr, "Przyjęte przez KSeF: %zu z %zu (odrzucone: %zu, w toku: %zu, niewysłane: %zu)\n",
                 summary.accepted, summary.chosen, summary.rejected, summary.pending, summary.failed);
    // Reads as (ran && AllAccepted()) ? 0 : 1, so a run that ended without an error still gives 1
    // unless the summary says all were accepted.
    return ran && summary.AllAccepted() ? 0 : 1;
}
