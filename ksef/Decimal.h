#pragma once
#include <cstdint>
#include <string>

// Exact decimal numbers for the legal sums: amounts are whole grosze (1/100 zł),
// quantities and unit prices keep the digits they were typed with.
namespace Decimal {

// Reads a plain decimal number: optional "-", digits, optionally "." and digits
// (no blanks, no exponent, no comma). False for anything else.
bool IsPlain(const std::string& text);

// Reads a plain decimal as grosze, rounding half away from zero beyond two
// decimals. False when text is not plain or does not fit.
bool ToGrosze(const std::string& text, int64_t* grosze);

// Writes grosze as "-123.45".
std::string FromGrosze(int64_t grosze);

// A plain decimal in the canonical form XML Schema decimals accept: no leading
// zeros, no trailing fractional zeros, at most maxFraction decimals (rounded half
// away from zero). False when text is not plain or has more than maxInteger
// integer digits.
bool Canonical(const std::string& text, int maxInteger, int maxFraction, std::string* out);

// Sums of grosze: wide enough that adding any number of stored amounts never wraps.
__extension__ typedef __int128 Wide;

// FA(3) amounts hold at most 16 digits before the point: |grosze| < 10^18.
bool FitsAmount(Wide grosze);

// A sum as 64 bits hold it, held at their limits beyond them (sums of another program's
// fields, which nothing keeps within FA(3)'s digits).
int64_t Saturated(Wide grosze);

// round(grosze * percent / 100), half away from zero, for percent 0 to 100. Computed in
// 128 bits, so it never wraps.
int64_t PercentOf(int64_t grosze, int percent);

// The VAT within a gross amount: round(grosze * percent / (100 + percent)), half away
// from zero, for percent 0 to 100 (art. 106e ust. 7: gross prices).
int64_t VatInGross(int64_t grosze, int percent);

} // namespace Decimal
