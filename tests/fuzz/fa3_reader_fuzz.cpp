// Any bytes as a received FA(3) file: the reader returns, with or without a document.
#include <cstddef>
#include <cstdint>
#include <string>

#include "ksef/Fa3Reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fa3Document document;
    std::string problem;
    const bool read = Fa3Reader::Read(std::string(reinterpret_cast<const char*>(data), size), &document, &problem);
    // A file refused always says why; one read says nothing.
    if (read == problem.empty())
        return 0;
    __builtin_trap();
}
