#pragma once
#include <string>

#include "platform/app/SupportDefs.h"

// Amounts are texts between windows and the database and doubles while computed.
// All readers and writers here ignore the C locale: a point is always the decimal mark.

// The leading decimal number of `text` as the C conversion reads it (leading blanks, an
// optional sign, digits with a point, an optional exponent); whatever follows is ignored.
// No leading number, a null text, hex, infinity or NaN read as 0.
double ReadAmount(const char* text);
inline double ReadAmount(const std::string& text) { return ReadAmount(text.c_str()); }

// The leading whole number of `text` as atoi reads it (leading blanks, optional sign,
// digits), clamped to the 32-bit range; no leading number or a null text give 0.
int32 ReadWholeNumber(const char* text);
inline int32 ReadWholeNumber(const std::string& text) { return ReadWholeNumber(text.c_str()); }

// `value` as printf "%<width>.2f" writes it in the C locale ("122.00", "-0.50").
std::string FormatAmount(double value, int width = 0);

// Gross from a net text and a VAT-rate text (invoices and the printed page): a rate
// containing "zw" anywhere gives the net amount; otherwise the whole number left after
// removing every "%" is the percentage: rate / 100 * net + net.
double ObliczBrutto(const char* net, const char* rate);

// The product editor's gross rule: as ObliczBrutto, except that only the rate text "%"
// exactly (not "zw") gives the net amount unchanged.
double ObliczBruttoProdukt(const char* net, const char* rate);

// Gross of an already computed net value with a rate text: "%" removed, the leading whole
// number is the percentage ("zw" reads as 0).
double BruttoZNetto(double net, const char* rate);

// Net from a gross text and a VAT-rate text: the rate text "%" exactly gives the gross
// amount; otherwise the leading decimal number left after removing every "%" is the
// percentage ("zw" reads as 0): gross / (rate / 100 + 1). A rate of -100 gives 0.
double ObliczNetto(const char* gross, const char* rate);
