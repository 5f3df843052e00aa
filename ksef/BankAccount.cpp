#include "ksef/BankAccount.h"

namespace BankAccount {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return c >= 'A' && c <= 'Z'; }

bool IsIban(const std::string& number)
{
    return number.size() >= 4 && IsLetter(number[0]) && IsLetter(number[1]) && IsDigit(number[2]) &&
           IsDigit(number[3]);
}

// Mod 97 of the IBAN's rearranged form: country and check digits moved to the end, every
// letter read as two digits (A = 10 ... Z = 35). False for a character of no IBAN.
bool Mod97(const std::string& iban, int* remainder)
{
    const std::string moved = iban.substr(4) + iban.substr(0, 4);
    *remainder = 0;
    for (char c : moved) {
        if (IsDigit(c))
            *remainder = (*remainder * 10 + (c - '0')) % 97;
        else if (IsLetter(c))
            *remainder = (*remainder * 100 + (c - 'A' + 10)) % 97;
        else
            return false;
    }
    return true;
}

} // namespace

std::string Fa3Number(const std::string& text)
{
    std::string number;
    for (char c : text) {
        if (c == ' ' || c == '-' || c == '\t')
            continue;
        number += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    if (number.size() == 28 && number.rfind("PL", 0) == 0)
        number.erase(0, 2);
    return number;
}

bool ChecksOut(const std::string& number)
{
    int remainder = 0;
    if (IsIban(number))
        return number.size() >= 15 && Mod97(number, &remainder) && remainder == 1;
    for (char c : number)
        if (!IsDigit(c))
            return false;
    // A Polish number is an IBAN without its "PL".
    if (number.size() == 26)
        return Mod97("PL" + number, &remainder) && remainder == 1;
    return true;
}

bool FitsFa3(const std::string& number) { return number.size() >= 10 && number.size() <= 34; }

} // namespace BankAccount
