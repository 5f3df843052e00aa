#pragma once
#include <string>

// The words line printed under the total due: "Słownie: " and the total written
// "%7.2f" spelled digit by digit (a short stem per digit, whole-part positions
// after the first joined by "*"), then " , " and the two decimals over "/100".
// Leading blanks and a minus sign earn an asterisk but no word; the sign is not
// written. The same formatting as the "Do zapłaty" line, so the two agree.
// Pure; never fails on any value (NaN and infinities give no digits).
std::string SpellAmount(double amount);
// The same for a total already written as "%7.2f" would write it, exact to the grosz at
// any size.
std::string SpellAmountDigits(const std::string& digits);
