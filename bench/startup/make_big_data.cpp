// make_big_data PATH: writes a new data file with 100,000 invoices (3 lines each),
// 10,000 clients and 10,000 products, to time the start on (build/data stays untouched).
#include <cstdio>

#include "bench/support/BigData.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_big_data PATH\n");
        return 2;
    }
    std::string error;
    if (!MakeBigData(argv[1], BigDataSize(), &error)) {
        std::fprintf(stderr, "make_big_data: %s\n", error.c_str());
        return 1;
    }
    std::printf("make_big_data: wrote %s\n", argv[1]);
    return 0;
}
