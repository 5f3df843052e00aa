#pragma once
#include <string>

#include "platform/app/SupportDefs.h"

class dbSQL;

// An invoice that KSeF production holds: accepted there, or handed to it with its
// answer still out; or one issued offline, whose printed codes carry its frozen file. The data file refuses to change or delete it; the windows say so
// before the user tries: the editor opens it read-only, deleting refuses it.
class FinalInvoice {
public:
    // True when invoice id is final; text then holds the line the windows show:
    // "Faktura przyjęta w KSeF (numer …) — zmiana tylko fakturą korygującą."
    static bool Check(dbSQL& db, int64 id, std::string* text);
};
