#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ksef/Fa3Document.h"

// The sums of a correction invoice: per rate the state before, the state after and their
// signed difference, which is what the correction itself states (P_13_x, P_14_x and P_15
// of FA(3) KOR, "Do zapłaty" or "Do zwrotu" on the page). Pure.
class CorrectionFigures
{
public:
    struct Amounts {
        int64_t net = 0, vat = 0;
        int64_t Gross() const { return net + vat; }
    };
    // One rate met before, after or on both sides.
    struct Row {
        std::string rate, netField, vatField; // as in Fa3RateSum
        Amounts before, after;
        Amounts Difference() const { return {after.net - before.net, after.vat - before.vat}; }
    };

    // The sums per rate of the two states (each as FA(3) lists them), compared rate by rate;
    // the rows follow FA(3)'s order of fields.
    CorrectionFigures(const std::vector<Fa3RateSum>& before, const std::vector<Fa3RateSum>& after);

    const std::vector<Row>& Rows() const { return fRows; }
    // P_15 before and after (every rate's gross), and the correction's own: after - before.
    int64_t TotalBefore() const { return fTotalBefore; }
    int64_t TotalAfter() const { return fTotalAfter; }
    int64_t Difference() const { return fTotalAfter - fTotalBefore; }
    // The differences as the correction's own sums (Fa3Document::sums).
    std::vector<Fa3RateSum> DifferenceSums() const;

private:
    Row& RowFor(const Fa3RateSum& sum);

    std::vector<Row> fRows;
    int64_t fTotalBefore = 0, fTotalAfter = 0;
};
