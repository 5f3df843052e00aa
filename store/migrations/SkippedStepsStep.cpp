#include "store/migrations/MigrationStep.h"

namespace {

// The statements of a step, each made to leave alone what the file already has, so they
// may run again on a file that took them.
std::string Repeatable(std::string sql)
{
    const struct {
        const char* from;
        const char* to;
    } kinds[] = {
        {"CREATE TABLE ", "CREATE TABLE IF NOT EXISTS "},
        {"CREATE TRIGGER ", "CREATE TRIGGER IF NOT EXISTS "},
        {"CREATE INDEX ", "CREATE INDEX IF NOT EXISTS "},
        {"INSERT INTO ", "INSERT OR IGNORE INTO "},
    };
    for (const auto& kind : kinds) {
        const std::string from = kind.from, to = kind.to;
        for (size_t at = sql.find(from); at != std::string::npos; at = sql.find(from, at + to.size()))
            sql.replace(at, from.size(), to);
    }
    return sql;
}

} // namespace

// Version 10: a file brought to version 8 by a program that had no steps 3 and 7 yet never
// took them, since a step runs only above the file's version. Both again, each statement
// only where its table, trigger, index or row is missing: such a file gets them whole, a
// file that has them keeps them as they are.
std::string SkippedStepsStep()
{
    return Repeatable(SaleDetailsStep()) + Repeatable(OfflineStep());
}
