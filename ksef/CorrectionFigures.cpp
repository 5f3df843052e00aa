/*
 * Pairs the sums of two invoice states by rate and field, totals each side and gives back signed
 * differences. The constructor does all the matching and sorting, so the accessors only read
 * finished rows.
 */
#include "ksef/CorrectionFigures.h"

#include <algorithm>
#include <iterator>

namespace {

// The sum fields in the order the FA(3) schema lists them.
const char* const kFieldOrder[] = {"P_13_1",   "P_13_2",   "P_13_3",   "P_13_4", "P_13_5",
                                   "P_13_6_1", "P_13_6_2", "P_13_6_3", "P_13_7", "P_13_8",
                                   "P_13_9",   "P_13_10",  "P_13_11"};

// A field not in the list gets position 13, one past the last entry, and so sorts behind the known
// ones.
size_t FieldPosition(const std::string& field)
{
    const auto found = std::find(std::begin(kFieldOrder), std::end(kFieldOrder), field);
    return static_cast<size_t>(found - std::begin(kFieldOrder));
}

} // namespace

CorrectionFigures::CorrectionFigures(const std::vector<Fa3RateSum>& before,
                                     const std::vector<Fa3RateSum>& after)
{
    for (const Fa3RateSum& sum : before) {
        Row& row = RowFor(sum);
        row.before.net += sum.net;
        row.before.vat += sum.vat;
        fTotalBefore += sum.net + sum.vat;
    }
    for (const Fa3RateSum& sum : after) {
        Row& row = RowFor(sum);
        row.after.net += sum.net;
        row.after.vat += sum.vat;
        fTotalAfter += sum.net + sum.vat;
    }
    // Stable, so rates sharing a field keep the order they were met in, those of the state before
    // first.
    std::stable_sort(fRows.begin(), fRows.end(), [](const Row& a, const Row& b) {
        return FieldPosition(a.netField) < FieldPosition(b.netField);
    });
}

CorrectionFigures::Row& CorrectionFigures::RowFor(const Fa3RateSum& sum)
{
    for (Row& row : fRows)
        if (row.rate == sum.rate && row.netField == sum.netField)
            return row;
    // The side where the rate is missing stays zero. The returned reference holds only until the
    // next call, since push_back may move the rows.
    fRows.push_back({sum.rate, sum.netField, sum.vatField, {}, {}});
    return fRows.back();
}

std::vector<Fa3RateSum> CorrectionFigures::DifferenceSums() const
{
    std::vector<Fa3RateSum> sums;
    sums.reserve(fRows.size());
    // Unchanged rates stay in as zeros. Net 10000 and VAT 2300 before, 8000 and 1840 after, give
    // -2000, -460 and gross -2460.
    for (const Row& row : fRows) {
        const Amounts difference = row.Difference();
        sums.push_back({row.rate, row.netField, row.vatField, difference.net, difference.vat,
                        difference.Gross()});
    }
    return sums;
}
