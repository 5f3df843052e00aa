#pragma once
#include <string>
#include <vector>

#include "ksef/Fa3Document.h"
#include "printing/QrSymbol.h"

// A code printed on the invoice, with the text under it: KOD I with its KSeF number.
struct PrintedCode {
    QrSymbol symbol;
    std::string label;
};

// What the full layout draws: the invoice as FA(3) states it, and what only the paper
// carries. It does not care where it came from (the data file, an FA(3) file); the
// layout reads nothing else.
struct PrintedInvoice {
    Fa3Document document;
    bool original = true;           // "ORYGINAŁ", else "KOPIA"
    bool marked = true;             // false: neither (a received invoice, not the firm's to mark)
    std::vector<PrintedCode> codes; // left to right
    // Accepted where an invoice has no legal effect (KSeF's test or demo environment).
    bool testEnvironment = false;
    // What the reader must know before the rest (a file that did not read whole), or empty.
    std::string warning;
};
