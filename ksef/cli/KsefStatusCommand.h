#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "ksef/cli/KsefCommandLine.h"

// kolvex-ksef status [--data FILE] [--env test|demo|prod] [--api URL] [--auth cert|token]
//                    [--verbose] [ID...]
// Lists on out each chosen invoice (all without IDs) with its register state in the
// environment (the file's setting by default): status, KSeF number, acceptance date,
// the last error. What the register does not know yet is asked of KSeF first
// (KsefRegisterUpdate).
class KsefStatusCommand {
public:
    KsefStatusCommand(FILE* out, FILE* err) : fOut(out), fErr(err) {}
    int Run(const std::vector<std::string>& args);

private:
    int List(KsefCommandLine::Arguments& arguments, std::string* report);

    FILE* fOut;
    FILE* fErr;
};
