#pragma once

// Sends standard output to /dev/null while it lives: the store logs every statement
// there, and that log is not a tool's output. Restores (and flushes) it when destroyed.
// Process-wide: for command-line tools, not for code running beside windows.
class QuietStdout {
public:
    QuietStdout();
    ~QuietStdout();
    QuietStdout(const QuietStdout&) = delete;
    QuietStdout& operator=(const QuietStdout&) = delete;

private:
    int fSaved = -1;
};
