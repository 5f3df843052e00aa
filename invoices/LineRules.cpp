/*
 * Turns typed product fields into the texts of an invoice line, and rates and totals into what is
 * stored or shown. LineFromFields works upward from net, or through FromGross downward from gross.
 * No state is kept between calls.
 */
#include "invoices/LineRules.h"

#include <cstring>

#include "ksef/Decimal.h"
#include "ksef/VatRate.h"
#include "store/AmountRules.h"

namespace {

// The net and gross of a line priced gross; amount is quantity x unit gross price.
void FromGross(double amount, const std::string& rate, LineTexts* line)
{
    // The gross is rounded to text first and read back in whole grosze, so net and VAT add up
    // exactly to the gross shown: 1.23 at 23% is 123 grosze, VAT 23, net 1.00.
    line->gross = FormatAmount(amount);
    int64_t gross = 0;
    Decimal::ToGrosze(line->gross, &gross);
    const int64_t vat = Decimal::VatInGross(gross, ReadWholeNumber(StoredRate(rate.c_str())));
    line->net = Decimal::FromGrosze(gross - vat);
}

} // namespace

LineTexts LineFromFields(const std::string& name, const std::string& quantity,
                         const std::string& unitPrice, const std::string& rate,
                         const std::string& pkwiu, const std::string& unit, bool grossPrices)
{
    LineTexts line;
    line.name = name;
    line.quantity = quantity.empty() ? "0" : quantity;
    const double amount = ReadAmount(line.quantity) * ReadAmount(unitPrice);
    line.rate = rate;
    if (grossPrices) {
        FromGross(amount, rate, &line);
    } else {
        line.net = FormatAmount(amount);
        // Taken from the unrounded product, not from the text in line.net.
        line.gross = FormatAmount(BruttoZNetto(amount, rate.c_str()));
    }
    line.pkwiu = pkwiu;
    line.unit = unit;
    line.unitPrice = unitPrice.empty() ? "0.00" : unitPrice;
    return line;
}

std::string UnitNetOfGross(const std::string& unitGross, const std::string& rate)
{
    return FormatAmount(ObliczNetto(unitGross.c_str(), StoredRate(rate.c_str()).c_str()));
}

std::string ShownRate(const char* storedRate)
{
    const std::string rate = storedRate ? storedRate : "";
    if (const VatRate* known = VatRate::Find(rate))
        return known->Label();
    return rate.find("zw") != std::string::npos ? rate : rate + "%";
}

std::string StoredRate(const char* shownRate)
{
    std::string rate;
    // Null gives an empty text; a rate without "%" passes unchanged, so converting twice does no
    // harm.
    for (const char* c = shownRate ? shownRate : ""; *c != '\0'; c++) {
        if (*c != '%')
            rate += *c;
    }
    return rate;
}

double LineGross(const char* net, const char* rate)
{
    return ObliczBrutto(net, rate);
}

double TotalDue(double sum)
{
    // Only the sum is clamped, so a negative line still lowers the total: 10 and -4 give 6.
    return sum < 0 ? 0 : sum;
}

std::string TotalLabel(double total)
{
    return "Do zapłaty: " + FormatAmount(total) + " zł";
}
