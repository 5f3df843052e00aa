/*
 * Takes invoice numbers such as "0007/2026" apart, joins them and proposes the next one.
 */
#include "invoices/InvoiceNumber.h"

#include <cstdio>

#include "store/AmountRules.h"

void SplitInvoiceNumber(const char* numer, std::string* number, std::string* series)
{
    const std::string text = numer ? numer : "";
    const std::string::size_type slash = text.find('/');
    if (slash == std::string::npos) {
        *number = text;
        series->clear();
        return;
    }
    *number = text.substr(0, slash);
    *series = text.substr(slash + 1);
}

std::string JoinInvoiceNumber(const std::string& number, const std::string& series)
{
    return number + "/" + series;
}

// A null last number splits into two empty parts, so the result is "0001" with an empty series.
std::string NextInvoiceNumber(const char* lastNumer, std::string* series)
{
    std::string number;
    SplitInvoiceNumber(lastNumer, &number, series);
    // 64 bits: the largest stored number still gets a successor.
    const long long next = static_cast<long long>(ReadWholeNumber(number)) + 1;
    // A 64-bit number needs at most 21 bytes with sign and terminator.
    char text[32];
    snprintf(text, sizeof text, "%04lld", next);
    return text;
}

std::string FirstInvoiceSeries(const std::string& today)
{
    // Without a "-" the whole text is returned.
    return today.substr(0, today.find('-'));
}
