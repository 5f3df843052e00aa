#pragma once
#include <functional>
#include <string>

#include "store/DataFileMaker.h"

// A benchmark's data file: data.db in a new folder /tmp/kolvex-<name>-bench-XXXXXX, which is
// removed with all in it when this dies. A failed set-up aborts the run (saying why on
// standard error): figures taken on a half-made file would mean nothing.
class BenchDataFile {
public:
    // Writes a new data file at `path`; false with `error` on failure.
    using Maker = std::function<bool(const std::string& path, std::string* error)>;

    // Makes the folder and the file with `make`: by default the delivered schema and rows.
    explicit BenchDataFile(const char* name, const Maker& make = DataFileMaker::Create);
    ~BenchDataFile();
    BenchDataFile(const BenchDataFile&) = delete;
    BenchDataFile& operator=(const BenchDataFile&) = delete;

    const std::string& Path() const { return fPath; }
    const std::string& Folder() const { return fFolder; }

private:
    std::string fFolder;
    std::string fPath;
};
