/*
 * Opens the store through dbSQL for reading and writing, waiting kBusyMs on locks.
 */
#include "ksef/ToolConnection.h"

#include "store/dbSQL.h"

std::unique_ptr<dbSQL> ToolConnection::Open(const std::string& path)
{
    return std::make_unique<dbSQL>(path, dbSQL::kReadWrite, kBusyMs);
}
