/*
 * Turns the markup that pdftotext -bbox prints into pages of word boxes, and joins those words
 * into drawn texts or rows. PdfWords does the parsing and the other functions work on its result.
 * The word pointers they return, also those in a PdfRow, point into the page's own vector, so the
 * page must outlive them and its words must stay unchanged.
 */
#include "PdfWords.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "InvoiceFixture.h"

namespace {

// The value of attribute name="..." in the tag text.
double Attribute(const std::string& tag, const char* name)
{
    // A missing attribute reads as 0.
    const std::string key = std::string(name) + "=\"";
    const size_t at = tag.find(key);
    return at == std::string::npos ? 0 : std::atof(tag.c_str() + at + key.size());
}

std::string Unescape(std::string text)
{
    // "&amp;" comes last so that "&amp;lt;" ends as "&lt;" and is not decoded a second time to
    // "<".
    const std::pair<const char*, const char*> entities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&#39;", "'"}, {"&amp;", "&"}};
    // The search goes on behind the character just put in, so "&amp;amp;" becomes "&amp;" and no
    // more.
    for (const auto& [entity, plain] : entities)
        for (size_t at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1))
            text.replace(at, std::string(entity).size(), plain);
    return text;
}

} // namespace

std::vector<PdfPage> PdfWords(const std::string& pdf)
{
    const std::string html = RunCommand("pdftotext -bbox '" + pdf + "' - 2>/dev/null");
    std::vector<PdfPage> pages;
    size_t at = 0;
    while ((at = html.find('<', at)) != std::string::npos) {
        const size_t close = html.find('>', at);
        if (close == std::string::npos)
            break;
        const std::string tag = html.substr(at, close - at + 1);
        if (tag.rfind("<page ", 0) == 0) {
            pages.push_back({Attribute(tag, "width"), Attribute(tag, "height"), {}});
        } else if (tag.rfind("<word ", 0) == 0 && !pages.empty()) {
            const size_t end = html.find("</word>", close);
            pages.back().words.push_back({Unescape(html.substr(close + 1, end - close - 1)), Attribute(tag, "xMin"),
                                          Attribute(tag, "yMin"), Attribute(tag, "xMax"), Attribute(tag, "yMax")});
        }
        // Moves past this tag only; the word's text and its closing tag are skipped by the next
        // search for '<'.
        at = close + 1;
    }
    return pages;
}

std::string LineFrom(const PdfPage& page, const std::string& first)
{
    const PdfWord* start = FindWord(page, first);
    return start == nullptr ? "" : LineFrom(page, *start);
}

namespace {

// The words of the text that starts at first, left to right.
std::vector<const PdfWord*> TextFrom(const PdfPage& page, const PdfWord& first)
{
    std::vector<const PdfWord*> along;
    // The word first meets both conditions itself, so the list is not empty as long as first
    // belongs to page.
    for (const PdfWord& word : page.words)
        if (std::fabs(word.yMax - first.yMax) < 1 && word.xMin >= first.xMin)
            along.push_back(&word);
    std::sort(along.begin(), along.end(), [](const PdfWord* a, const PdfWord* b) { return a->xMin < b->xMin; });
    // A blank is narrower than a third of the words' height; a wider gap ends the text.
    size_t end = 1;
    // Words 12 points high allow gaps below 4 points.
    while (end < along.size() && along[end]->xMin - along[end - 1]->xMax < (first.yMax - first.yMin) / 3)
        end++;
    // end starts at 1, so the minimum keeps an empty list from growing by a null pointer.
    along.resize(std::min(end, along.size()));
    return along;
}

} // namespace

std::string LineFrom(const PdfPage& page, const PdfWord& first)
{
    std::string line;
    for (const PdfWord* word : TextFrom(page, first))
        line += (line.empty() ? "" : " ") + word->text;
    return line;
}

double LineEnd(const PdfPage& page, const PdfWord& first) { return TextFrom(page, first).back()->xMax; }

const PdfWord* FindWord(const PdfPage& page, const std::string& text)
{
    for (const PdfWord& word : page.words)
        if (word.text == text)
            return &word;
    return nullptr;
}

bool Overlap(const PdfWord& a, const PdfWord& b)
{
    // Boxes must share more than 0.05 in both directions: 0-10 and 9.97-20 do not overlap.
    const double kEdge = 0.05;
    return a.xMin + kEdge < b.xMax && b.xMin + kEdge < a.xMax && a.yMin + kEdge < b.yMax && b.yMin + kEdge < a.yMax;
}

std::vector<PdfRow> RowsOf(const PdfPage& page)
{
    std::vector<const PdfWord*> words;
    for (const PdfWord& word : page.words)
        words.push_back(&word);
    std::sort(words.begin(), words.end(), [](const PdfWord* a, const PdfWord* b) {
        // Compares exactly, since a tolerance here would not give std::sort a consistent order.
        return a->yMax < b->yMax || (a->yMax == b->yMax && a->xMin < b->xMin);
    });
    std::vector<PdfRow> rows;
    for (const PdfWord* word : words) {
        // A row keeps the yMax of its first word, so it cannot drift: of 100.0, 100.4 and 100.8
        // the last opens a new row.
        if (rows.empty() || word->yMax - rows.back().yMax > 0.5)
            rows.push_back({word->yMax, {}});
        rows.back().words.push_back(word);
    }
    // Words whose yMax differs slightly were collected in that order, not from left to right.
    for (PdfRow& row : rows)
        std::sort(row.words.begin(), row.words.end(), [](const PdfWord* a, const PdfWord* b) { return a->xMin < b->xMin; });
    return rows;
}

std::string TextIn(const PdfRow& row, double left, double right)
{
    std::string text;
    // Both bounds shift by the same half point, so neighbouring ranges share no word: with an edge
    // at 426 a word starting at 425.6 belongs to the right-hand range.
    for (const PdfWord* word : row.words)
        if (word->xMin >= left - 0.5 && word->xMin < right - 0.5)
            text += (text.empty() ? "" : " ") + word->text;
    return text;
}
