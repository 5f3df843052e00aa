/*
 * Checks the word boxes of a page for layout faults and looks up texts by their opening word. The
 * page-wide checks come first, then those for the words between the table's heads and the payment
 * line. Failures are not fatal, so one run reports each misplaced word.
 */
#include "PageChecks.h"

#include <gtest/gtest.h>

const double kEdges[10] = {20, 50, 218, 264, 294, 358, 426, 468, 530, 600};

namespace {

const double kPageWidth = 616;

// Half a point of slack at both ends; a word that sticks out further is not counted as inside.
bool Between(const PdfWord& word, double top, double bottom) { return word.yMin >= top - 0.5 && word.yMax <= bottom + 0.5; }

} // namespace

void ExpectWellPlaced(const PdfPage& page)
{
    for (size_t i = 0; i < page.words.size(); i++) {
        const PdfWord& w = page.words[i];
        EXPECT_TRUE(w.xMin >= 0 && w.xMax <= kPageWidth && w.yMin >= 0 && w.yMax <= page.height)
            << "\"" << w.text << "\" off the page at " << w.xMin << "," << w.yMin;
        for (size_t j = i + 1; j < page.words.size(); j++)
            EXPECT_FALSE(Overlap(w, page.words[j])) << "\"" << w.text << "\" over \"" << page.words[j].text << "\"";
    }
    // A page without "Lp" has no table to check.
    const PdfWord* heads = FindWord(page, "Lp");
    if (heads == nullptr)
        return;
    const PdfWord* payment = FindWord(page, "Forma");
    const double bottom = payment != nullptr ? payment->yMin : page.height;
    for (const PdfWord& w : page.words) {
        if (!Between(w, heads->yMin, bottom))
            continue;
        EXPECT_TRUE(w.xMin >= kEdges[0] && w.xMax <= kEdges[9]) << "\"" << w.text << "\" outside the table";
        // A word from 215 to 221 crosses the edge at 218 and fails; one that ends at 218 passes.
        for (double edge : kEdges)
            EXPECT_FALSE(w.xMin < edge - 0.01 && w.xMax > edge + 0.01)
                << "\"" << w.text << "\" across the rule at " << edge << " (" << w.xMin << "-" << w.xMax << ")";
    }
}

const PdfWord* FindText(const PdfPage& page, const std::string& text)
{
    // Without a blank find gives npos, and substr then takes the whole text.
    const std::string first = text.substr(0, text.find(' '));
    for (const PdfWord& word : page.words)
        if (word.text == first && LineFrom(page, word).rfind(text, 0) == 0)
            return &word;
    return nullptr;
}
