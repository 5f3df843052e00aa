#include <cstdio>
#include <string>
#include <vector>

#include "ksef/KsefExporter.h"
#include "ksef/cli/KsefSendCommand.h"
#include "ksef/cli/KsefStatusCommand.h"
#include "ksef/cli/KsefTokenCommand.h"
#include "ksef/cli/KsefUpoCommand.h"

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    // Subcommands; everything else is the FA(3) export.
    const std::string command = args.empty() ? std::string() : args[0];
    std::vector<std::string> rest(args.begin() + (args.empty() ? 0 : 1), args.end());
    if (command == "send")
        return KsefSendCommand(stdin, stderr).Run(rest);
    if (command == "status")
        return KsefStatusCommand(stdout, stderr).Run(rest);
    if (command == "token")
        return KsefTokenCommand(stdin, stderr).Run(rest);
    if (command == "upo")
        return KsefUpoCommand(stderr).Run(rest);
    return KsefExporter(stderr).Run(args);
}
