#pragma once
#include <string>
#include <vector>

#include "platform/app/SupportDefs.h"

class dbSQL;

// KOD I of an invoice KSeF accepted: the link that verifies it (the environment's
// address, the seller's NIP, the issue date, the SHA-256 of the exact XML sent) as an
// ISO/IEC 18004 QR code, and the KSeF number printed under it.
struct VerificationCode {
    std::string link;
    std::string ksefNumber;
    std::vector<bool> modules; // width × width, row by row; true is dark
    int width = 0;

    // The acceptance the page shows for invoice id: production's, else the one of the
    // environment invoices go to now. False when neither accepted it (or the file has
    // no register).
    static bool Find(dbSQL& db, int64 id, VerificationCode* code);
    // The QR modules of text (error correction M, whole text as bytes); false when it
    // cannot be encoded.
    static bool Encode(const std::string& text, std::vector<bool>* modules, int* width);

    bool Dark(int row, int column) const { return modules[size_t(row) * size_t(width) + size_t(column)]; }
};
