#pragma once
#include <string>

// Polish collation of UTF-8 texts without regard to case (A Ą B C Ć ... L Ł ... Z Ź Ż; "abc"
// equals "ABC"), by the platform's collator (ICU, Polish rules, secondary strength: letters
// and accents count, case does not). Usable from any thread.
class CLVCollator {
public:
    // Negative, 0 or positive as a sorts before, with or after b.
    static int Compare(const char* a, const char* b);
    // Appends the sort key of text and a NUL to *keys: comparing two keys byte by byte
    // (strcmp) orders them as Compare orders the texts.
    static void AppendKey(const char* text, std::string* keys);
};
