#pragma once
#include <cstdint>
#include <string>

// An amount in full Polish words, as the full layout prints it after "Słownie: ":
// the złote in words with the noun in its case ("jeden złoty", "dwa złote", "pięć
// złotych"; "tysiąc", "tysiące", "tysięcy" and so on up to biliardy), then the grosze
// as a fraction: 207680 gives "dwa tysiące siedemdziesiąt sześć złotych 80/100".
// Every amount FA(3) takes (16 digits before the point) and beyond, to the int64 limit;
// a negative amount is said with "minus". Pure.
std::string AmountInWords(int64_t grosze);
