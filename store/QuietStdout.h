#pragma once

// Sends standard output to /dev/null while it lives: dbSQL logs every statement there,
// and that log is not a tool's output nor a benchmark's figure. Restores (and flushes)
// it when destroyed. Process-wide: for tools and benchmarks, not beside windows.
class QuietStdout {
public:
    QuietStdout();
    ~QuietStdout();
    QuietStdout(const QuietStdout&) = delete;
    QuietStdout& operator=(const QuietStdout&) = delete;

private:
    int fSaved = -1;
};
