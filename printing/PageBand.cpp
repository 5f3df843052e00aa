/*
 * Holds the look of every text style and the drawing of a band. The Add methods only record texts
 * and rules at offsets from the band's top, turning a right end or a centre into a left one; Draw
 * adds y and replays them, texts first, then rules, then codes. Font is used for measuring and for
 * drawing alike, so what was measured at layout fits when drawn.
 */
#include "printing/PageBand.h"

#include "platform/interface/BView.h"
#include "printing/PrintedInvoice.h"
#include "printing/TextWrap.h"

namespace {

struct StyleLook {
    float size;
    bool bold;
};

StyleLook LookOf(PageStyle style)
{
    switch (style) {
    case PageStyle::kTitle:
        return {18, true};
    case PageStyle::kNumber:
        return {13, true};
    case PageStyle::kSmall:
    case PageStyle::kCell:
        return {9, false};
    case PageStyle::kCellBold:
        return {9, true};
    case PageStyle::kPartyTitle:
        return {11, true};
    case PageStyle::kBold:
        return {10, true};
    case PageStyle::kHead:
        return {8, true};
    case PageStyle::kDue:
        return {12, true};
    case PageStyle::kLabel:
        return {8, false};
    case PageStyle::kBody:
    // These two leave the switch for the regular 10 at the end.
    case PageStyle::kCaption:
        break;
    }
    return {10, false};
}

} // namespace

BFont PageBand::Font(PageStyle style)
{
    const StyleLook look = LookOf(style);
    BFont font(be_plain_font);
    font.SetSize(look.size);
    font.SetFace(look.bold ? B_BOLD_FACE : B_REGULAR_FACE);
    return font;
}

// The font size itself serves as the ascent: a 10-unit line has its baseline at 10 and, with the 3
// added below, is 13 high.
float PageBand::Baseline(PageStyle style) { return LookOf(style).size; }

// Room for the descenders of one line and a little air before the next.
float PageBand::LineHeight(PageStyle style) { return LookOf(style).size + 3; }

void PageBand::Add(float x, float dy, PageStyle style, const std::string& text)
{
    texts.push_back({x, dy, style, text});
}

// A negative width means not measured yet. With right 597 and a width of 40 the text starts at
// 557.
void PageBand::AddRight(float right, float dy, PageStyle style, const std::string& text, float width)
{
    Add(right - (width < 0 ? TextWrap::Width(Font(style), text) : width), dy, style, text);
}

void PageBand::AddCentred(float centre, float dy, PageStyle style, const std::string& text, float width)
{
    Add(centre - (width < 0 ? TextWrap::Width(Font(style), text) : width) / 2, dy, style, text);
}

void PageBand::AddRule(float x1, float dy1, float x2, float dy2) { rules.push_back({x1, dy1, x2, dy2}); }

void PageBand::Draw(BView* view, float y, const std::vector<PrintedCode>& invoiceCodes) const
{
    // Needed because current has to start as some style: without it a first text in kBody would be
    // drawn in whatever font the view had.
    bool haveFont = false;
    PageStyle current = PageStyle::kBody;
    for (const Text& text : texts) {
        // Fonts change only where the style does: a page has thousands of texts.
        if (!haveFont || text.style != current) {
            const BFont font = Font(text.style);
            view->SetFont(&font);
            current = text.style;
            haveFont = true;
        }
        view->DrawString(text.text.c_str(), BPoint(text.x, y + text.dy));
    }
    for (const Rule& rule : rules)
        view->StrokeLine(BPoint(rule.x1, y + rule.dy1), BPoint(rule.x2, y + rule.dy2));
    // Codes are held by index, so invoiceCodes must be the list the band was laid out for, in the
    // same order.
    for (const Code& code : codes)
        invoiceCodes[code.index].symbol.Draw(view, BPoint(code.x, y + code.dy), code.module);
}
