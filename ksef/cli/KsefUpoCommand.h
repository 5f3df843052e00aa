#pragma once
#include <cstdio>
#include <string>
#include <vector>

// kolvex-ksef upo ID --out FILE [--data FILE] [--env test|demo|prod] [--api URL]
//                 [--auth cert|token]
// Writes the UPO (KSeF's official receipt) of an accepted invoice, as KSeF sent it; one
// not fetched yet is fetched first (KsefRegisterUpdate).
class KsefUpoCommand {
public:
    explicit KsefUpoCommand(FILE* err) : fErr(err) {}
    int Run(const std::vector<std::string>& args);

private:
    FILE* fErr;
};
