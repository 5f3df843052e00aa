#pragma once
#include <cstdio>
#include <string>
#include <vector>

// kolvex-ksef send [--data FILE] --env test|demo|prod [--api URL] [--auth cert|token]
//                  [--zw-basis TEXT] [--zero-rate KR|WDT|EX] [--verbose] (--unsent | ID...)
// Sends the chosen invoices to KSeF with a progress line per invoice on err, logged in
// as KsefLoginSource says (the certificate when one is held). 0 only when every chosen
// invoice is accepted.
class KsefSendCommand {
public:
    KsefSendCommand(FILE* in, FILE* err) : fIn(in), fErr(err) {}
    int Run(const std::vector<std::string>& args);

private:
    FILE* fIn;
    FILE* fErr;
};
