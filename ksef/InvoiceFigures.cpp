/*
 * Turns the stored amount texts of one invoice into grosze and sums them by VAT rate. Compute
 * first settles whether the invoice is read as net or gross, has ReadLine parse the lines, and
 * then takes the VAT from each rate's sum, so the lines' own VAT need not add up to it. One object
 * serves one invoice: the group sums and the total build on the values it was created with.
 * RateSums gives out the result once Compute has returned true.
 */
#include "ksef/InvoiceFigures.h"

namespace {

std::string Position(size_t index) { return "pozycja " + std::to_string(index + 1) + ": "; }

std::string TooLongAmount(const std::string& what)
{
    return what + " przekracza 16 cyfr przed przecinkiem";
}

std::string NotANumber(const std::string& what, const std::string& text)
{
    // The conversion has already failed here, so a text that is still a plain number is reported
    // as too long rather than as no number.
    if (Decimal::IsPlain(text))
        return what + " przekracza 16 cyfr przed przecinkiem: \"" + text + "\"";
    return what + " nie jest liczbą: \"" + text + "\"";
}

// A gross-priced invoice whose every line carries its gross value; an older copy of the
// program may have saved lines without it, and those are read as net-priced.
bool PricedGross(const KsefInvoice& invoice)
{
    if (!invoice.grossPrices)
        return false;
    // One line without its gross value makes the whole invoice net-priced, since a rate's sum
    // cannot mix net and gross lines.
    for (const KsefLine& line : invoice.lines)
        if (line.suma_brutto.empty())
            return false;
    return true;
}

} // namespace

bool InvoiceFigures::ReadLine(const KsefLine& stored, size_t index, ZeroRateKind zero, Line* line,
                              std::string* reason) const
{
    const VatRate* rate = VatRate::Find(stored.vat);
    if (!rate) {
        *reason = Position(index) + "stawka VAT nieznana w FA(3): \"" + stored.vat + "\"";
        return false;
    }
    line->rate = rate->Resolved(zero);
    const int percent = line->rate->percent;
    if (fGrossPrices) {
        if (!Decimal::ToGrosze(stored.suma_brutto, &line->gross)) {
            *reason = Position(index) + NotANumber("wartość brutto", stored.suma_brutto);
            return false;
        }
        line->vat = Decimal::VatInGross(line->gross, percent);
        // Net is what remains, so net + vat gives back the stored gross exactly: 12300 at 23 %
        // holds VAT 2300 and net 10000.
        line->net = line->gross - line->vat;
        return true;
    }
    if (!Decimal::ToGrosze(stored.suma_netto, &line->net)) {
        *reason = Position(index) + NotANumber("wartość netto", stored.suma_netto);
        return false;
    }
    line->vat = Decimal::PercentOf(line->net, percent);
    line->gross = line->net + line->vat;
    return true;
}

bool InvoiceFigures::Compute(const KsefInvoice& invoice, ZeroRateKind zero, std::string* reason)
{
    size_t rateCount = 0;
    const VatRate* rates = VatRate::All(&rateCount);
    // Per rate the sum the VAT is computed on: net, or gross when priced gross.
    std::vector<Decimal::Wide> base(rateCount, 0);
    std::vector<bool> used(rateCount, false);
    fGrossPrices = PricedGross(invoice);
    fLines.clear();
    fLines.reserve(invoice.lines.size());
    for (size_t i = 0; i < invoice.lines.size(); i++) {
        Line line;
        if (!ReadLine(invoice.lines[i], i, zero, &line, reason))
            return false;
        base[line.rate->Index()] += fGrossPrices ? line.gross : line.net;
        used[line.rate->Index()] = true;
        fLines.push_back(line);
    }
    for (size_t i = 0; i < rateCount; i++) {
        if (!used[i])
            continue;
        // Has to come before the cast below: base is summed as Decimal::Wide, and only a sum
        // within the 16 digits may be narrowed to int64_t.
        if (!Decimal::FitsAmount(base[i])) {
            *reason = TooLongAmount(std::string(fGrossPrices ? "suma brutto" : "suma netto") + " w stawce " +
                                    rates[i].Label());
            return false;
        }
        RateSum sum;
        sum.rate = &rates[i];
        const int64_t amount = static_cast<int64_t>(base[i]);
        // Three net lines of 10 grosze at 23 % carry 2 grosze each (2.3 rounded), 6 together;
        // their sum of 30 gives 6.9, so the rate states 7.
        sum.vat = fGrossPrices ? Decimal::VatInGross(amount, rates[i].percent)
                               : Decimal::PercentOf(amount, rates[i].percent);
        sum.net = fGrossPrices ? amount - sum.vat : amount;
        // Rates with the same group number add up in one slot, which is why the group sums are
        // checked again after this loop.
        fGroupNet[rates[i].group] += sum.net;
        fGroupVat[rates[i].group] += sum.vat;
        fGroupUsed[rates[i].group] = true;
        fTotal += sum.Gross();
        fRates.push_back(sum);
    }
    // Each rate's VAT is under a quarter of its net, which fits: so does any VAT sum.
    for (size_t i = 0; i < rateCount; i++)
        if (!Decimal::FitsAmount(fGroupNet[rates[i].group])) {
            *reason = TooLongAmount("kwota " + rates[i].NetField(zero));
            return false;
        }
    if (!Decimal::FitsAmount(fTotal)) {
        *reason = TooLongAmount("kwota należności ogółem (P_15)");
        return false;
    }
    return true;
}

std::vector<Fa3RateSum> InvoiceFigures::RateSums(ZeroRateKind zero) const
{
    // The narrowing casts below rely on the limits Compute has checked.
    std::vector<Fa3RateSum> sums;
    sums.reserve(fRates.size());
    for (const RateSum& sum : fRates)
        sums.push_back({sum.rate->P12(zero), sum.rate->NetField(zero), sum.rate->VatField(), static_cast<int64_t>(sum.net),
                        static_cast<int64_t>(sum.vat), static_cast<int64_t>(sum.Gross())});
    return sums;
}
