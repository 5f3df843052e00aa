// kolvex-mkdata PATH: writes a new Kolvex data file at PATH and says where.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/storage/BPath.h"
#include "store/DataFileMaker.h"

// Exits with 0 when the file was created, 1 when creation failed and 2 for wrong usage, which
// includes an empty PATH.
int main(int argc, char** argv)
{
    if (argc != 2 || argv[1][0] == '\0') {
        fprintf(stderr, "usage: kolvex-mkdata PATH\n"
                        "Creates a new Kolvex data file at PATH; never overwrites a file.\n");
        return 2;
    }
    std::string error;
    if (!DataFileMaker::Create(argv[1], &error)) {
        fprintf(stderr, "kolvex-mkdata: %s\n", error.c_str());
        return 1;
    }
    // Prints the path as BPath gives it, or the argument as typed when Path() is null.
    BPath written(argv[1]);
    printf("kolvex-mkdata: wrote %s\n", written.Path() ? written.Path() : argv[1]);
    return 0;
}
