#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ksef/Decimal.h"
#include "ksef/Fa3Document.h"
#include "ksef/KsefInvoice.h"
#include "ksef/VatRate.h"

// The amounts of one stored invoice as FA(3) states them: each line's net, and per rate
// the net sum with its VAT rounded once on that sum (art. 106e: the VAT of a rate is
// computed on the rate's net total). A gross-priced invoice starts from the gross values
// instead: per rate the gross sum, its VAT gross × rate / (100 + rate) rounded once, the
// net the rest (art. 106e ust. 7-8). The export, the sending and every printed figure
// take them from here, so the page and the file never differ by a grosz. Pure.
class InvoiceFigures {
public:
    struct Line {
        const VatRate* rate = nullptr; // a plain "0" resolved to its kind ("0 KR", ...)
        int64_t net = 0;   // as stored (suma_netto), in grosze; gross - vat when priced gross
        int64_t vat = 0;   // the line's own VAT, half-up: what a line of its own would carry
        int64_t gross = 0; // net + vat; as stored (suma_brutto) when priced gross
    };
    // One row per rate used, in the order FA(3) lists its sums.
    struct RateSum {
        const VatRate* rate = nullptr;
        Decimal::Wide net = 0, vat = 0;
        Decimal::Wide Gross() const { return net + vat; }
    };

    // Reads the lines; zero is the kind of the plain 0 % lines. False with a one-line
    // Polish reason (naming the line or the FA(3) field) for a rate FA(3) does not know, a
    // net (or on a gross-priced invoice a gross) that is not a number, or a sum beyond
    // FA(3)'s 16 digits.
    bool Compute(const KsefInvoice& invoice, ZeroRateKind zero, std::string* reason);

    const std::vector<Line>& Lines() const { return fLines; }
    const std::vector<RateSum>& Rates() const { return fRates; }
    // The sums per rate as FA(3) states them, a 0 % sale being of kind `zero`.
    std::vector<Fa3RateSum> RateSums(ZeroRateKind zero) const;
    // The sums of one FA(3) field pair (VatRate::group 1 to 11).
    bool GroupUsed(int group) const { return fGroupUsed[group]; }
    Decimal::Wide GroupNet(int group) const { return fGroupNet[group]; }
    Decimal::Wide GroupVat(int group) const { return fGroupVat[group]; }
    // P_15: every rate's net plus its VAT.
    Decimal::Wide Total() const { return fTotal; }
    // A "zw" line is on the invoice (FA(3) then needs the basis of the exemption).
    bool Exempt() const { return fGroupUsed[VatRate::kExemptGroup]; }
    // The invoice's lines were priced gross (and every one of them has its gross value).
    bool GrossPrices() const { return fGrossPrices; }

private:
    bool ReadLine(const KsefLine& stored, size_t index, ZeroRateKind zero, Line* line, std::string* reason) const;

    std::vector<Line> fLines;
    std::vector<RateSum> fRates;
    bool fGroupUsed[VatRate::kGroups] = {};
    Decimal::Wide fGroupNet[VatRate::kGroups] = {}, fGroupVat[VatRate::kGroups] = {};
    Decimal::Wide fTotal = 0;
    bool fGrossPrices = false;
};
