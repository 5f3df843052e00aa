#include "ksef/InvoiceFigures.h"

namespace {

std::string Position(size_t index) { return "pozycja " + std::to_string(index + 1) + ": "; }

std::string TooLongAmount(const std::string& what)
{
    return what + " przekracza 16 cyfr przed przecinkiem";
}

std::string NotANumber(const std::string& what, const std::string& text)
{
    if (Decimal::IsPlain(text))
        return what + " przekracza 16 cyfr przed przecinkiem: \"" + text + "\"";
    return what + " nie jest liczbą: \"" + text + "\"";
}

} // namespace

bool InvoiceFigures::Compute(const KsefInvoice& invoice, ZeroRateKind zero, std::string* reason)
{
    size_t rateCount = 0;
    const VatRate* rates = VatRate::All(&rateCount);
    std::vector<Decimal::Wide> net(rateCount, 0);
    std::vector<bool> used(rateCount, false);
    fLines.clear();
    fLines.reserve(invoice.lines.size());
    for (size_t i = 0; i < invoice.lines.size(); i++) {
        const KsefLine& stored = invoice.lines[i];
        Line line;
        line.rate = VatRate::Find(stored.vat);
        if (!line.rate) {
            *reason = Position(i) + "stawka VAT nieznana w FA(3): \"" + stored.vat + "\"";
            return false;
        }
        if (!Decimal::ToGrosze(stored.suma_netto, &line.net)) {
            *reason = Position(i) + NotANumber("wartość netto", stored.suma_netto);
            return false;
        }
        line.vat = Decimal::PercentOf(line.net, line.rate->percent);
        line.gross = line.net + line.vat;
        net[line.rate->Index()] += line.net;
        used[line.rate->Index()] = true;
        fExempt = fExempt || line.rate->group == 7;
        fLines.push_back(line);
    }
    for (size_t i = 0; i < rateCount; i++) {
        if (!used[i])
            continue;
        if (!Decimal::FitsAmount(net[i])) {
            const std::string rate = rates[i].stored;
            *reason = TooLongAmount("suma netto w stawce " + rate + (rate == "zw" ? "" : "%"));
            return false;
        }
        RateSum sum;
        sum.rate = &rates[i];
        sum.net = net[i];
        sum.vat = Decimal::PercentOf(static_cast<int64_t>(net[i]), rates[i].percent);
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
    std::vector<Fa3RateSum> sums;
    sums.reserve(fRates.size());
    for (const RateSum& sum : fRates)
        sums.push_back({sum.rate->P12(zero), sum.rate->NetField(zero), sum.rate->VatField(), static_cast<int64_t>(sum.net),
                        static_cast<int64_t>(sum.vat), static_cast<int64_t>(sum.Gross())});
    return sums;
}
