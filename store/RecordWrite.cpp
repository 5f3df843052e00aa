#include "store/RecordWrite.h"

#include "store/RecordId.h"
#include "store/dbSQL.h"

bool WriteRecord(dbSQL& db, const std::string& update, const std::string& insert,
                 const std::vector<dbValue>& values, int64 id, int64* written)
{
    if (id > 0) {
        if (!db.exec(update + IdText(id), values))
            return false;
        *written = id;
        if (db.changes() > 0)
            return true;
    }
    if (!db.exec(insert, values))
        return false;
    *written = db.insert_id();
    return true;
}
