#pragma once
#include <string>

#include "platform/app/SupportDefs.h"

class dbSQL;

// A document that a correction states as its "before": the invoice it corrects, or a
// correction a later correction of the same invoice builds on. The data file refuses to
// change or delete it; the windows say so before the user tries (the editors open it
// read-only, deleting refuses it), naming the corrections.
class CorrectionLock
{
public:
    // True when document `id` is such; text then holds the line the windows show.
    static bool Check(dbSQL& db, int64 id, std::string* text);
    // "Korekty: 0001/KOR/2027, 0002/KOR/2027" for invoice `id`; "" when it has none.
    static std::string Corrections(dbSQL& db, int64 id);
};
