#pragma once
#include <string>

// Texts as a search compares them: without case and without accents ("Łąka" and "LAKA" both
// become "laka", "Müller" "muller"), by the platform's transliteration (ICU: decomposed,
// marks removed, Latin letters to their ASCII base, lower case), one character at a time.
// Usable from any thread.
class CLVTextFold {
public:
    // Appends the folded form of the UTF-8 text to *out.
    static void Append(const char* text, std::string* out);
    static std::string Fold(const char* text);
};
