#include "ksef/XmlWriter.h"

#include <cstdint>

XmlWriter::XmlWriter() : fOut("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n") {}

void XmlWriter::Indent() { fOut.append(fOpen.size() * 2, ' '); }

void XmlWriter::StartTag(const std::string& name, const Attributes& attributes)
{
    Indent();
    fOut += "<" + name;
    for (const auto& [key, value] : attributes)
        fOut += " " + key + "=\"" + Escape(value) + "\"";
    fOut += ">";
}

void XmlWriter::Open(const std::string& name, const Attributes& attributes)
{
    StartTag(name, attributes);
    fOut += "\n";
    fOpen.push_back(name);
}

void XmlWriter::Close()
{
    std::string name = fOpen.back();
    fOpen.pop_back();
    Indent();
    fOut += "</" + name + ">\n";
}

void XmlWriter::Element(const std::string& name, const std::string& text,
                        const Attributes& attributes)
{
    StartTag(name, attributes);
    fOut += Escape(text) + "</" + name + ">\n";
}

std::string XmlWriter::Escape(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default: out += c;
        }
    }
    return out;
}

bool XmlWriter::IsValidText(const std::string& text)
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
        for (size_t k = 1; k < len; k++) {
            if ((s[i + k] & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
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
