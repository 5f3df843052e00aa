/*
 * Assembles a complete PNG in memory and then writes it out in one call. WritePng puts the rows
 * behind a header, wraps them in a zlib stream that stores instead of compressing, and frames each
 * part as a chunk with length and checksum.
 */
#include "resources/tools/PngWriter.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0)
{
    crc = ~crc;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// High byte first whatever the machine's own order: 48 is written as 00 00 00 30.
void PutBe32(std::string& out, uint32_t v)
{
    out += char(v >> 24);
    out += char(v >> 16);
    out += char(v >> 8);
    out += char(v);
}

void PutChunk(std::string& out, const char type[4], const std::string& data)
{
    // The length counts the data alone, while the checksum covers type and data.
    PutBe32(out, uint32_t(data.size()));
    std::string body(type, 4);
    body += data;
    out += body;
    PutBe32(out, Crc32(reinterpret_cast<const uint8_t*>(body.data()), body.size()));
}

// A zlib stream of stored (uncompressed) blocks.
std::string ZlibStored(const std::string& raw)
{
    std::string out("\x78\x01", 2);
    size_t pos = 0;
    do {
        // A block's length field has 16 bits, so 100000 bytes become blocks of 65535 and 34465,
        // the second marked last. Testing at the loop's end gives empty input its one final block.
        size_t len = std::min<size_t>(65535, raw.size() - pos);
        bool last = pos + len == raw.size();
        out += char(last ? 1 : 0);
        out += char(len & 0xff);
        out += char(len >> 8);
        out += char(~len & 0xff);
        out += char((~len >> 8) & 0xff);
        out.append(raw, pos, len);
        pos += len;
    } while (pos < raw.size());
    // Adler-32 of the uncompressed bytes, stored high byte first, unlike the block lengths.
    uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    PutBe32(out, (b << 16) | a);
    return out;
}

} // namespace

bool WritePng(const RgbaImage& image, const std::string& path)
{
    std::string header;
    PutBe32(header, uint32_t(image.width));
    PutBe32(header, uint32_t(image.height));
    header += std::string("\x08\x06\x00\x00\x00", 5); // 8-bit RGBA, no interlace

    std::string raw;
    size_t rowBytes = size_t(image.width) * 4;
    for (int y = 0; y < image.height; ++y) {
        raw += char(0); // filter: none
        raw.append(reinterpret_cast<const char*>(&image.rgba[y * rowBytes]), rowBytes);
    }

    std::string png("\x89PNG\r\n\x1a\n", 8);
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", ZlibStored(raw));
    PutChunk(png, "IEND", std::string());

    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    bool ok = std::fwrite(png.data(), 1, png.size(), file) == png.size();
    // Closing comes first in the test, so the file is closed even after a short write.
    return std::fclose(file) == 0 && ok;
}
