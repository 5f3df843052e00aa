#include "ksef/BankAccount.h"

namespace BankAccount {

bool ChecksOut(const std::string& digits)
{
    if (digits.size() != 26)
        return true;
    // The check digits go to the end behind "PL" (P = 25, L = 21).
    const std::string moved = digits.substr(2) + "2521" + digits.substr(0, 2);
    int remainder = 0;
    for (char c : moved) {
        if (c < '0' || c > '9')
            return false;
        remainder = (remainder * 10 + (c - '0')) % 97;
    }
    return remainder == 1;
}

} // namespace BankAccount
