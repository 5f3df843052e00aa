#pragma once
#include <string>

// KSeF numbers: "NNNNNNNNNN-YYYYMMDD-XXXXXXXXXXXX-CC", 35 characters: the seller's NIP,
// the acceptance date, 12 upper-case hex digits and a CRC-8 (polynomial 0x07, start 0)
// of the first 32 characters, in two upper-case hex digits.
class KsefNumber {
public:
    static bool IsValid(const std::string& number);
    // The two checksum digits of the first 32 characters.
    static std::string Checksum(const std::string& data);
};
