/*
 * Owns one SQLite statement from preparation to finalization. The member Bind and Expanded pass
 * the owned handle to their static versions, which do the work for any statement.
 */
#include "store/dbStatement.h"

#include <sqlite3.h>

#include "store/dbValue.h"

dbStatement::~dbStatement()
{
    Reset();
}

void dbStatement::Reset()
{
    // Finalizing null does nothing, so Reset may run repeatedly; without clearing fHandle the
    // destructor would finalize the same statement twice.
    sqlite3_finalize(fHandle);
    fHandle = nullptr;
}

int dbStatement::Prepare(sqlite3* db, const char* sql, int length, const char** tail)
{
    Reset();
    return sqlite3_prepare_v2(db, sql, length, &fHandle, tail);
}

int dbStatement::Bind(const std::vector<dbValue>& values)
{
    return Bind(fHandle, values);
}

std::string dbStatement::Expanded() const
{
    return Expanded(fHandle);
}

int dbStatement::Bind(sqlite3_stmt* statement, const std::vector<dbValue>& values)
{
    if (statement == nullptr
        || sqlite3_bind_parameter_count(statement) != static_cast<int>(values.size()))
        return SQLITE_RANGE;
    for (size_t i = 0; i < values.size(); i++) {
        const dbValue& value = values[i];
        // SQLite numbers parameters from 1, so values[0] goes to parameter 1.
        int index = static_cast<int>(i) + 1;
        int rc = SQLITE_OK;
        switch (value.GetKind()) {
        case dbValue::kNull:
            rc = sqlite3_bind_null(statement, index);
            break;
        case dbValue::kText:
            // SQLITE_TRANSIENT makes SQLite copy the bytes, so `values` may be gone before the
            // statement is stepped.
            rc = sqlite3_bind_text64(statement, index, value.Text().data(), value.Text().size(),
                                     SQLITE_TRANSIENT, SQLITE_UTF8);
            break;
        case dbValue::kInteger:
            rc = sqlite3_bind_int64(statement, index, value.Integer());
            break;
        }
        if (rc != SQLITE_OK)
            return rc;
    }
    return SQLITE_OK;
}

std::string dbStatement::Expanded(sqlite3_stmt* statement)
{
    if (statement == nullptr)
        return std::string();
    char* expanded = sqlite3_expanded_sql(statement);
    // SQLite gives null when memory runs out or the expanded text would exceed its length limit.
    if (expanded == nullptr)
        return sqlite3_sql(statement);
    std::string text = expanded;
    sqlite3_free(expanded);
    return text;
}
