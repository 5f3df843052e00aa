/*
 * Compares what a DrawRecorder collected with tables of expected texts and lines, and builds the
 * tables for the parts that several invoice pages share. A test joins the shared parts with its
 * own rows by operator+ and passes the result to one of the Expect functions. Texts are compared
 * in drawing order, so the parts must be joined in the order the page draws them; lines are sorted
 * first and may come in any order. Failures are recorded without ending the test.
 */
#include "PageExpectations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <tuple>

#include "platform/interface/BFont.h"

namespace {

// Callers use only the family of the result; size and weight are compared from the fields of
// PageText. F leaves the switch for the last return, so every path returns a font.
const BFont& SystemFont(PageFont font)
{
    switch (font) {
    case PageFont::P:
        return *be_plain_font;
    case PageFont::S:
        return *be_bold_font;
    case PageFont::F:
        break;
    }
    return *be_fixed_font;
}

std::string Describe(const PageText& t)
{
    std::ostringstream out;
    out << '"' << t.text << "\" at (" << t.x << ", " << t.y << ") size " << t.size
        << (t.bold ? " bold " : " regular ") << SystemFont(t.font).Family();
    return out.str();
}

// Same layout as the PageText form above, so the expected and the drawn text can be compared by
// eye in a failure message.
std::string Describe(const DrawCall& c)
{
    std::ostringstream out;
    out << '"' << c.text << "\" at (" << c.a.x << ", " << c.a.y << ") size " << c.size
        << (c.IsBold() ? " bold " : " regular ") << c.family;
    return out.str();
}

// The end points keep their direction: a line drawn from right to left does not equal the same
// line drawn from left to right.
auto Key(const PageLine& l) { return std::make_tuple(l.x1, l.y1, l.x2, l.y2); }

} // namespace

void ExpectTexts(const DrawRecorder& recorder, const std::vector<PageText>& expected)
{
    const std::vector<DrawCall> drawn = recorder.CallsOf(DrawCall::kDrawString);
    // Only the part both lists have is compared pair by pair; the length is judged after the loop.
    const size_t common = std::min(drawn.size(), expected.size());
    for (size_t i = 0; i < common; i++) {
        const PageText& e = expected[i];
        const DrawCall& d = drawn[i];
        // Coordinates and sizes are compared exactly, without a tolerance.
        const bool same = d.text == e.text && d.a.x == e.x && d.a.y == e.y &&
                          d.size == e.size && d.IsBold() == e.bold &&
                          d.family == SystemFont(e.font).Family();
        if (!same) {
            ADD_FAILURE() << "text " << i << ": expected " << Describe(e) << "\n   drawn "
                          << Describe(d);
            // One text too many or too few shifts all that follow, so only the first mismatch is
            // reported.
            return;
        }
    }
    // The common length is the smaller of the two, so at most one of these two checks can fail.
    // With 17 texts expected and 18 drawn, drawn[17] is named.
    if (drawn.size() > common)
        ADD_FAILURE() << "more texts than expected, first " << Describe(drawn[common]);
    if (expected.size() > common)
        ADD_FAILURE() << "texts missing, first " << Describe(expected[common]);
}

// The expected lines are taken by value because they are sorted here.
void ExpectLines(const DrawRecorder& recorder, std::vector<PageLine> expected)
{
    std::vector<PageLine> drawn;
    for (const DrawCall& c : recorder.CallsOf(DrawCall::kStrokeLine))
        drawn.push_back(PageLine{c.a.x, c.a.y, c.b.x, c.b.y});
    // Both sorts and both set_difference calls must use this same order, or the differences would
    // be meaningless.
    const auto less = [](const PageLine& a, const PageLine& b) { return Key(a) < Key(b); };
    std::sort(drawn.begin(), drawn.end(), less);
    std::sort(expected.begin(), expected.end(), less);
    std::ostringstream missing, extra;
    std::vector<PageLine> onlyExpected, onlyDrawn;
    // Repeated lines are counted: one drawn twice but expected once is left over in onlyDrawn.
    std::set_difference(expected.begin(), expected.end(), drawn.begin(), drawn.end(),
                        std::back_inserter(onlyExpected), less);
    std::set_difference(drawn.begin(), drawn.end(), expected.begin(), expected.end(),
                        std::back_inserter(onlyDrawn), less);
    for (const PageLine& l : onlyExpected)
        missing << " (" << l.x1 << "," << l.y1 << ")-(" << l.x2 << "," << l.y2 << ")";
    for (const PageLine& l : onlyDrawn)
        extra << " (" << l.x1 << "," << l.y1 << ")-(" << l.x2 << "," << l.y2 << ")";
    EXPECT_TRUE(onlyExpected.empty() && onlyDrawn.empty())
        << "lines missing:" << missing.str() << "\nlines not expected:" << extra.str();
}

