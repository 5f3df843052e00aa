#pragma once
#include <string>

// The seller's account number: a Polish NRB (26 digits), an IBAN of any country (two
// letters, two check digits, the rest) or another bank's plain number.
namespace BankAccount {

// The number as FA(3) carries it (NrRB): without blanks and hyphens, letters in capitals.
// A Polish IBAN is written as its 26 digits, as Polish numbers always were.
std::string Fa3Number(const std::string& text);

// The check digits of a number in Fa3Number's form: an IBAN and a 26-digit NRB (whose
// country is "PL") must give 1 mod 97 (ISO 13616). Other plain numbers carry no check
// digits of a known kind and pass.
bool ChecksOut(const std::string& number);

// True when a number in Fa3Number's form is one FA(3) takes: 10 to 34 characters.
bool FitsFa3(const std::string& number);

} // namespace BankAccount
