#pragma once

struct PrintedInvoice;
struct ReceivedInvoice;

// A received invoice as a document for the eye: what its FA(3) file states, in the full
// layout of the printed invoice, with KOD I for its KSeF number and no mark of original or
// copy (the firm did not issue it). A file that does not read as FA(3) gives what could be
// read of it, its blanks filled from KSeF's list, under a warning that says why and what
// KSeF's list says of its amounts. Pure.
class PurchaseDocument {
public:
    static PrintedInvoice Of(const ReceivedInvoice& invoice);
};
