#pragma once

// Sends standard output (the statement log) to /dev/null while it lives; the benchmark's
// report, on another stream or written after it dies, is not touched.
class QuietStdout {
public:
    QuietStdout();
    ~QuietStdout();
    QuietStdout(const QuietStdout&) = delete;
    QuietStdout& operator=(const QuietStdout&) = delete;

private:
    int fSaved;
};
