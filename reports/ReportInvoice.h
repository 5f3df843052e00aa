#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ksef/Fa3Document.h"
#include "store/KsefState.h"
#include "store/PaymentStatus.h"

// One invoice of a report: what the register shows of it, its amounts as FA(3) states
// them, its payment and where it stands with KSeF.
struct ReportInvoice {
    int64_t id = 0;
    std::string kind = "VAT"; // RodzajFaktury: "VAT", or "KOR" for a correction
    std::string number, issued, sold, buyer, buyerNip;
    // The sums per rate and the total, signed, in grosze (Fa3Builder::DecideSums). When
    // FA(3) cannot state the amounts, figuresError says why and the invoice is left out of
    // every sum (the reports say so).
    std::vector<Fa3RateSum> sums;
    int64_t net = 0, vat = 0, gross = 0;
    std::string figuresError;
    PaymentStatus payment;
    KsefState ksef;

    bool HasFigures() const { return figuresError.empty(); }
};
