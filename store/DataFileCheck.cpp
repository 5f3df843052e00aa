#include "store/DataFileCheck.h"

#include <cstdlib>

#include "store/dbSQL.h"

namespace {

// quick_check on an open connection: one row "ok", or one row per damage found.
DataFileCheck::State QuickCheck(dbSQL& db, std::string* problem)
{
    dbResult result = db.fetch_row("PRAGMA quick_check");
    if (result.Rows() == 1 && result.Text(1, 0) == "ok")
        return DataFileCheck::kGood;
    if (problem != nullptr)
        *problem = result.IsValid() ? result.Text(1, 0) : db.LastError();
    return DataFileCheck::kDamaged;
}

} // namespace

// Opened read-write but only read: a read-only connection to a file in WAL mode would
// leave the -wal and -shm files it makes beside it.
DataFileCheck::State DataFileCheck::Check(const std::string& path, std::string* problem)
{
    dbSQL db(path, dbSQL::kReadWrite);
    if (!db.IsOpen()) {
        if (problem != nullptr)
            *problem = db.LastError();
        return kNotOpened;
    }
    return QuickCheck(db, problem);
}

DataFileCheck::State DataFileCheck::CheckOn(dbSQL& db, std::string* problem)
{
    if (!db.IsOpen()) {
        *problem = db.LastError();
        return kNotOpened;
    }
    const State state = QuickCheck(db, problem);
    return state == kDamaged && db.LastError() == "interrupted" ? kStopped : state;
}

DataFileCheck::Contents DataFileCheck::Count(const std::string& path)
{
    Contents contents;
    dbSQL db(path, dbSQL::kReadWrite);
    if (!db.IsOpen())
        return contents;
    dbResult counts = db.fetch_row("SELECT (SELECT count(*) FROM documents),"
                                   " (SELECT count(*) FROM clients),"
                                   " (SELECT count(*) FROM products)");
    if (counts.Rows() != 1)
        return contents;
    contents.valid = true;
    contents.invoices = std::strtoll(counts.Text(1, 0).c_str(), nullptr, 10);
    contents.clients = std::strtoll(counts.Text(1, 1).c_str(), nullptr, 10);
    contents.products = std::strtoll(counts.Text(1, 2).c_str(), nullptr, 10);
    // A copy from before the received invoices has none.
    dbResult received = db.fetch_row("SELECT count(*) FROM sqlite_master WHERE type='table' AND name='ksef_received'");
    if (received.Rows() == 1 && received.Text(1, 0) == "1")
        contents.received =
            std::strtoll(db.fetch_row("SELECT count(*) FROM ksef_received").Text(1, 0).c_str(), nullptr, 10);
    return contents;
}
