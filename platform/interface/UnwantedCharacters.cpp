/*
 * Looks for the first character or byte sequence that a text may not keep. Find decodes one UTF-8
 * sequence at a time, rejects malformed ones itself and leaves the verdict on each decoded code
 * point to IsUnwanted.
 */
#include "platform/interface/UnwantedCharacters.h"

namespace UnwantedCharacters {

bool IsUnwanted(uint32 c)
{
    if (c < 0x20)
        return c != '\t' && c != '\n' && c != '\r';
    if (c >= 0x7F && c <= 0x9F)
        return true;
    if (c >= 0xD800 && c <= 0xDFFF)
        return true;
    // The mask ignores bit 0 and everything above bit 15, so U+FFFE, U+FFFF, U+1FFFE and U+10FFFF
    // all match the one test.
    return (c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE || c > 0x10FFFF;
}

bool Find(const std::string& utf8, uint32* codePoint)
{
    const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
    const size_t n = utf8.size();
    // Indexed by sequence length. The bytes C0 AF decode to 0x2F, below the 0x80 a two-byte form
    // must reach, so they are reported as kNotUtf8.
    static const uint32 kMinForLength[5] = {0, 0, 0x80, 0x800, 0x10000};
    for (size_t i = 0; i < n;) {
        const unsigned char lead = s[i];
        // Most of an invoice's text is printable ASCII.
        if (lead >= 0x20 && lead < 0x7F) {
            i++;
            continue;
        }
        size_t length = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3
                                      : (lead & 0xF8) == 0xF0 ? 4 : 0;
        uint32 c = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
        // Tested before the loop reads on, so a sequence cut short by the end of the text is never
        // read past it.
        bool valid = length > 0 && i + length <= n;
        for (size_t k = 1; valid && k < length; k++) {
            valid = (s[i + k] & 0xC0) == 0x80;
            c = (c << 6) | (s[i + k] & 0x3F);
        }
        // Overlong forms hide a character behind another's bytes.
        if (!valid || c < kMinForLength[length]) {
            *codePoint = kNotUtf8;
            return true;
        }
        if (IsUnwanted(c)) {
            *codePoint = c;
            return true;
        }
        i += length;
    }
    return false;
}

} // namespace UnwantedCharacters
