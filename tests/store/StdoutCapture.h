#pragma once
#include <string>

// Sends standard output (the stream and file descriptor 1) to a file until Take().
class StdoutCapture {
public:
    StdoutCapture();
    ~StdoutCapture();
    StdoutCapture(const StdoutCapture&) = delete;
    StdoutCapture& operator=(const StdoutCapture&) = delete;

    // Everything written since the start (or the last Take()); capturing goes on.
    std::string Take();

private:
    int fSaved = -1;
    int fFile = -1;
    long fRead = 0;
};
