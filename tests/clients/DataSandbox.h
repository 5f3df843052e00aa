#pragma once
#include <string>
#include <vector>

// A fresh data file for one test, opened by every dbSQL made while the sandbox
// lives, with plain sqlite3 access to set up rows and to check what was stored.
// The client and the product editor tests share it.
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
    // The single cell of a one-row, one-column query ("" when there is no row).
    std::string Value(const std::string& sql);

private:
    std::string fFolder;
    std::string fPath;
};
