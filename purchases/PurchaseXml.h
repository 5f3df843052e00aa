#pragma once
#include <string>

#include "platform/app/SupportDefs.h"

class dbSQL;

// "Zapisz XML...": the exact file of a received invoice, where the user chooses.
class PurchaseXml {
public:
    // Asks where (proposing "<KSeF number>.xml" in the documents folder) and writes the
    // file's bytes whole or not at all. False when the user cancelled or the writing failed
    // (said in an alert).
    static bool Save(dbSQL& db, int64 id);
    // Writes bytes as path; false with the reason.
    static bool Write(const std::string& path, const std::string& bytes, std::string* error);
};
