#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "ksef/cli/KsefCommandLine.h"

// kolvex-ksef cert import (--cert FILE --key FILE | --p12 FILE) [--type authentication|offline]
//                         [--data FILE]
// kolvex-ksef cert show [--data FILE]
// kolvex-ksef cert remove [--type authentication|offline] [--data FILE]
// and, talking to KSeF, request, list and revoke (KsefCertRemoteCommand).
// The firm's KSeF certificates as KsefCertificateStore keeps them. The key's password
// comes from KOLVEX_KSEF_KEY_PASSWORD or one line of in (typed without echo on a
// terminal), never from the command line.
class KsefCertCommand {
public:
    KsefCertCommand(FILE* in, FILE* out, FILE* err) : fIn(in), fOut(out), fErr(err) {}
    int Run(const std::vector<std::string>& args);

    static const char* const kUsage;

private:
    int Dispatch(const std::string& verb, KsefCommandLine::Arguments& arguments);
    int Import(KsefCommandLine::Arguments& arguments);
    int Show(KsefCommandLine::Arguments& arguments);
    int Remove(KsefCommandLine::Arguments& arguments);

    FILE* fIn;
    FILE* fOut;
    FILE* fErr;
    std::string fReport; // what goes to out, once the statement log is off it again
};
