#pragma once
#include <string>
#include <vector>

// Writes an indented UTF-8 XML document element by element, escaping text.
class XmlWriter {
public:
    using Attributes = std::vector<std::pair<std::string, std::string>>;
    XmlWriter();

    // Opens <name attributes...>; attributes are name/value pairs.
    void Open(const std::string& name, const Attributes& attributes = {});
    void Close();
    // <name attributes...>text</name>
    void Element(const std::string& name, const std::string& text,
                 const Attributes& attributes = {});

    // The document so far; every opened element must be closed.
    const std::string& Text() const { return fOut; }

    // text with & < > " ' escaped.
    static std::string Escape(const std::string& text);
    // True when text is valid UTF-8 without characters XML 1.0 forbids.
    static bool IsValidText(const std::string& text);

private:
    void Indent();
    void StartTag(const std::string& name, const Attributes& attributes);

    std::string fOut;
    std::vector<std::string> fOpen;
};
