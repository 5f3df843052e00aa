#pragma once
#include <cstdio>
#include <string>
#include <vector>

// kolvex-ksef fetch [--data FILE] [--env test|demo|prod] [--api URL] [--from DATE] [--to DATE]
//                   [--auth cert|token] [--verbose]
// Fetches the invoices the firm received (it is the buyer) into the register, from where the
// last fetch stopped (the first one: from 1 February 2026, or --from) up to --to or as far as
// KSeF has them all; a line per invoice on err. Logged in as KsefLoginSource says (the
// certificate when one is held). 0 when the fetch ran to its end.
class KsefFetchCommand {
public:
    KsefFetchCommand(FILE* in, FILE* err) : fIn(in), fErr(err) {}
    int Run(const std::vector<std::string>& args);

private:
    FILE* fIn;
    FILE* fErr;
};
