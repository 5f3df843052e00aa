/*
 * The constructor makes the folder before it calls the maker, since the maker is given a path
 * inside it.
 */
#include "bench/support/BenchDataFile.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

BenchDataFile::BenchDataFile(const char* name, const Maker& make)
{
    std::string pattern = std::string("/tmp/kolvex-") + name + "-bench-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror(pattern.c_str());
        std::abort();
    }
    fFolder = pattern;
    fPath = fFolder + "/data.db";
    std::string error;
    if (!make(fPath, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        // abort() runs no destructors, so the folder has to be removed by hand first.
        std::filesystem::remove_all(fFolder);
        std::abort();
    }
}

BenchDataFile::~BenchDataFile()
{
    std::filesystem::remove_all(fFolder);
}
