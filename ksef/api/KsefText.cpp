/*
 * Turns text from outside into something that can be shown. Printable walks the bytes once;
 * GoodSequence judges what starts at each position, and its length decides whether those bytes are
 * copied whole or a single byte is replaced by a question mark.
 */
#include "ksef/api/KsefText.h"

namespace {

// Bytes of the UTF-8 sequence starting at text[at] that is valid and printable; 0 else.
size_t GoodSequence(const std::string& text, size_t at)
{
    const unsigned char lead = static_cast<unsigned char>(text[at]);
    if (lead >= 0x20 && lead < 0x7f)
        return 1;
    size_t length = lead >= 0xf0 && lead <= 0xf4 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc2 && lead < 0xe0 ? 2 : 0;
    if (length == 0 || at + length > text.size())
        return 0;
    // The shifted mask keeps the payload bits of the lead byte: 0x1f for two bytes, 0x0f for
    // three, 0x07 for four.
    unsigned int code = lead & (0x7f >> length);
    for (size_t i = 1; i < length; i++) {
        const unsigned char next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xc0) != 0x80)
            return 0;
        code = (code << 6) | (next & 0x3f);
    }
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    const bool bad = overlong || (code >= 0x80 && code <= 0x9f) || (code >= 0xd800 && code <= 0xdfff) ||
                     code > 0x10ffff;
    return bad ? 0 : length;
}

} // namespace

std::string KsefText::Printable(const std::string& text, size_t maxBytes)
{
    std::string out;
    for (size_t at = 0; at < text.size();) {
        const size_t length = GoodSequence(text, at);
        // The size is tested before appending, so a cut falls between sequences and not inside
        // one; the ellipsis comes on top of maxBytes.
        if (out.size() + (length == 0 ? 1 : length) > maxBytes)
            return out + "…";
        if (length == 0) {
            out += '?';
            at++;
        } else {
            out.append(text, at, length);
            at += length;
        }
    }
    return out;
}
