// The full layout as it prints: the PDF read back through pdftotext -bbox. Every text
// inside the page and inside its cell, none over another, every line once, the pages
// numbered, the sums and signatures after the last line; the fixed texts where the layout
// puts them; what a foreign, consumer or exempt sale and each note print.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "FullPagePrinter.h"
#include "InvoiceFixture.h"
#include "PdfWords.h"
#include "printing/PrintReviewView.h"
#include "store/KsefRegister.h"

namespace {

// The line table's column edges, left to right.
const double kEdges[] = {20, 50, 224, 270, 300, 364, 432, 468, 530, 600};
const double kPageWidth = 616, kPageHeight = 780;

std::string Grosze(int64_t grosze)
{
    return std::to_string(grosze / 100) + "." + std::to_string(grosze % 100 / 10) + std::to_string(grosze % 10);
}

// count lines of every kind: short and long names (some far wider than their cell),
// Polish letters, every stored rate, whole and half quantities, a price in the millions.
std::vector<LineRow> Lines(int count)
{
    const char* const names[] = {
        "Śruba M6 ocynkowana", "Przewód YDY 3×2,5 mm² żółto-zielony",
        "Montaż instalacji elektrycznej w budynku jednorodzinnym wraz z pomiarami i protokołem odbioru",
        "Szkolenie BHP", "Łącznik", "Zażółć gęślą jaźń: Kabelkowy_przedłużacz_bębnowy_pięćdziesięciometrowy",
    };
    const char* const units[] = {"szt.", "m", "godz.", "usł.", "kpl."};
    const char* const rates[] = {"23", "8", "5", "0", "zw"};
    std::mt19937 random(20270102);
    std::vector<LineRow> lines;
    for (int i = 0; i < count; i++) {
        const bool half = random() % 4 == 0;
        const int64_t whole = int64_t(random() % 40) + 1;
        const int64_t price = i % 17 == 2 ? 9876543210 : int64_t(random() % 200000) + 1;
        // Half quantities round the net half up to the grosz, as the editor does.
        const int64_t net = half ? (price * (2 * whole + 1) + 1) / 2 : price * whole;
        lines.push_back({names[i % 6], std::to_string(whole) + (half ? ".5" : ""), units[i % 5], Grosze(net),
                         rates[i % 5], Grosze(price)});
    }
    return lines;
}

class FullPageTest : public InvoiceFixture {
protected:
    void SetUp() override
    {
        InvoiceFixture::SetUp();
        fPrinter = std::make_unique<FullPagePrinter>(fFolder);
    }
    std::vector<PdfPage> Print(int64 id) { return fPrinter->PrintStored(id); }

