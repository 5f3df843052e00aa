#pragma once
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/app/SupportDefs.h"
#include "store/KsefRegister.h"
#include "store/QuietStdout.h"

// What the KSeF subcommands of kolvex-ksef share: their arguments, and the data file
// brought up to date with its register settings and the seller's NIP.
class KsefCommandLine {
public:
    struct Arguments {
        std::string data;        // --data FILE (default: the program's data file)
        std::string environment; // --env test|demo|prod (default: the file's setting)
        std::string api;         // --api URL
        std::string zwBasis;     // --zw-basis TEXT
        std::string out;         // --out FILE
        std::string zeroRate;    // --zero-rate KR|WDT|EX
        std::string auth;        // --auth cert|token
        std::string cert, key, p12; // --cert FILE --key FILE | --p12 FILE
        std::string type;        // --type authentication|offline
        std::string name;        // --name TEXT
        std::string keyType;     // --key-type ec|rsa
        std::string serial;      // --serial HEX
        std::string from, to;    // --from DATE, --to DATE
        bool unsent = false;     // --unsent
        bool verbose = false;    // --verbose: the store's statement log on standard output
        std::vector<int64> ids;  // invoice ids
    };

    // The file's settings and seller NIP, read after the migration.
    struct Context {
        KsefSettings settings;
        std::string sellerNip; // digits
    };

    // Parses args, allowing only the options in allowed ("--env", "--unsent", ...).
    // False with a Polish problem for the usage text.
    static bool Parse(const std::vector<std::string>& args, const std::set<std::string>& allowed,
                      Arguments* parsed, std::string* problem);
    // Migrates the data file (after the day's backup) and reads its context; fills in
    // the environment from the settings when none was given. False (said on err)
    // otherwise.
    static bool Load(Arguments* arguments, Context* context, FILE* err);
    // The address that replaces the environment's: --api, or for the test environment the
    // variable tests set (KsefEnvironment::TestAddress); empty otherwise.
    static std::string Address(const Arguments& arguments);
    // Keeps the statement log off standard output, unless --verbose asked for it.
    static std::unique_ptr<QuietStdout> QuietUnlessVerbose(const Arguments& arguments);
    // Appends printf-style text to report (what a command writes once the statement log
    // is off standard output again).
    static void Append(std::string* report, const char* format, ...) __attribute__((format(printf, 2, 3)));
    // "kolvex-ksef: problem" and the usage text on err; returns 2.
    static int Usage(FILE* err, const std::string& problem, const char* usage);
};
