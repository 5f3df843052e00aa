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
    std::string corrects; // a correction's: the number of the invoice it corrects
    // The sums per rate and the total, signed, in grosze (Fa3Builder::DecideSums; of a
    // correction its differences, after minus before, as its FA(3) KOR states them). When
    // FA(3) cannot state the amounts, figuresError says why and the invoice is left out of
    // every sum (the reports say so).
    std::vector<Fa3RateSum> sums;
    int64_t net = 0, vat = 0, gross = 0;
    std::string figuresError;
    PaymentStatus payment;
    KsefState ksef;

    bool HasFigures() const { return figuresError.empty(); }
    bool IsCorrection() const { return kind == "KOR"; }
    // The number as the reports name it: a correction with the invoice it corrects.
    std::string NumberText() const { return IsCorrection() ? number + " (koryguje " + corrects + ")" : number; }
};
