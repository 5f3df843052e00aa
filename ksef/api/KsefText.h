#pragma once
#include <string>

// What a server says reaches a message (a window, a terminal, the register) only as
// plain text: control characters (terminal escapes among them), C1 controls and
// broken UTF-8 become "?", and a long text is cut, so a hostile answer can neither
// drive a terminal nor flood a window.
class KsefText {
public:
    static std::string Printable(const std::string& text, size_t maxBytes = 500);
};
