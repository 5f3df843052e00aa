#pragma once
#include <string>
#include <vector>

struct sqlite3;

// Statements on a raw engine connection, for the steps that work beside dbSQL (the data
// file's update, a restore's scratch): no log, the engine's text on failure.
class RawSql {
public:
    // Runs sql (several statements allowed); false with the engine's text in error.
    static bool Exec(sqlite3* db, const std::string& sql, std::string* error);
    // The rows of a query, each cell as text ("" for NULL).
    static bool Rows(sqlite3* db, const std::string& sql, std::vector<std::vector<std::string>>* rows,
                     std::string* error);
};
