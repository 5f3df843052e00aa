/*
 * Puts a token in the keyring or removes it, under the environment and the NIP taken from the data
 * file. The two action flags are picked out first, the rest goes through KsefCommandLine, and the
 * keyring is checked before the data file is loaded. The token is read through KsefTokenSource and
 * is not accepted as an argument.
 */
#include "ksef/cli/KsefTokenCommand.h"

#include <openssl/crypto.h>

#include "ksef/api/KsefTokenStore.h"
#include "ksef/cli/KsefCommandLine.h"
#include "ksef/cli/KsefTokenSource.h"

namespace {

const char* const kUsage = "kolvex-ksef token --env test|demo|prod (--store | --remove) [--data PLIK]";

} // namespace

int KsefTokenCommand::Run(const std::vector<std::string>& args)
{
    std::vector<std::string> rest;
    bool store = false, remove = false;
    // These two flags have no field in Arguments, so they are taken out before Parse sees the
    // list.
    for (const std::string& arg : args) {
        store = store || arg == "--store";
        remove = remove || arg == "--remove";
        if (arg != "--store" && arg != "--remove")
            rest.push_back(arg);
    }
    KsefCommandLine::Arguments arguments;
    std::string problem;
    if (!KsefCommandLine::Parse(rest, {"--data", "--env", "--verbose"}, &arguments, &problem))
        return KsefCommandLine::Usage(fErr, problem, kUsage);
    // Equal means both or neither was given. Parse lets IDs through, so they are refused here.
    if (store == remove || arguments.environment.empty() || !arguments.ids.empty())
        return KsefCommandLine::Usage(fErr, "podaj --env oraz --store albo --remove", kUsage);
    if (!KsefTokenStore::Available()) {
        std::fprintf(fErr, "kolvex-ksef: pęk kluczy nie jest dostępny; podawaj token przy każdym wysłaniu\n");
        return 1;
    }
    auto quiet = KsefCommandLine::QuietUnlessVerbose(arguments);
    KsefCommandLine::Context context;
    if (!KsefCommandLine::Load(&arguments, &context, fErr))
        return 1;
    const std::string nip = context.settings.contextNip.empty() ? context.sellerNip : context.settings.contextNip;
    bool ok;
    if (remove)
        ok = KsefTokenStore::Remove(arguments.environment, nip, &problem);
    else {
        std::string token;
        ok = KsefTokenSource::ReadLine(fIn, fErr, &token);
        // Trailing blanks and line ends are cut: in abc followed by a space the last other
        // character is at 2, so the erase starts at 3. A line of blanks alone gives npos and
        // becomes empty.
        size_t end = token.find_last_not_of(" \t\r\n");
        token.erase(end == std::string::npos ? 0 : end + 1);
        ok = ok && !token.empty() && KsefTokenStore::Store(arguments.environment, nip, token, &problem);
        if (!token.empty())
            OPENSSL_cleanse(&token[0], token.size());
        // When reading fails or the line is blank, Store never runs and problem is still empty.
        if (!ok && problem.empty())
            problem = "nie podano tokena";
    }
    if (!ok) {
        std::fprintf(fErr, "kolvex-ksef: %s\n", problem.c_str());
        return 1;
    }
    std::fprintf(fErr, "Token KSeF (%s, NIP %s) %s\n", arguments.environment.c_str(), nip.c_str(),
                 remove ? "usunięty z pęku kluczy" : "zapisany w pęku kluczy");
    return 0;
}
