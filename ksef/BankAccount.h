#pragma once
#include <string>

// The seller's account number as FA(3) carries it (NrRB: its digits).
namespace BankAccount {

// The check of a Polish account number (NRB): 26 digits whose first two are the check
// digits of "PL" + the rest, mod 97 (ISO 13616). Other lengths carry no check digits of
// a known kind and pass.
bool ChecksOut(const std::string& digits);

} // namespace BankAccount
