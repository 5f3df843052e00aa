#pragma once
#include <optional>
#include <string>
#include <vector>

// Plain sqlite3 access to a data file, beside the program's own connections: to set up
// rows and to read back exactly what was stored (NULL kept apart from an empty text).
class SqliteFile
{
public:
    using Cell = std::optional<std::string>;
    using Rows = std::vector<std::vector<Cell>>;

    // Opens `path` read-write, never creating it; a failure fails the test.
    explicit SqliteFile(const std::string& path);
    ~SqliteFile();
    SqliteFile(const SqliteFile&) = delete;
    SqliteFile& operator=(const SqliteFile&) = delete;

    bool IsOpen() const { return fHandle != nullptr; }
    // Runs statements; a failure fails the test and returns false.
    bool Exec(const std::string& sql);
    // Runs one statement with texts bound to its "?" parameters.
    bool Exec(const std::string& sql, const std::vector<std::string>& values);
    // Every row of a query, every cell as its text or nullopt for NULL.
    Rows Query(const std::string& sql);
    // The first cell of a query's first row ("" when there is none or it is NULL).
    std::string Value(const std::string& sql);

private:
    struct sqlite3* fHandle = nullptr;
};
