/*
 * Measures texts and breaks them into lines. Width measures at one large size, scales the result
 * to the font's size and remembers it per thread. Lines calls it for the whole text, then for
 * growing joins of words, and hands a word too wide for the line to BreakWord. Ascent and Descent
 * scale in the same way through Height.
 */
#include "printing/TextWrap.h"

#include <algorithm>
#include <unordered_map>

#include "platform/interface/BFont.h"

namespace TextWrap {
namespace {

// Large enough that hinting rounds no glyph noticeably; widths scale with the size.
const float kMeasureSize = 100;
// Texts whose widths are kept, at most.
const size_t kKnownTexts = 4096;

size_t CharLength(unsigned char lead)
{
    // The first byte of a UTF-8 character tells its length: 0xC5 opens two bytes, 0xE2 three. A
    // stray continuation byte counts as one.
    if (lead >= 0xF0)
        return 4;
    if (lead >= 0xE0)
        return 3;
    if (lead >= 0xC0)
        return 2;
    return 1;
}

std::vector<std::string> Words(const std::string& text)
{
    std::vector<std::string> words;
    std::string word;
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            if (!word.empty())
                words.push_back(std::move(word));
            word.clear();
            continue;
        }
        word += c;
    }
    if (!word.empty())
        words.push_back(std::move(word));
    return words;
}

// A word wider than the line, in pieces that fit (each at least one character).
void BreakWord(const BFont& font, const std::string& word, float width, std::vector<std::string>* lines)
{
    std::string piece;
    for (size_t i = 0; i < word.size();) {
        // A character cut short at the end of the word takes just the bytes that are left.
        const size_t length = std::min(CharLength(static_cast<unsigned char>(word[i])), word.size() - i);
        const std::string next = word.substr(i, length);
        // The test for an empty piece lets a character wider than the line stand alone, instead of
        // pushing an empty line before it.
        if (!piece.empty() && Width(font, piece + next) > width) {
            lines->push_back(std::move(piece));
            piece.clear();
        }
        piece += next;
        i += length;
    }
    lines->push_back(std::move(piece));
}

font_height Height(const BFont& font)
{
    BFont large(font);
    large.SetSize(kMeasureSize);
    font_height height;
    large.GetHeight(&height);
    const float scale = font.Size() / kMeasureSize;
    return font_height{height.ascent * scale, height.descent * scale, height.leading * scale};
}

} // namespace

float Width(const BFont& font, const std::string& text)
{
    // Shaping a text is the costly part; units, rates, heads and many amounts repeat.
    thread_local std::unordered_map<std::string, float> known;
    // The size is left out of the key because the kept width is per unit of size; zero bytes keep
    // family, face and text apart.
    const std::string key = std::string(font.Family()) + '\0' + std::to_string(font.Face()) + '\0' + text;
    const auto found = known.find(key);
    if (found != known.end())
        return found->second * font.Size();
    BFont large(font);
    large.SetSize(kMeasureSize);
    const float perUnit = large.StringWidth(text.c_str()) / kMeasureSize;
    if (known.size() >= kKnownTexts)
        known.clear();
    known.emplace(key, perUnit);
    return perUnit * font.Size();
}

float Ascent(const BFont& font) { return Height(font).ascent; }

float Descent(const BFont& font) { return Height(font).descent; }

std::vector<std::string> Lines(const BFont& font, const std::string& text, float width, std::vector<float>* widths)
{
    // Most texts fit as they are: one measure.
    if (text.find_first_of("\t\n\r") == std::string::npos && text.find("  ") == std::string::npos &&
        (text.empty() || (text.front() != ' ' && text.back() != ' '))) {
        const float whole = Width(font, text);
        if (whole <= width) {
            if (widths != nullptr)
                *widths = {whole};
            return {text};
        }
    }
    std::vector<std::string> lines;
    std::string line;
    for (const std::string& word : Words(text)) {
        const std::string joined = line.empty() ? word : line + " " + word;
        if (Width(font, joined) <= width) {
            line = joined;
            continue;
        }
        if (!line.empty())
            lines.push_back(std::move(line));
        line.clear();
        if (Width(font, word) <= width) {
            line = word;
            continue;
        }
        BreakWord(font, word, width, &lines);
        // The last piece stays open so the next word can join it: with characters 10 wide and a
        // width of 25, "abcde" gives the lines "ab" and "cd", and "e" starts the next one.
        line = std::move(lines.back());
        lines.pop_back();
    }
    // The second test covers a text of blanks alone, which still gives one empty line.
    if (!line.empty() || lines.empty())
        lines.push_back(std::move(line));
    if (widths != nullptr) {
        widths->clear();
        for (const std::string& each : lines)
            widths->push_back(Width(font, each));
    }
    return lines;
}

} // namespace TextWrap
