#pragma once
// The words of a PDF with their boxes, as pdftotext -bbox reads them back.
#include <string>
#include <vector>

struct PdfWord {
    std::string text;
    double xMin, yMin, xMax, yMax; // points, from the page's top-left corner
};

struct PdfPage {
    double width = 0, height = 0;
    std::vector<PdfWord> words; // in reading order
};

// Every page of the file; empty when it cannot be read.
std::vector<PdfPage> PdfWords(const std::string& pdf);

// The words of a page from the first word equal to `first`, joined by blanks while they
// stand on its line: the text drawn there ("Do zapłaty: 1 845,00 zł"). Empty when absent.
std::string LineFrom(const PdfPage& page, const std::string& first);
// The same from a word of the page.
std::string LineFrom(const PdfPage& page, const PdfWord& first);

// The right end of that text.
double LineEnd(const PdfPage& page, const PdfWord& first);

// The first word equal to text, or null.
const PdfWord* FindWord(const PdfPage& page, const std::string& text);

// a and b share some area (touching edges do not count).
bool Overlap(const PdfWord& a, const PdfWord& b);

// The words that stand on one line of a page, left to right.
struct PdfRow {
    double yMax = 0;
    std::vector<const PdfWord*> words;
};
// The lines of a page, top to bottom.
std::vector<PdfRow> RowsOf(const PdfPage& page);
// The words of a row that start between left and right, joined by blanks ("1 234,56").
std::string TextIn(const PdfRow& row, double left, double right);
