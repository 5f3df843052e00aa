#pragma once
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
class dbValue;

// A prepared statement that finalizes itself.
class dbStatement {
public:
    dbStatement() = default;
    ~dbStatement();
    dbStatement(const dbStatement&) = delete;
    dbStatement& operator=(const dbStatement&) = delete;

    // Prepares the first statement of `sql` (`length` bytes); `tail` receives where the
    // rest begins. Returns the engine's result code; Handle() is null for a text holding
    // only blanks or comments.
    int Prepare(sqlite3* db, const char* sql, int length, const char** tail);
    // Binds `values` to the parameters in order. Returns the engine's result code, or
    // SQLITE_RANGE when the number of values does not match the parameters.
    int Bind(const std::vector<dbValue>& values);
    // The statement text with the bound values filled in (or as written when that fails).
    std::string Expanded() const;
    // Finalizes the statement now.
    void Reset();

    // Bind() and Expanded() for a statement held elsewhere.
    static int Bind(sqlite3_stmt* statement, const std::vector<dbValue>& values);
    static std::string Expanded(sqlite3_stmt* statement);

    sqlite3_stmt* Handle() const { return fHandle; }

private:
    sqlite3_stmt* fHandle = nullptr;
};
