/*
 * Turns the argument list of a subcommand into an Arguments record and prepares the data file it
 * will work on. A command calls Parse first, then QuietUnlessVerbose, then Load, which fills in
 * the data path and environment left empty by Parse; Address is meant for the arguments after
 * that. Append and Usage shape what the commands write. Nothing is kept between calls: the state
 * lives in the Arguments and Context the caller owns.
 */
#include "ksef/cli/KsefCommandLine.h"

#include <cstdarg>
#include <cstdlib>

#include "ksef/Fa3Builder.h"
#include "ksef/KsefReader.h"
#include "ksef/Nip.h"
#include "ksef/api/KsefEnvironment.h"
#include "store/DataMigration.h"
#include "store/DateRules.h"
#include "store/RecordId.h"
#include "ksef/ToolConnection.h"
#include "store/dbSQL.h"

namespace {

} // namespace

bool KsefCommandLine::Parse(const std::vector<std::string>& args, const std::set<std::string>& allowed,
                            Arguments* parsed, std::string* problem)
{
    // Maps each option with a value to the field that receives it. A new option needs a row here
    // as well as its name in the command's allowed set; without the row it would be accepted but
    // not stored, and its value would be read as an argument of its own.
    const std::pair<const char*, std::string Arguments::*> valued[] = {
        {"--data", &Arguments::data}, {"--env", &Arguments::environment}, {"--api", &Arguments::api},
        {"--zw-basis", &Arguments::zwBasis}, {"--out", &Arguments::out}, {"--zero-rate", &Arguments::zeroRate},
        {"--auth", &Arguments::auth}, {"--cert", &Arguments::cert}, {"--key", &Arguments::key},
        {"--p12", &Arguments::p12}, {"--type", &Arguments::type}, {"--name", &Arguments::name},
        {"--key-type", &Arguments::keyType}, {"--serial", &Arguments::serial},
        {"--from", &Arguments::from}, {"--to", &Arguments::to}};
    for (size_t i = 0; i < args.size(); i++) {
        // Ids are tried before options and are taken whatever allowed says, so a command that has
        // no use for ids must refuse them itself.
        const std::string& arg = args[i];
        // Ids as the export takes them: digits, 1 to 2^63 - 1.
        if (ReadId(arg) != 0) {
            parsed->ids.push_back(ReadId(arg));
            continue;
        }
        if (allowed.count(arg) == 0) {
            *problem = "nieznany argument: " + arg;
            return false;
        }
        if (arg == "--unsent" || arg == "--verbose") {
            (arg == "--unsent" ? parsed->unsent : parsed->verbose) = true;
            continue;
        }
        for (const auto& option : valued) {
            if (arg != option.first)
                continue;
            // The next argument is taken as the value whatever it looks like: "--name 123" gives
            // the name 123, not an id. When an option is repeated, the last value stays.
            if (i + 1 >= args.size()) {
                *problem = "brak wartości dla " + arg;
                return false;
            }
            parsed->*option.second = args[++i];
        }
    }
    // Values are checked once the whole list is read, and an empty field counts as not given. The
    // parsed rate is only a test here; the command that needs it parses the text again.
    Fa3Builder::ZeroRate rate;
    if (!parsed->zeroRate.empty() && !Fa3Builder::ParseZeroRate(parsed->zeroRate, &rate)) {
        *problem = "--zero-rate przyjmuje KR, WDT albo EX";
        return false;
    }
    if (!parsed->auth.empty() && parsed->auth != "cert" && parsed->auth != "token") {
        *problem = "--auth przyjmuje cert albo token";
        return false;
    }
    if (!parsed->environment.empty() && KsefEnvironment::Find(parsed->environment) == nullptr) {
        *problem = "--env przyjmuje test, demo albo prod";
        return false;
    }
    return true;
}

bool KsefCommandLine::Load(Arguments* arguments, Context* context, FILE* err)
{
    // Settled first because the migration, the connection and later the command itself all use
    // this path.
    if (arguments->data.empty())
        arguments->data = dbSQL::DataFilePath();
    std::string error;
    if (!DataMigration::Run(arguments->data, GetDate(), &error)) {
        std::fprintf(err, "kolvex-ksef: nie można przygotować pliku danych %s: %s\n", arguments->data.c_str(),
                     error.c_str());
        return false;
    }
    std::unique_ptr<dbSQL> connection = ToolConnection::Open(arguments->data);
    dbSQL& db = *connection;
    KsefSeller seller;
    // Evaluated left to right, so the seller is read only after the file opened and the settings
    // were read. If none of them left a text in error, the connection's own last error is printed.
    if (!db.IsOpen() || !KsefRegister(db).ReadSettings(&context->settings, &error) ||
        !KsefReader(db).ReadSeller(&seller, &error)) {
        std::fprintf(err, "kolvex-ksef: plik danych %s: %s\n", arguments->data.c_str(),
                     (error.empty() ? db.LastError() : error).c_str());
        return false;
    }
    context->sellerNip = Nip::DigitsOf(seller.nip);
    // Only an environment missing from the command line is taken from the settings; one that was
    // given stays.
    if (arguments->environment.empty())
        arguments->environment = context->settings.environment;
    return true;
}

std::string KsefCommandLine::Address(const Arguments& arguments)
{
    // Only the test environment goes elsewhere than the program says, and only when a test
    // asks (--api, or the variable); ResolveAddress refuses --api for the others.
    return !arguments.api.empty()             ? arguments.api
           : arguments.environment == "test" ? KsefEnvironment::TestAddress()
                                             : std::string();
}

// Callers hold the result in a local variable until they finish, since a discarded one would be
// destroyed at once. With --verbose it is null.
std::unique_ptr<QuietStdout> KsefCommandLine::QuietUnlessVerbose(const Arguments& arguments)
{
    return arguments.verbose ? nullptr : std::make_unique<QuietStdout>();
}

// One call adds at most 4095 bytes, because vsnprintf cuts longer text to fit the buffer, so lists
// are appended a line at a time.
void KsefCommandLine::Append(std::string* report, const char* format, ...)
{
    char line[4096];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    *report += line;
}

// Returns 2 so that a command can return this call directly; a command that was well formed but
// failed returns 1.
int KsefCommandLine::Usage(FILE* err, const std::string& problem, const char* usage)
{
    std::fprintf(err, "kolvex-ksef: %s\nużycie: %s\n", problem.c_str(), usage);
    return 2;
}
