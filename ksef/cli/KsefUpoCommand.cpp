/*
 * Saves the UPO of one invoice from the register to a file. The register is brought up to date
 * first, then the record is looked up, and its upo text is written through OutputFolder. Messages,
 * including the one for success, go to fErr, and every failure returns 1 or what Usage gives.
 */
#include "ksef/cli/KsefUpoCommand.h"

#include "ksef/OutputFolder.h"
#include "ksef/cli/KsefCommandLine.h"
#include "ksef/cli/KsefRegisterUpdate.h"
#include "ksef/ToolConnection.h"
#include "store/dbSQL.h"

namespace {

const char* const kUsage =
    "kolvex-ksef upo ID --out PLIK [--data PLIK] [--env test|demo|prod] [--api URL] [--auth cert|token]";

} // namespace

int KsefUpoCommand::Run(const std::vector<std::string>& args)
{
    KsefCommandLine::Arguments arguments;
    std::string problem;
    if (!KsefCommandLine::Parse(args, {"--data", "--env", "--out", "--api", "--auth", "--verbose"}, &arguments,
                                &problem))
        return KsefCommandLine::Usage(fErr, problem, kUsage);
    // Parse accepts any number of IDs and a missing --out, so both are checked here; ids[0] below
    // relies on it.
    if (arguments.ids.size() != 1 || arguments.out.empty())
        return KsefCommandLine::Usage(fErr, "podaj jeden numer ID i --out PLIK", kUsage);
    auto quiet = KsefCommandLine::QuietUnlessVerbose(arguments);
    KsefCommandLine::Context context;
    if (!KsefCommandLine::Load(&arguments, &context, fErr))
        return 1;
    // A UPO KSeF has not given yet is fetched first.
    KsefRegisterUpdate::Run(arguments, context, stdin, fErr);
    // The update's result is deliberately not looked at: a UPO already in the register can be
    // saved even when KSeF could not be asked, and the checks below decide.
    std::unique_ptr<dbSQL> connection = ToolConnection::Open(arguments.data);
    dbSQL& db = *connection;
    KsefRecord record;
    const long long id = static_cast<long long>(arguments.ids[0]);
    // Find returns false both for an invoice with no record in this environment and for an error;
    // only the latter fills problem.
    if (!KsefRegister(db).Find(arguments.ids[0], arguments.environment, &record, &problem)) {
        std::fprintf(fErr, "kolvex-ksef: ID %lld: %s\n", id,
                     problem.empty() ? "faktury nie wysłano do KSeF w tym środowisku" : problem.c_str());
        return 1;
    }
    if (record.upo.empty()) {
        std::fprintf(fErr, "kolvex-ksef: ID %lld: brak UPO (stan: %s)%s\n", id,
                     KsefRegister::StatusLabel(record.status).c_str(),
                     record.status == "accepted" ? "; KSeF go jeszcze nie wydał, spróbuj później" : "");
        return 1;
    }
    // The slash stays with the folder, so "/upo.xml" splits into "/" and "upo.xml", and
    // "a/upo.xml" into "a/" and "upo.xml". A bare "upo.xml" goes to ".".
    const size_t slash = arguments.out.rfind('/');
    const OutputFolder folder(slash == std::string::npos ? "." : arguments.out.substr(0, slash + 1));
    const std::string name = slash == std::string::npos ? arguments.out : arguments.out.substr(slash + 1);
    // A path ending in '/' leaves an empty name and is refused before the folder is prepared.
    if (name.empty() || !folder.Prepare(&problem) || !folder.Write(name, record.upo, &problem)) {
        std::fprintf(fErr, "kolvex-ksef: nie można zapisać %s: %s\n", arguments.out.c_str(), problem.c_str());
        return 1;
    }
    std::fprintf(fErr, "UPO faktury %s (numer KSeF %s) zapisano w %s\n", record.invoiceNumber.c_str(),
                 record.ksefNumber.c_str(), arguments.out.c_str());
    return 0;
}
