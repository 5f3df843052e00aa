#include <cstdio>
#include <string>
#include <vector>

#include "ksef/KsefExporter.h"

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    return KsefExporter(stderr).Run(args);
}