    std::unique_ptr<FullPagePrinter> fPrinter;
};

// The first word on the line of `beside` that starts between left and right.
const PdfWord* WordIn(const PdfPage& page, const PdfWord& beside, double left, double right)
{
    for (const PdfWord& w : page.words)
        if (std::fabs(w.yMax - beside.yMax) < 0.5 && w.xMin >= left && w.xMin < right)
            return &w;
    return nullptr;
}

bool Between(const PdfWord& word, double top, double bottom) { return word.yMin >= top - 0.5 && word.yMax <= bottom + 0.5; }

// Every word on its page, none over another; inside the table every word in one column.
void ExpectWellPlaced(const PdfPage& page)
{
    for (size_t i = 0; i < page.words.size(); i++) {
        const PdfWord& w = page.words[i];
        EXPECT_TRUE(w.xMin >= 0 && w.xMax <= kPageWidth && w.yMin >= 0 && w.yMax <= kPageHeight)
            << "\"" << w.text << "\" off the page at " << w.xMin << "," << w.yMin;
        for (size_t j = i + 1; j < page.words.size(); j++)
            EXPECT_FALSE(Overlap(w, page.words[j])) << "\"" << w.text << "\" over \"" << page.words[j].text << "\"";
    }
    const PdfWord* heads = FindWord(page, "Lp");
    if (heads == nullptr)
        return;
    const PdfWord* payment = FindWord(page, "Forma");
    const double bottom = payment != nullptr ? payment->yMin : kPageHeight;
    for (const PdfWord& w : page.words) {
        if (!Between(w, heads->yMin, bottom))
            continue;
        EXPECT_TRUE(w.xMin >= kEdges[0] && w.xMax <= kEdges[9]) << "\"" << w.text << "\" outside the table";
        for (double edge : kEdges)
            EXPECT_FALSE(w.xMin < edge - 0.01 && w.xMax > edge + 0.01)
                << "\"" << w.text << "\" across the rule at " << edge << " (" << w.xMin << "-" << w.xMax << ")";
    }
}

class FullPages : public FullPageTest, public ::testing::WithParamInterface<int> {};

TEST_P(FullPages, EveryLineOnceInItsCellsThePagesNumberedAndTheEndAfterTheLast)
{
    const std::vector<LineRow> lines = Lines(GetParam());
    const std::vector<PdfPage> pages = Print(AddInvoice(InvoiceRow(), lines));
    ASSERT_FALSE(pages.empty());
    const std::string count = std::to_string(pages.size());
    size_t next = 1;
    size_t lastRowPage = 0;
    double lastRow = 0;
    for (size_t p = 0; p < pages.size(); p++) {
        SCOPED_TRACE("page " + std::to_string(p + 1));
        const PdfPage& page = pages[p];
        ExpectWellPlaced(page);
        EXPECT_EQ(LineFrom(page, "strona"), "strona " + std::to_string(p + 1) + " z " + count);
        EXPECT_NEAR(FindWord(page, count) != nullptr ? page.words[3].xMax : 0, 600, 0.6) << "the page number at the right";
        EXPECT_EQ(LineFrom(page, "Faktura"), "Faktura VAT (ORYGINAŁ)");
        EXPECT_EQ(LineFrom(page, "Nr"), "Nr 0007/2024");
        const PdfWord* heads = FindWord(page, "Lp");
        if (heads == nullptr)
            continue;
        // The heads over their columns; the lines in order, each name by its number.
        for (const char* head : {"Nazwa", "Ilość", "J.m.", "Stawka"})
            EXPECT_NE(FindWord(page, head), nullptr) << head;
        std::vector<const PdfWord*> numbers;
        for (const PdfWord& w : page.words)
            if (w.xMax <= kEdges[1] && w.yMin > heads->yMax && w.text.find_first_not_of("0123456789") == std::string::npos)
                numbers.push_back(&w);
        std::sort(numbers.begin(), numbers.end(), [](const PdfWord* a, const PdfWord* b) { return a->yMin < b->yMin; });
        for (const PdfWord* number : numbers) {
            ASSERT_LE(next, lines.size());
            EXPECT_EQ(number->text, std::to_string(next));
            const std::string& name = lines[next - 1].nazwa;
            const PdfWord* first = WordIn(page, *number, kEdges[1], kEdges[2]);
            ASSERT_NE(first, nullptr) << "line " << next;
            EXPECT_EQ(first->text, name.substr(0, name.find(' '))) << "line " << next;
            next++;
            lastRowPage = p;
            lastRow = number->yMax;
        }
    }
    EXPECT_EQ(next - 1, lines.size());
    // The sums, the amount due, the words and the signatures: once each, in this order,
    // after the last line.
    std::pair<size_t, double> previous{lastRowPage, lastRow};
    for (const char* end : {"Razem", "zapłaty:", "Słownie:", "Imię,"}) {
        std::vector<std::pair<size_t, double>> seen;
        for (size_t p = 0; p < pages.size(); p++)
            if (const PdfWord* word = FindWord(pages[p], end))
                seen.push_back({p, word->yMin});
        ASSERT_EQ(seen.size(), 1u) << end;
        EXPECT_GT(seen[0], previous) << end;
        previous = seen[0];
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, FullPages, ::testing::Values(0, 1, 20, 40, 200, 1000),
                         [](const ::testing::TestParamInfo<int>& p) { return std::to_string(p.param); });

// The fixed texts of a one-line invoice where the layout puts them: by their left end,
// centre or right end, and their baseline.
TEST_F(FullPageTest, TheFixedTextsStandInTheirBoxes)
{
    const std::vector<PdfPage> pages = Print(AddInvoice(InvoiceRow(), {{"Usługa programistyczna", "10", "godz.", "1500.00", "23", "150.00"}}));
    ASSERT_EQ(pages.size(), 1u);
    enum Anchor { kLeft, kCentre, kRight };
    struct Box {
        const char* text;
        Anchor anchor;
        double x, baseline, size;
    };
    // The header to its rule at 64; the parties from 76, seven lines on the left; the
    // table from 180: heads of two lines, the line, the sums; then each section 12 apart.
    const Box boxes[] = {
        {"Faktura", kLeft, 20, 30, 18},       {"Nr", kLeft, 20, 48, 13},
        {"Miejsce", kLeft, 360, 30, 10},      {"Data", kLeft, 360, 43, 10},
        {"Sprzedawca:", kLeft, 20, 87, 11},   {"Nabywca:", kLeft, 320, 87, 11},
        {"Lp", kCentre, 35, 191, 8},          {"Nazwa", kCentre, 137, 191, 8},
        {"Stawka", kCentre, 450, 191, 8},     {"Usługa", kLeft, 53, 217, 9},
        {"godz.", kLeft, 273, 217, 9},        {"23%", kCentre, 450, 217, 9},
        {"Razem", kRight, 361, 232, 9},       {"tym", kRight, 361, 247, 9},
        {"Forma", kLeft, 20, 273, 10},        {"Do", kLeft, 20, 339, 12},
        {"Słownie:", kLeft, 20, 352, 10},     {"Imię,", kLeft, 50, 412, 10},
        {"Podpis", kLeft, 400, 412, 10},      {"do", kLeft, 90, 427, 10},
    };

    for (const Box& box : boxes) {
        const PdfWord* word = FindWord(pages[0], box.text);
        ASSERT_NE(word, nullptr) << box.text;
        const double x = box.anchor == kLeft ? word->xMin : box.anchor == kRight ? word->xMax : (word->xMin + word->xMax) / 2;
        EXPECT_NEAR(x, box.x, 0.6) << box.text;
        // Liberation Sans: 0.905 of the size above the baseline, 0.212 below.
        EXPECT_NEAR(word->yMax - 0.212 * box.size, box.baseline, 0.6) << box.text;
        EXPECT_NEAR(word->yMax - word->yMin, 1.117 * box.size, 0.3) << box.text;
    }
}

} // namespace
