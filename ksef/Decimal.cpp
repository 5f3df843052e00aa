/*
 * Converts between decimal text and whole grosze, and does percentage arithmetic on grosze without
 * floating point. Text goes through Split, which sets the accepted form, and then Round, which
 * works on the digits themselves; ToGrosze has a shortcut past both. Amounts are multiplied as
 * Wide, and a quotient is rounded half away from zero, as text is.
 */
#include "ksef/Decimal.h"

#include <cstdlib>

namespace Decimal {
namespace {

struct Parts {
    bool negative = false;
    std::string integer;  // without leading zeros, may be empty (= 0)
    std::string fraction; // as written
};

// Takes an optional "-", at least one digit, and optionally a point with at least one digit after
// it. "-007.50" gives negative, "7" and "50"; "5.", ".5", "+5" and "1,50" are refused.
bool Split(const std::string& text, Parts* parts)
{
    size_t i = 0;
    if (i < text.size() && text[i] == '-') {
        parts->negative = true;
        i++;
    }
    size_t intStart = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9')
        i++;
    std::string integer = text.substr(intStart, i - intStart);
    std::string fraction;
    if (i < text.size() && text[i] == '.') {
        size_t fracStart = ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9')
            i++;
        fraction = text.substr(fracStart, i - fracStart);
        if (fraction.empty())
            return false;
    }
    if (i != text.size() || integer.empty())
        return false;
    size_t nz = integer.find_first_not_of('0');
    parts->integer = nz == std::string::npos ? "" : integer.substr(nz);
    parts->fraction = fraction;
    return true;
}

// Adds one unit in the last place of a digit string; returns false on overflow
// into a new leading digit (the caller prepends "1").
bool Increment(std::string* digits)
{
    for (size_t i = digits->size(); i-- > 0;) {
        if ((*digits)[i] != '9') {
            (*digits)[i]++;
            return true;
        }
        (*digits)[i] = '0';
    }
    return false;
}

// Rounds parts to at most places decimals, half away from zero.
void Round(Parts* parts, int places)
{
    if (static_cast<int>(parts->fraction.size()) <= places)
        return;
    // The first dropped digit alone decides a half. The sign is kept apart, so rounding the
    // magnitude up means away from zero.
    bool up = parts->fraction[places] >= '5';
    parts->fraction.resize(places);
    if (!up)
        return;
    // Integer and fraction are joined so that a carry can cross the point: "9.995" to 2 places
    // makes "999", then "1000", split again into "10" and "00".
    std::string all = parts->integer + parts->fraction;
    // Reached with places 0 and an integer part of zero: "0.5" needs a digit to raise to "1".
    if (all.empty())
        all = "0";
    if (!Increment(&all))
        all = "1" + all;
    parts->integer = all.substr(0, all.size() - places);
    parts->fraction = all.substr(all.size() - places);
}

} // namespace

bool IsPlain(const std::string& text)
{
    Parts parts;
    return Split(text, &parts);
}

bool ToGrosze(const std::string& text, int64_t* grosze)
{
    // The common stored form ("1234.50") is read directly; anything else goes the
    // general way with rounding.
    size_t i = text.size() > 0 && text[0] == '-' ? 1 : 0;
    bool negative = i == 1;
    int64_t value = 0;
    size_t digits = 0;
    // Beyond 16 digits the quick way is not taken: the digits are only counted, never
    // multiplied past what 64 bits hold.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; i++, digits++)
        if (digits < 16)
            value = value * 10 + (text[i] - '0');
    // The length test comes first and keeps the reads after it inside the text. Leading zeros
    // count as digits here, so a long zero-padded number takes the general way, where they are
    // dropped.
    if (digits > 0 && digits <= 16 && i + 3 == text.size() && text[i] == '.' &&
        text[i + 1] >= '0' && text[i + 1] <= '9' && text[i + 2] >= '0' && text[i + 2] <= '9') {
        value = value * 100 + (text[i + 1] - '0') * 10 + (text[i + 2] - '0');
        *grosze = negative ? -value : value;
        return true;
    }
    Parts parts;
    if (!Split(text, &parts))
        return false;
    Round(&parts, 2);
    // Checked after rounding, as a carry can add a 17th digit. Sixteen digits of złoty make at
    // most 10^18 - 1 grosze, which fits 64 bits.
    if (parts.integer.size() > 16)
        return false;
    std::string fraction = parts.fraction;
    // Pads a short fraction: "12.5" has to count as 50 grosze, not 5.
    fraction.resize(2, '0');
    value = std::strtoll((parts.integer.empty() ? "0" : parts.integer.c_str()), nullptr, 10);
    value = value * 100 + std::strtoll(fraction.c_str(), nullptr, 10);
    *grosze = parts.negative ? -value : value;
    return true;
}

std::string FromGrosze(int64_t grosze)
{
    bool negative = grosze < 0;
    // Negated as unsigned, because INT64_MIN has no positive counterpart in int64_t.
    uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(grosze) : static_cast<uint64_t>(grosze);
    char buffer[32];
    char* end = buffer + sizeof buffer;
    char* p = end;
    *--p = static_cast<char>('0' + magnitude % 10);
    *--p = static_cast<char>('0' + magnitude / 10 % 10);
    *--p = '.';
    magnitude /= 100;
    // Digits are written from the end backwards. The loop runs at least once, so 5 grosze become
    // "0.05".
    do {
        *--p = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude > 0);
    if (negative)
        *--p = '-';
    return std::string(p, end);
}

bool Canonical(const std::string& text, int maxInteger, int maxFraction, std::string* out)
{
    Parts parts;
    if (!Split(text, &parts))
        return false;
    Round(&parts, maxFraction);
    while (!parts.fraction.empty() && parts.fraction.back() == '0')
        parts.fraction.pop_back();
    // Rounding may have lengthened the integer: "999.96" with one decimal becomes 1000, too long
    // for a maxInteger of 3.
    if (static_cast<int>(parts.integer.size()) > maxInteger)
        return false;
    std::string result = parts.integer.empty() ? "0" : parts.integer;
    if (!parts.fraction.empty())
        result += "." + parts.fraction;
    // Keeps "-0" out: "-0.004" with two decimals comes out as "0".
    if (parts.negative && result != "0")
        result = "-" + result;
    *out = result;
    return true;
}

int64_t Saturated(Wide grosze)
{
    // Compared while still Wide; after the cast an amount out of range could no longer be told.
    return grosze > INT64_MAX ? INT64_MAX : grosze < INT64_MIN ? INT64_MIN : static_cast<int64_t>(grosze);
}

bool FitsAmount(Wide grosze)
{
    const Wide limit = 1000000000000000000; // 10^18 grosze = 10^16 zł
    // Both bounds are exclusive, which matches the largest amount ToGrosze reads,
    // 9999999999999999.99.
    return grosze < limit && grosze > -limit;
}

namespace {

// numerator / divisor (divisor > 0), half away from zero.
int64_t RoundedQuotient(Wide numerator, Wide divisor)
{
    Wide quotient = numerator / divisor;
    // Division truncates toward zero and the remainder takes the numerator's sign, hence the two
    // branches: -250 / 100 gives -2 with remainder -50, and the doubled -100 moves it to -3.
    Wide twice = 2 * (numerator % divisor);
    if (twice >= divisor)
        quotient++;
    else if (twice <= -divisor)
        quotient--;
    return static_cast<int64_t>(quotient);
}

} // namespace

int64_t PercentOf(int64_t grosze, int percent)
{
    // Widened before multiplying, so the product cannot overflow 64 bits. 23 % of 1050 is 241.5,
    // rounded to 242.
    return RoundedQuotient(static_cast<Wide>(grosze) * percent, 100);
}

int64_t VatInGross(int64_t grosze, int percent)
{
    // The gross is 100 + percent parts, of which percent are VAT: 12300 at 23 % holds 2300.
    // percent must stay above -100 to keep the divisor positive.
    return RoundedQuotient(static_cast<Wide>(grosze) * percent, 100 + percent);
}

} // namespace Decimal
