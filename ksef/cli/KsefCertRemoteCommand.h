#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "ksef/cli/KsefCommandLine.h"

class KsefClient;

// The certificate commands that talk to KSeF, logged in as KsefLoginSource says:
//   cert request --type authentication|offline --name TEXT [--key-type ec|rsa]
//   cert list
//   cert revoke --serial HEX
// each with [--env test|demo|prod] [--api URL] [--auth cert|token] [--data FILE]. The
// new key's password comes from KOLVEX_KSEF_NEW_KEY_PASSWORD or a line of in.
class KsefCertRemoteCommand {
public:
    // report gets what goes to standard output.
    KsefCertRemoteCommand(FILE* in, FILE* err, std::string* report) : fIn(in), fErr(err), fReport(report) {}

    // True for the verbs this command runs.
    static bool Takes(const std::string& verb);
    // The options verb takes.
    static std::set<std::string> Options(const std::string& verb);
    // False with the usage problem when verb lacks what it needs.
    static bool Check(const std::string& verb, const KsefCommandLine::Arguments& arguments, std::string* problem);
    // Logs in and runs verb on the loaded data file.
    int Run(const std::string& verb, const KsefCommandLine::Arguments& arguments,
            const KsefCommandLine::Context& context);

    static const char* const kNewPasswordVariable;

private:
    int Request(KsefClient& client, const KsefCommandLine::Arguments& arguments, const std::string& password);
    int List(KsefClient& client);
    int Revoke(KsefClient& client, const KsefCommandLine::Arguments& arguments);

    FILE* fIn;
    FILE* fErr;
    std::string* fReport;
};
