/*
 * Computes the amounts of invoice lines and converts rates between their shown and stored forms,
 * leaving number parsing and formatting to the amount rules.
 */
#include "invoices/LineRules.h"

#include <cstring>

#include "store/AmountRules.h"

LineTexts LineFromFields(const std::string& name, const std::string& quantity,
                         const std::string& unitPrice, const std::string& rate,
                         const std::string& pkwiu, const std::string& unit)
{
    LineTexts line;
    line.name = name;
    line.quantity = quantity.empty() ? "0" : quantity;
    // The gross starts from this unrounded product: 3 x 2.50 at "22" gives net 7.50 and gross
    // 9.15.
    const double net = ReadAmount(line.quantity) * ReadAmount(unitPrice);
    line.net = FormatAmount(net);
    line.rate = rate;
    line.gross = FormatAmount(BruttoZNetto(net, rate.c_str()));
    line.pkwiu = pkwiu;
    line.unit = unit;
    line.unitPrice = unitPrice.empty() ? "0.00" : unitPrice;
    return line;
}

std::string ShownRate(const char* storedRate)
{
    const std::string rate = storedRate ? storedRate : "";
    // "22" becomes "22%", while "zw" stays as it is.
    return rate.find("zw") != std::string::npos ? rate : rate + "%";
}

std::string StoredRate(const char* shownRate)
{
    std::string rate;
    for (const char* c = shownRate ? shownRate : ""; *c != '\0'; c++) {
        if (*c != '%')
            rate += *c;
    }
    return rate;
}

double LineGross(const char* net, const char* rate)
{
    // DocumentWriter uses the same function for the stored total, so the label and the database
    // follow one rule.
    return ObliczBrutto(net, rate);
}

double TotalDue(double sum)
{
    return sum < 0 ? 0 : sum;
}

std::string TotalLabel(double total)
{
    return "Do zapłaty: " + FormatAmount(total) + " zł";
}
