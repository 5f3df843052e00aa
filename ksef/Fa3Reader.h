#pragma once
#include <cstddef>
#include <string>

#include "ksef/Fa3Document.h"

// Reads an FA(3) invoice file (a received one, from another seller's program through KSeF)
// into an Fa3Document. Files are hostile until read: libxml2 parses them with no DTD, no
// entity of its own, nothing from the network and at most kMaxBytes; whatever the bytes,
// the reader returns. Any thread.
class Fa3Reader {
public:
    // KSeF takes invoices of up to 3 MB with attachments; larger limits are granted on
    // request, so the reader allows some more.
    static constexpr size_t kMaxBytes = 10 << 20;

    // True when bytes are a well-formed FA(3) invoice with what the register and the view
    // need (seller, number, issue date, kind, currency, total, every amount a number).
    // False with a Polish reason otherwise; document then holds what could be read.
    static bool Read(const std::string& bytes, Fa3Document* document, std::string* problem);

    // The net, VAT and gross sums of a document as FA(3) states them: the P_13 fields, the
    // P_14 fields and P_15, in the invoice's currency.
    static void Totals(const Fa3Document& document, int64_t* net, int64_t* vat, int64_t* gross);
};
