/*
 * Checks KSeF numbers by their form first, then by comparing the last two characters with a
 * checksum of the first 32.
 */
#include "ksef/api/KsefNumber.h"

#include <cstdio>

namespace {

bool IsUpperHex(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

} // namespace

std::string KsefNumber::Checksum(const std::string& data)
{
    unsigned char crc = 0;
    for (unsigned char byte : data) {
        crc ^= byte;
        // A shift that pushes out a 1 bit folds in the polynomial; the single byte 0x01 ends as
        // "07".
        for (int bit = 0; bit < 8; bit++)
            crc = static_cast<unsigned char>((crc & 0x80) ? (crc << 1) ^ 0x07 : crc << 1);
    }
    char text[3];
    std::snprintf(text, sizeof text, "%02X", crc);
    return text;
}

bool KsefNumber::IsValid(const std::string& number)
{
    if (number.size() != 35 || number[10] != '-' || number[19] != '-' || number[32] != '-')
        return false;
    for (size_t i = 0; i < 35; i++) {
        if (i == 10 || i == 19 || i == 32)
            continue;
        // Positions before 19 hold the NIP and the date, tested as digits but not against the
        // calendar.
        bool digitsOnly = i < 19;
        char c = number[i];
        if (digitsOnly ? !(c >= '0' && c <= '9') : !IsUpperHex(c))
            return false;
    }
    return Checksum(number.substr(0, 32)) == number.substr(33, 2);
}
