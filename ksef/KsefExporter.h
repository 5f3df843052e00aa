#pragma once
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "ksef/Fa3Builder.h"
#include "ksef/KsefReader.h"

// The kolvex-ksef command: reads stored invoices (never writing the data file) and
// writes one FA(3) file per invoice into the output folder, which it creates if missing.
//   kolvex-ksef [--data FILE] [--out DIR] [--zw-basis TEXT] [--zero-rate KR|WDT|EX]
//               [--verbose] (--all | --from YYYY-MM-DD --to YYYY-MM-DD | ID...)
// Its messages go to err; the store's statement log is shown (on standard output) only
// with --verbose.
class KsefExporter {
public:
    // err receives refusals, errors and progress; the clock is read when Run starts.
    explicit KsefExporter(FILE* err) : fErr(err) {}
    // As above, with the moment taken as now (the creation time and "today").
    KsefExporter(FILE* err, std::time_t now) : fErr(err), fNow(now), fFixedClock(true) {}

    // 0 when every requested invoice was written, 1 otherwise, 2 for a usage error.
    int Run(const std::vector<std::string>& args);

    // "FA3_<number with "/" replaced by "_">.xml"; other characters that could leave
    // the folder or confuse a file manager are replaced by "_" too.
    static std::string FileNameFor(const std::string& number);

private:
    struct Arguments {
        std::string data, out = ".", zwBasis;
        Fa3Builder::ZeroRate zeroRate = Fa3Builder::ZeroRate::kByBuyer;
        bool verbose = false;
        KsefReader::Selection selection;
    };
    bool Parse(const std::vector<std::string>& args, Arguments* parsed);
    bool ParseOption(const std::string& option, const std::string& value, Arguments* parsed);
    int Usage(const std::string& problem);
    int Export(const Arguments& parsed);

    FILE* fErr;
    std::time_t fNow = 0;
    bool fFixedClock = false;
};
