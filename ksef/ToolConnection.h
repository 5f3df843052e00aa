#pragma once
#include <memory>
#include <string>

class dbSQL;

// How kolvex-ksef opens the data file it reads: read-write though it only reads (a
// read-only connection to a file in WAL mode leaves its -wal and -shm behind when it
// closes; a file the system keeps read-only still opens, for reading), and waiting up
// to kBusyMs for a window's short write instead of failing with "database is locked".
class ToolConnection {
public:
    static constexpr int kBusyMs = 10000;
    static std::unique_ptr<dbSQL> Open(const std::string& path);
};
