#pragma once

// The statement log: lines written to standard output through its FILE, which gets a large
// buffer here, so that logging a statement costs no system call. Pending text reaches the
// file when the buffer fills, at most a second later while the program is idle, on Flush()
// or std::fflush(stdout), and at a normal exit (exit() flushes every stream).
class dbLog {
public:
    // Writes prefix, text and a newline as one line. Safe from any thread.
    static void Write(const char* prefix, const char* text);
    // Writes what is pending now. The one call a clean end needs (std::fflush(stdout) or
    // a normal exit do the same).
    static void Flush();

private:
    static void Start();
};
