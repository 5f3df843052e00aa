#pragma once
#include <string>
#include <vector>

class BFont;

// Measuring and breaking texts for the printed page, which lays out once for screen and
// paper alike.
namespace TextWrap {

// The width of text in font as paper sets it: the design widths (screen hinting left
// out), in the font's units.
float Width(const BFont& font, const std::string& text);

// The font's ascent and descent as paper sets them.
float Ascent(const BFont& font);
float Descent(const BFont& font);

// text in lines no wider than width: broken at blanks, and inside a word only where the
// word alone is wider (between characters, never inside one). Runs of blanks count as
// one; an empty text is one empty line. widths (may be null) gets each line's width.
std::vector<std::string> Lines(const BFont& font, const std::string& text, float width,
                               std::vector<float>* widths = nullptr);

} // namespace TextWrap
