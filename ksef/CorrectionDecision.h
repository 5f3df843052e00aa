#pragma once
#include <string>

#include "ksef/Fa3Document.h"
#include "ksef/KsefInvoice.h"

class Fa3Builder;

// Decides a stored correction invoice (KsefInvoice::isCorrection) as FA(3) KOR states it.
// Each of its two states - the buyer and lines before the correction, and its own after -
// is decided by the builder as an invoice of its own, so a correction carries whatever the
// builder decides of an invoice (the buyer's identification, the kind of a 0 % sale, the
// exemption, the payment). The document then has the header, buyer and payment of the
// state after, the lines before (marked `before`, StanPrzed) followed by the lines after,
// and as its sums and P_15 the differences per rate (CorrectionFigures). Pure.
class CorrectionDecision
{
public:
    // False with a one-line Polish reason: what the builder refuses in either state, an
    // empty reason or effect kind that is not 1, 2 or 3, a corrected invoice without a
    // number or date, and a buyer identified otherwise than on the corrected invoice
    // (KSeF takes no correction of a buyer's NIP: it is corrected to zero and issued anew).
    static bool Decide(const Fa3Builder& builder, const KsefInvoice& correction,
                       Fa3Document* document, std::string* reason);

    // Only the sums, as Decide states them (Fa3Builder::DecideSums of each state, their
    // differences per rate and P_15): what a sales register adds up. False with the reason
    // for amounts either state cannot state.
    static bool DecideSums(const Fa3Builder& builder, const KsefInvoice& correction,
                           Fa3Document* document, std::string* reason);

    // The correction's two states as plain invoices: before it (its buyer and lines
    // before) and after it (its own).
    static KsefInvoice Before(const KsefInvoice& correction);
    static KsefInvoice After(const KsefInvoice& correction);
};
