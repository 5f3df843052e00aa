#pragma once
#include <string>

// Polish tax numbers (NIP) as FA(3) wants them: ten digits, no separators.
namespace Nip {

// The digits of text, in order ("PL 123-456-32-18" -> "1234563218").
std::string DigitsOf(const std::string& text);

// True when digits are ten digits whose weighted sum (6,5,7,2,3,4,5,6,7) mod 11
// equals the last digit, and whose tax-office part FA(3) allows (no leading 0, not
// "00" in the second and third place).
bool IsValid(const std::string& digits);

} // namespace Nip
