#pragma once
#include <string>
#include <vector>

#include "platform/app/SupportDefs.h"
#include "store/dbValue.h"

class dbSQL;

// Stores one record of an editor: updates row `id` ("UPDATE ... WHERE id=" + the id is
// run), or inserts it when it is new (id 0) or was deleted while its editor was open, so
// that what the user typed is never dropped without a word. The same values serve both
// statements. True with the stored row's id in *savedId; false when a statement failed.
bool UpdateOrInsert(dbSQL& db, const std::string& updateWhereId, const std::string& insert,
                    const std::vector<dbValue>& values, int64 id, int64* savedId);
