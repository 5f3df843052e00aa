/*
 * Tries the update for a positive id and falls back to the insert when no row was there to change.
 */
#include "store/RecordWrite.h"

#include "store/RecordId.h"
#include "store/dbSQL.h"

bool UpdateOrInsert(dbSQL& db, const std::string& updateWhereId, const std::string& insert,
                    const std::vector<dbValue>& values, int64 id, int64* savedId)
{
    if (id > 0) {
        if (!db.exec(updateWhereId + IdText(id), values))
            return false;
        // SQLite counts a matched row even if its values stay the same, so saving without changes
        // does not insert a duplicate.
        if (db.changes() > 0) {
            *savedId = id;
            return true;
        }
    }
    if (!db.exec(insert, values))
        return false;
    *savedId = db.insert_id();
    return true;
}
