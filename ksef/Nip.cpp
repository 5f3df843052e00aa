#include "ksef/Nip.h"

namespace Nip {

std::string DigitsOf(const std::string& text)
{
    std::string digits;
    for (char c : text)
        if (c >= '0' && c <= '9')
            digits += c;
    return digits;
}

bool IsValid(const std::string& digits)
{
    static const int kWeights[9] = {6, 5, 7, 2, 3, 4, 5, 6, 7};
    if (digits.size() != 10 || digits[0] == '0' || (digits[1] == '0' && digits[2] == '0'))
        return false;
    int sum = 0;
    for (int i = 0; i < 10; i++) {
        if (digits[i] < '0' || digits[i] > '9')
            return false;
        if (i < 9)
            sum += kWeights[i] * (digits[i] - '0');
    }
    // A remainder of 10 can never match a single digit: such a number is invalid.
    return sum % 11 == digits[9] - '0';
}

} // namespace Nip
