// kolvex-mkdata PATH: writes a new Kolvex data file at PATH and says where.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/storage/BPath.h"
#include "store/DataFileMaker.h"

namespace {

const char kUsage[] = "usage: kolvex-mkdata PATH\n"
                      "Creates a new Kolvex data file at PATH; never overwrites a file.\n"
                      "(A file whose name starts with \"-\" is given as ./-name.)\n";

} // namespace

int main(int argc, char** argv)
{
    const std::string argument = argc == 2 ? argv[1] : "";
    if (argument == "--help" || argument == "-h") {
        fputs(kUsage, stdout);
        return 0;
    }
    // An option is never a file name: "--force" makes no file called "--force".
    if (argc != 2 || argument.empty() || argument[0] == '-') {
        fputs(kUsage, stderr);
        return 2;
    }
    std::string error;
    if (!DataFileMaker::Create(argv[1], &error)) {
        fprintf(stderr, "kolvex-mkdata: %s\n", error.c_str());
        return 1;
    }
    BPath written(argv[1]);
    printf("kolvex-mkdata: wrote %s\n", written.Path() ? written.Path() : argv[1]);
    return 0;
}
