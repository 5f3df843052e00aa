#pragma once
// What the invoice page must show, written as tables of texts and lines.
#include <string>
#include <vector>

#include "platform/interface/DrawRecorder.h"

// The three fonts of the page: copies of the system plain, bold and fixed fonts.
enum class PageFont { P, S, F };

struct PageText {
    std::string text;
    float x, y;
    PageFont font;
    float size;
    bool bold;
};

struct PageLine {
    float x1, y1, x2, y2;
};

// A text that must be drawn at a baseline position (in any font, anywhere in the order).
struct PlacedText {
    std::string text;
    float x, y;
};

// Texts in drawing order; lines in any order. Failures name the first difference.
void ExpectTexts(const DrawRecorder& recorder, const std::vector<PageText>& expected);
void ExpectLines(const DrawRecorder& recorder, std::vector<PageLine> expected);
void ExpectPlaced(const DrawRecorder& recorder, const std::vector<PlacedText>& expected);

// The texts every page starts with (title, number, seller, place and dates, buyer)
// for the default fixture rows, marked `mark`.
std::vector<PageText> HeaderTexts(const std::string& mark);
// Headings of the line table with top T.
std::vector<PageText> HeadingTexts(float top);
// The rules of the line table with top T whose last row ends at B: the two heading rules,
// the column rules from T + 2 down to B (VAT and gross down to the totals row at B + 20)
// and the double rule under the rows at B + 3 and B + 5.
std::vector<PageLine> TableLines(float top, float bottom);
// The captions of the two signatures, the first line of each at baseline y.
std::vector<PageText> SignatureTexts(float y);
// The two signature rules at y.
std::vector<PageLine> SignatureLines(float y);

// a + b
std::vector<PageText> operator+(std::vector<PageText> a, const std::vector<PageText>& b);
std::vector<PageLine> operator+(std::vector<PageLine> a, const std::vector<PageLine>& b);
