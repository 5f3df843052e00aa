#include "printing/AmountInWords.h"

namespace {

const char* const kUnits[] = {"",      "jeden", "dwa",   "trzy",  "cztery",
                              "pięć",  "sześć", "siedem", "osiem", "dziewięć"};
const char* const kTeens[] = {"dziesięć",    "jedenaście",   "dwanaście",     "trzynaście",
                              "czternaście", "piętnaście",   "szesnaście",    "siedemnaście",
                              "osiemnaście", "dziewiętnaście"};
const char* const kTens[] = {"",           "",            "dwadzieścia", "trzydzieści",
                             "czterdzieści", "pięćdziesiąt", "sześćdziesiąt", "siedemdziesiąt",
                             "osiemdziesiąt", "dziewięćdziesiąt"};
const char* const kHundreds[] = {"",          "sto",       "dwieście",  "trzysta",  "czterysta",
                                 "pięćset",   "sześćset",  "siedemset", "osiemset", "dziewięćset"};

// A noun in the three forms a number asks for: one, two to four (not 12 to 14), the rest.
struct Noun {
    const char* one;
    const char* few;
    const char* many;
};

// From the largest group of three digits down to the złote themselves.
const Noun kGroups[] = {
    {"biliard", "biliardy", "biliardów"}, {"bilion", "biliony", "bilionów"},
    {"miliard", "miliardy", "miliardów"}, {"milion", "miliony", "milionów"},
    {"tysiąc", "tysiące", "tysięcy"},
};
const Noun kZloty = {"złoty", "złote", "złotych"};

const char* FormOf(const Noun& noun, uint64_t count)
{
    if (count == 1)
        return noun.one;
    const uint64_t lastTwo = count % 100, last = count % 10;
    if (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14))
        return noun.few;
    return noun.many;
}

void Append(std::string* words, const char* word)
{
    if (*word == '\0')
        return;
    if (!words->empty())
        *words += ' ';
    *words += word;
}

// 1 to 999 in words.
void AppendHundreds(std::string* words, unsigned number)
{
    Append(words, kHundreds[number / 100]);
    const unsigned rest = number % 100;
    if (rest >= 10 && rest < 20) {
        Append(words, kTeens[rest - 10]);
        return;
    }
    Append(words, kTens[rest / 10]);
    Append(words, kUnits[rest % 10]);
}

} // namespace

std::string AmountInWords(int64_t grosze)
{
    // In unsigned arithmetic, so that the int64 minimum has a magnitude too.
    const bool negative = grosze < 0;
    const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(grosze) : static_cast<uint64_t>(grosze);
    const uint64_t zlote = magnitude / 100;
    const unsigned fraction = static_cast<unsigned>(magnitude % 100);

    std::string words = negative ? "minus" : "";
    if (zlote == 0)
        Append(&words, "zero");
    // int64 grosze stay below 10^17 złotych: biliardy are the largest group.
    uint64_t scale = 1000000000000000ULL;
    for (const Noun& group : kGroups) {
        const unsigned count = static_cast<unsigned>(zlote / scale % 1000);
        if (count != 0) {
            AppendHundreds(&words, count);
            Append(&words, FormOf(group, count));
        }
        scale /= 1000;
    }
    const unsigned ones = static_cast<unsigned>(zlote % 1000);
    if (ones != 0)
        AppendHundreds(&words, ones);
    // The noun agrees with the last digits: "dwa złote", "dwadzieścia jeden złotych".
    Append(&words, FormOf(kZloty, zlote));
    words += ' ';
    words += static_cast<char>('0' + fraction / 10);
    words += static_cast<char>('0' + fraction % 10);
    words += "/100";
    return words;
}
