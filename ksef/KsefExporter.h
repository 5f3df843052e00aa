#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "ksef/KsefReader.h"

// The kolvex-ksef command: reads stored invoices (never writing the data file) and
// writes one FA(3) file per invoice into the output folder.
//   kolvex-ksef [--data FILE] [--out DIR] [--zw-basis TEXT]
//               (--all | --from YYYY-MM-DD --to YYYY-MM-DD | ID...)
class KsefExporter {
public:
    // err receives refusals, errors and progress.
    explicit KsefExporter(FILE* err) : fErr(err) {}

    // 0 when every requested invoice was written, 1 otherwise, 2 for a usage error.
    int Run(const std::vector<std::string>& args);

    // "FA3_<number with "/" replaced by "_">.xml"; other characters that could leave
    // the folder or confuse a file manager are replaced by "_" too.
    static std::string FileNameFor(const std::string& number);
    // Writes text to path whole or not at all (beside it, then renamed); false with the
    // reason otherwise.
    static bool WriteFile(const std::string& path, const std::string& text, std::string* error);

private:
    struct Arguments {
        std::string data, out = ".", zwBasis;
        KsefReader::Selection selection;
    };
    bool Parse(const std::vector<std::string>& args, Arguments* parsed);
    int Usage(const std::string& problem);

    FILE* fErr;
};