// Looks for each text on its own, so other texts on the page, the order and the font do not
// matter. The position must match exactly.
void ExpectPlaced(const DrawRecorder& recorder, const std::vector<PlacedText>& expected)
{
    const std::vector<DrawCall> drawn = recorder.CallsOf(DrawCall::kDrawString);
    for (const PlacedText& e : expected) {
        const bool found = std::any_of(drawn.begin(), drawn.end(), [&e](const DrawCall& call) {
            return call.text == e.text && call.a == BPoint(e.x, e.y);
        });
        EXPECT_TRUE(found) << '"' << e.text << "\" not drawn at (" << e.x << ", " << e.y << ")";
    }
}

std::vector<PageText> HeaderTexts(const std::string& mark)
{
    using F = PageFont;
    // These repeat the defaults of SellerRow and InvoiceRow and have to change with them. Each
    // entry is one draw call: the seller's NIP label and number are two, the buyer's are one. The
    // mark brings its own leading blank.
    return {
        {"FAKTURA VAT", 30, 28, F::P, 18, true},
        {mark, 160, 27, F::P, 18, true},
        {"NR. ", 30, 42, F::P, 13, true},
        {"0007/2024", 55, 42, F::P, 13, true},
        {"Sprzedawca:", 20, 70, F::S, 11, true},
        {"Kolvex Sp. z o.o.", 30, 85, F::S, 11, true},
        {"ul. Długa 5", 30, 100, F::S, 11, false},
        {"00-950 Warszawa", 30, 115, F::S, 11, false},
        {"NIP:", 30, 130, F::S, 11, false},
        {"525-000-00-00", 60, 130, F::S, 11, false},
        {"Kraków, 2024-01-25", 450, 25, F::S, 11, false},
        {"Data sprzedaży: 2024-01-24", 450, 40, F::S, 11, false},
        {"Nabywca:", 310, 70, F::P, 11, true},
        {"Żółta Łódź S.A.", 320, 85, F::P, 11, true},
        {"ul. Śliska 3", 320, 100, F::P, 11, false},
        {"30-001 Kraków", 320, 115, F::P, 11, false},
        {"NIP: 676-000-00-00", 320, 130, F::P, 11, false},
    };
}

std::vector<PageText> HeadingTexts(float t)
{
    using F = PageFont;
    return {
        {"Lp", 25, t + 15, F::P, 11, false},          {"Nazwa", 100, t + 15, F::P, 11, false},
        {"Ilość", 330, t + 15, F::P, 11, false},      {"Jm.", 360, t + 15, F::P, 11, false},
        {"Cena netto", 395, t + 15, F::P, 11, false}, {"VAT", 462, t + 15, F::P, 11, false},
        {"St.VAT", 492, t + 15, F::P, 11, false},     {"Cena brutto", 540, t + 15, F::P, 11, false},
    };
}

std::vector<PageLine> TableLines(float t, float b)
{
    // With t = 175 and b = 230 the heading rules are at 175 and 195, the columns start at 177 and
    // end at 230 or 250, and the double rule is at 233 and 235. For n rows the callers pass b = t
    // + 25 + 15n, so two rows give 230.
    return {
        {20, t, 600, t},           {20, t + 20, 600, t + 20},
        {45, t + 2, 45, b},        {325, t + 2, 325, b},         {355, t + 2, 355, b},
        {385, t + 2, 385, b},      {488, t + 2, 488, b},
        {460, t + 2, 460, b + 20}, {535, t + 2, 535, b + 20},
        {300, b + 3, 600, b + 3},  {300, b + 5, 600, b + 5},
    };
}

// The baseline lies 15 below the matching rule: callers that pass 435 to SignatureLines pass 450
// here.
std::vector<PageText> SignatureTexts(float y)
{
    using F = PageFont;
    return {
        {"Imię, nazwisko i podpis osoby upoważnionej", 50, y, F::P, 10, false},
        {"do odebrania dokumentu", 90, y + 15, F::P, 10, false},
        {"Podpis i pieczęć wystawcy faktury", 400, y, F::P, 10, false},
    };
}

std::vector<PageLine> SignatureLines(float y)
{
    return {{30, y, 280, y}, {340, y, 590, y}};
}

// The first operand is a copy that is extended and returned, so a chain of + leaves its named
// operands unchanged. A bare braced list cannot be an operand, which is why callers spell out the
// vector type.
std::vector<PageText> operator+(std::vector<PageText> a, const std::vector<PageText>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<PageLine> operator+(std::vector<PageLine> a, const std::vector<PageLine>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
