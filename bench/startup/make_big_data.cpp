// make_big_data PATH [INVOICES]: writes a new data file with INVOICES invoices (100,000 when
// not given; 3 lines each), 10,000 clients and 10,000 products, to time the start on
// (build/data stays untouched).
#include <cstdio>
#include <cstdlib>

#include "bench/support/BigData.h"

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: make_big_data PATH [INVOICES]\n");
        return 2;
    }
    BigDataSize size;
    if (argc == 3) {
        char* end = nullptr;
        const long invoices = std::strtol(argv[2], &end, 10);
        if (*end != '\0' || invoices < 0 || invoices > 100000000) {
            std::fprintf(stderr, "make_big_data: INVOICES is a number from 0 to 100000000\n");
            return 2;
        }
        size.invoices = static_cast<int>(invoices);
    }
    std::string error;
    if (!MakeBigData(argv[1], size, &error)) {
        std::fprintf(stderr, "make_big_data: %s\n", error.c_str());
        return 1;
    }
    std::printf("make_big_data: wrote %s\n", argv[1]);
    return 0;
}
