/*
 * Picks the command from the first argument and returns that command's result as the exit code of
 * the process. Secrets are moved out of the environment before anything else happens, so each
 * command finds them through KsefTokenSource. Each command object is a temporary that gets its
 * streams here and lives for one Run.
 */
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ksef/KsefExporter.h"
#include "ksef/cli/KsefCertCommand.h"
#include "ksef/cli/KsefFetchCommand.h"
#include "ksef/cli/KsefSendCommand.h"
#include "ksef/cli/KsefStatusCommand.h"
#include "ksef/cli/KsefTokenCommand.h"
#include "ksef/cli/KsefTokenSource.h"
#include "ksef/cli/KsefUpoCommand.h"

int main(int argc, char** argv)
{
    // A token given in the environment is taken out of it at once, whatever the command.
    KsefTokenSource::TakeFromEnvironment();
    // Handlers registered this way run when main returns and on std::exit, but not on abort or
    // when a signal kills the process.
    std::atexit(KsefTokenSource::Forget);
    std::vector<std::string> args(argv + 1, argv + argc);
    // Subcommands; everything else is the FA(3) export.
    const std::string command = args.empty() ? std::string() : args[0];
    // With no arguments the offset must be 0, since begin() + 1 would pass the end of an empty
    // vector.
    std::vector<std::string> rest(args.begin() + (args.empty() ? 0 : 1), args.end());
    // Help is recognised only as the first word; "send --help" goes to the send command with
    // "--help" in its arguments.
    if (command == "--help" || command == "-h" || command == "help") {
        std::fputs("kolvex-ksef: faktury w KSeF\n"
                   "  kolvex-ksef [--data PLIK] [--out KATALOG] ... (--all | --from/--to | ID...)  eksport FA(3)\n"
                   "  kolvex-ksef send --env test|demo|prod [--auth cert|token] (--unsent | ID...)\n"
                   "                                                            wysłanie do KSeF\n"
                   "  kolvex-ksef status [--env ...] [ID...]                    stan w rejestrze KSeF\n"
                   "  kolvex-ksef upo ID --out PLIK [--env ...]                 UPO przyjętej faktury\n"
                   "  kolvex-ksef token --env ... (--store | --remove)          token w pęku kluczy\n"
                   "  kolvex-ksef fetch [--env ...] [--from DATA] [--to DATA]    pobranie faktur zakupu\n"
                   "  kolvex-ksef cert import|show|remove|request|list|revoke   certyfikaty KSeF\n"
                   "Logowanie (--auth cert|token): certyfikatem KSeF, gdy jest wczytany, inaczej tokenem.\n"
                   "Hasło klucza certyfikatu: z pęku kluczy, ze zmiennej KOLVEX_KSEF_KEY_PASSWORD albo ze\n"
                   "standardowego wejścia. Token KSeF: z pęku kluczy, ze zmiennej KOLVEX_KSEF_TOKEN albo ze\n"
                   "standardowego wejścia.\n",
                   stdout);
        return 0;
    }
    if (command == "send")
        return KsefSendCommand(stdin, stderr).Run(rest);
    // Gets stdout because its list is the command's result; the commands given only stderr keep
    // their messages off standard output.
    if (command == "status")
        return KsefStatusCommand(stdout, stderr).Run(rest);
    if (command == "token")
        return KsefTokenCommand(stdin, stderr).Run(rest);
    if (command == "cert")
        return KsefCertCommand(stdin, stdout, stderr).Run(rest);
    if (command == "fetch")
        return KsefFetchCommand(stdin, stderr).Run(rest);
    if (command == "upo")
        return KsefUpoCommand(stderr).Run(rest);
    // Gets args, not rest: with no command word the first argument already belongs to the export,
    // as in "kolvex-ksef --all". A mistyped command also ends up here, as does a call without
    // arguments.
    return KsefExporter(stderr).Run(args);
}
