#include "store/AmountRules.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Past the leading blanks and one sign, as strtod and atoi read them.
const char* SkipBlanksAndSign(const char* text, bool* negative)
{
    while (IsBlank(*text))
        text++;
    *negative = *text == '-';
    if (*text == '-' || *text == '+')
        text++;
    return text;
}

std::string WithoutPercent(const char* text)
{
    std::string out;
    for (; text != nullptr && *text != '\0'; text++) {
        if (*text != '%')
            out += *text;
    }
    return out;
}

bool IsExactly(const char* text, const char* what)
{
    return text != nullptr && strcmp(text, what) == 0;
}

} // namespace

double ReadAmount(const char* text)
{
    if (text == nullptr)
        return 0;
    bool negative = false;
    text = SkipBlanksAndSign(text, &negative);
    // Only a decimal number counts: no hex, infinity or NaN.
    if (!IsDigit(text[0]) && !(text[0] == '.' && IsDigit(text[1])))
        return 0;
    double value = 0;
    std::from_chars_result read =
        std::from_chars(text, text + strlen(text), value, std::chars_format::general);
    if (read.ec != std::errc() || !std::isfinite(value))
        return 0;
    return negative ? -value : value;
}

int32 ReadWholeNumber(const char* text)
{
    if (text == nullptr)
        return 0;
    bool negative = false;
    text = SkipBlanksAndSign(text, &negative);
    const int64 limit = negative ? -static_cast<int64>(std::numeric_limits<int32>::min())
                                 : std::numeric_limits<int32>::max();
    int64 value = 0;
    for (; IsDigit(*text); text++) {
        value = value * 10 + (*text - '0');
        if (value >= limit) {
            value = limit;
            break;
        }
    }
    return static_cast<int32>(negative ? -value : value);
}

std::string FormatAmount(double value, int width)
{
    // Amounts arrive in binary: 3 x 2.50 at 23 % is 9.2249999999999996, not 9.225.
    // Round to whole grosze as a person does, half away from zero, taking a value within
    // a few units of its last place of a half grosz for that half.
    double grosze = value * 100.0;
    double slack = std::min(std::fabs(grosze) * 4 * DBL_EPSILON, 1e-3);
    double rounded = std::round(grosze + std::copysign(slack, grosze));
    if (std::isfinite(rounded))
        value = rounded / 100.0 + 0.0; // + 0.0: no "-0.00"
    // Room for the longest double written with two decimals.
    char buffer[400];
    std::to_chars_result written =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
    std::string text(buffer, written.ptr);
    if (width > 0 && text.size() < static_cast<size_t>(width))
        text.insert(0, width - text.size(), ' ');
    return text;
}

double BruttoZNetto(double net, const char* rate)
{
    int32 percent = ReadWholeNumber(WithoutPercent(rate));
    return percent / 100.0 * net + net;
}

double ObliczBrutto(const char* net, const char* rate)
{
    double amount = ReadAmount(net);
    if (rate != nullptr && strstr(rate, "zw") != nullptr)
        return amount;
    return BruttoZNetto(amount, rate);
}

double ObliczBruttoProdukt(const char* net, const char* rate)
{
    double amount = ReadAmount(net);
    if (IsExactly(rate, "%"))
        return amount;
    return BruttoZNetto(amount, rate);
}

double ObliczNetto(const char* gross, const char* rate)
{
    double amount = ReadAmount(gross);
    if (IsExactly(rate, "%"))
        return amount;
    double divisor = ReadAmount(WithoutPercent(rate)) / 100.0 + 1;
    if (divisor == 0)
        return 0;
    return amount / divisor;
}
