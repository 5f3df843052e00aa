#pragma once
#include <cstdio>
#include <string>
#include <vector>

// kolvex-ksef token --env test|demo|prod (--store | --remove) [--data FILE]
// Keeps the KSeF token of an environment (and the file's context NIP) in the desktop's
// keyring: --store reads it from in (typed without echo on a terminal), --remove
// forgets it. Refused where no keyring runs.
class KsefTokenCommand {
public:
    KsefTokenCommand(FILE* in, FILE* err) : fIn(in), fErr(err) {}
    int Run(const std::vector<std::string>& args);

private:
    FILE* fIn;
    FILE* fErr;
};
