/*
 * Builds XML text in fOut, a buffer kept larger than its content, with fLength marking where the
 * text ends. Open and Close keep the names of unfinished elements on the fOpen stack, whose depth
 * sets the indentation. Attribute values and element text are escaped; names and fragments go in
 * as given. IsValidText is a separate check that the writing methods do not make themselves.
 */
#include "ksef/XmlWriter.h"

#include <algorithm>
#include <cstdint>

XmlWriter::XmlWriter() : XmlWriter(0)
{
    Put("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
}

XmlWriter::XmlWriter(int depth) : fOut(4096, '\0'), fBaseDepth(depth) {}

std::string XmlWriter::Take()
{
    // Drops the unused tail of the buffer, which would otherwise end up in the document as zero
    // bytes.
    fOut.resize(fLength);
    fLength = 0;
    return std::move(fOut);
}

void XmlWriter::Indent()
{
    // Two spaces a level: base depth 3 with one open element gives 8.
    size_t n = (fBaseDepth + fOpen.size()) * 2;
    Reserve(n);
    std::memset(&fOut[fLength], ' ', n);
    fLength += n;
}

void XmlWriter::StartTag(std::string_view name, const Attributes& attributes)
{
    Indent();
    Put('<');
    Put(name);
    for (const auto& [key, value] : attributes) {
        Put(' ');
        Put(key);
        Put("=\"");
        AppendEscaped(value);
        Put('"');
    }
    Put('>');
}

void XmlWriter::EndTag(std::string_view name)
{
    Put("</");
    Put(name);
    Put(">\n");
}

void XmlWriter::Open(std::string_view name, const Attributes& attributes)
{
    StartTag(name, attributes);
    Put('\n');
    fOpen.push_back(name);
}

void XmlWriter::Close()
{
    // Needs an open element. The name is popped before indenting, so the end tag lines up with its
    // start tag.
    std::string_view name = fOpen.back();
    fOpen.pop_back();
    Indent();
    EndTag(name);
}

void XmlWriter::Element(std::string_view name, std::string_view text, const Attributes& attributes)
{
    StartTag(name, attributes);
    AppendEscaped(text);
    EndTag(name);
}

void XmlWriter::AppendEscaped(std::string_view text)
{
    // Start of the stretch not yet copied. For "a<b" the loop puts "a" and "&lt;", and the last
    // Put adds "b".
    size_t plain = 0;
    for (size_t i = 0; i < text.size(); i++) {
        const char* entity = nullptr;
        switch (text[i]) {
        case '&': entity = "&amp;"; break;
        case '<': entity = "&lt;"; break;
        case '>': entity = "&gt;"; break;
        case '"': entity = "&quot;"; break;
        case '\'': entity = "&apos;"; break;
        default: continue;
        }
        Put(text.substr(plain, i - plain));
        Put(entity);
        plain = i + 1;
    }
    Put(text.substr(plain));
}

std::string XmlWriter::Escape(std::string_view text)
{
    XmlWriter writer(0);
    writer.AppendEscaped(text);
    return writer.Take();
}

bool XmlWriter::IsValidText(std::string_view text)
{
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    size_t n = text.size();
    for (size_t i = 0; i < n;) {
        unsigned char c = s[i];
        uint32_t cp;
        size_t len;
        if (c < 0x80) {
            cp = c;
            len = 1;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            len = 2;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            len = 3;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            len = 4;
        } else {
            return false;
        }
        if (i + len > n)
            return false;
        // Each following byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        for (size_t k = 1; k < len; k++) {
            if ((s[i + k] & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        // Rejects overlong forms: C0 80 decodes to 0, below the 0x80 that two bytes must reach.
        static const uint32_t kMinForLength[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < kMinForLength[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        bool allowed = cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp <= 0xD7FF) ||
                       (cp >= 0xE000 && cp <= 0xFFFD) || cp >= 0x10000;
        if (!allowed)
            return false;
        i += len;
    }
    return true;
}
