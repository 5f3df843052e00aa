#pragma once
#include <string>
#include <vector>

#include "platform/app/SupportDefs.h"
#include "store/dbValue.h"

class dbSQL;

// An editor's row written on its connection: the stored row `id` updated (`update` ends
// in "WHERE id=", the id is put after it), or - for a new record, and for one deleted
// while its editor was open, so that what the user typed is never dropped without a
// word - a new row by `insert`. The row's id in *written. False when a statement failed.
bool WriteRecord(dbSQL& db, const std::string& update, const std::string& insert,
                 const std::vector<dbValue>& values, int64 id, int64* written);
