/*
 * Ties a transaction to a scope: fActive marks a begun transaction that still needs ending, and
 * Commit, Rollback or the destructor ends it.
 */
#include "store/dbTransaction.h"

#include "store/dbSQL.h"

dbTransaction::dbTransaction(dbSQL& db) : fDb(db), fActive(db.begin()) {}

dbTransaction::~dbTransaction()
{
    if (fActive)
        fDb.RollbackKeepingError();
}

bool dbTransaction::Commit()
{
    if (!fActive)
        return false;
    // Cleared first, so the destructor does not roll back a second time.
    fActive = false;
    if (fDb.commit())
        return true;
    // A refused commit leaves the transaction open.
    fDb.RollbackKeepingError();
    return false;
}

bool dbTransaction::Rollback()
{
    if (!fActive)
        return false;
    fActive = false;
    return fDb.rollback();
}
