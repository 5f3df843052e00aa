#pragma once
#include <cstdio>
#include <string>
#include <vector>

// kolvex-ksef upo ID --out FILE [--data FILE] [--env test|demo|prod]
// Writes the UPO (KSeF's official receipt) of an accepted invoice, as KSeF sent it.
class KsefUpoCommand {
public:
    explicit KsefUpoCommand(FILE* err) : fErr(err) {}
    int Run(const std::vector<std::string>& args);

private:
    FILE* fErr;
};
