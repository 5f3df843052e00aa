/*
 * Builds XML text by appending to a buffer that is larger than its content, with fLength marking
 * the real end. Open and Close keep a stack of names that supplies both the closing tags and the
 * indentation, while text and attribute values pass through the escaping.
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
    // Cuts off the unused tail, which would otherwise follow the document as zero bytes.
    fOut.resize(fLength);
    fLength = 0;
    return std::move(fOut);
}

void XmlWriter::Indent()
{
    // Two blanks a level: base depth 2 with one open element gives 6.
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
    // Needs an open element. The pop comes before Indent, so the closing tag lines up with its
    // opening one.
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
    // Start of the run not yet copied. For "a<b" the loop puts "a" and the entity, and the last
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
