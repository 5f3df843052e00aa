#pragma once
#include <string>
#include <vector>

// A fresh data file for one test (the delivered schema and rows, in a new folder under
// TMPDIR), opened by every dbSQL made while the sandbox lives, with plain sqlite3 access
// to set up rows and to check what was stored. Every suite that needs a data file uses it.
class DataSandbox {
public:
    DataSandbox();
    ~DataSandbox();
    DataSandbox(const DataSandbox&) = delete;
    DataSandbox& operator=(const DataSandbox&) = delete;

    const std::string& Path() const { return fPath; }
    // Runs statements on its own connection; a failure fails the test.
    void Exec(const std::string& sql);
    // The rows of a query, every cell as text; NULL reads as "<NULL>".
    std::vector<std::vector<std::string>> Query(const std::string& sql);
    // The first cell of the first row of a query ("" when there is no row, "<NULL>" for
    // NULL as in Query).
    std::string Value(const std::string& sql);

    // Makes the windows use a file that does not exist (in the sandbox's folder).
    void PointAtMissingFile();

private:
    std::string fFolder;
    std::string fPath;
};
