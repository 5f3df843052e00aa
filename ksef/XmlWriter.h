#pragma once
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Writes an indented UTF-8 XML document element by element, escaping text.
// Exports write tens of thousands of documents, so output goes straight into one
// pre-sized buffer.
class XmlWriter {
public:
    using Attributes = std::vector<std::pair<std::string_view, std::string_view>>;
    // A whole document, starting with the XML declaration.
    XmlWriter();
    // A fragment to be placed `depth` levels deep in a document, without declaration.
    explicit XmlWriter(int depth);

    // Opens <name attributes...>; attributes are name/value pairs. name must outlive
    // the matching Close() (literals do).
    void Open(std::string_view name, const Attributes& attributes = {});
    void Close();
    // <name attributes...>text</name>
    void Element(std::string_view name, std::string_view text, const Attributes& attributes = {});
    // A fragment made by XmlWriter(depth) at this writer's current depth.
    void Fragment(std::string_view text) { Put(text); }

    // The document so far; every opened element must be closed.
    std::string Text() const { return fOut.substr(0, fLength); }
    // Hands the document over; the writer is empty afterwards.
    std::string Take();

    // text with & < > " ' escaped. Whether the text holds only characters XML takes is the
    // caller's to check (UnwantedCharacters: every one XML forbids is among them).
    static std::string Escape(std::string_view text);

private:
    void Reserve(size_t more)
    {
        if (fLength + more > fOut.size())
            fOut.resize(std::max(fOut.size() * 2, fLength + more));
    }
    void Put(std::string_view text)
    {
        Reserve(text.size());
        std::memcpy(&fOut[fLength], text.data(), text.size());
        fLength += text.size();
    }
    void Put(char c)
    {
        Reserve(1);
        fOut[fLength++] = c;
    }
    void Indent();
    void StartTag(std::string_view name, const Attributes& attributes);
    void EndTag(std::string_view name);
    void AppendEscaped(std::string_view text);

    std::string fOut;   // sized ahead; only the first fLength bytes are written
    size_t fLength = 0;
    std::vector<std::string_view> fOpen;
    int fBaseDepth = 0;
};
