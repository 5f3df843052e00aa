#include "platform/print/PageAreaContext.h"

#include <algorithm>

#include "platform/interface/BBitmap.h"

namespace {

// Half a line width of slack: a line on the area's edge is still drawn.
constexpr float kSlack = 1;

} // namespace

PageAreaContext::PageAreaContext(BDrawContext* inner, BRect area) : fInner(inner), fArea(area) {}

bool PageAreaContext::Reaches(BRect extent) const
{
    return extent.InsetByCopy(-kSlack, -kSlack).Intersects(fArea);
}

void PageAreaContext::SetFont(const BFont& font)
{
    fFont = font;
    fInner->SetFont(font);
}

void PageAreaContext::SetHighColor(rgb_color color) { fInner->SetHighColor(color); }

void PageAreaContext::SetLowColor(rgb_color color) { fInner->SetLowColor(color); }

void PageAreaContext::DrawString(const char* text, BPoint baseline)
{
    if (text == nullptr)
        return;
    // The start of the baseline lies in the text's extent: inside the area, the text
    // is kept without measuring it.
    if (fArea.Contains(baseline)) {
        fInner->DrawString(text, baseline);
        return;
    }
    // Text runs right from its start, never further than two sizes above or one below
    // its baseline.
    const float size = fFont.Size();
    if (baseline.x > fArea.right + kSlack || baseline.y - 2 * size > fArea.bottom + kSlack ||
        baseline.y + size < fArea.top - kSlack)
        return;
    font_height height;
    fFont.GetHeight(&height);
    // Without metrics (no GUI) the text is kept: better drawn than lost.
    const float ascent = height.ascent > 0 ? height.ascent : 2 * size;
    const float descent = height.descent > 0 ? height.descent : size;
    const float width = std::max(fInner->StringWidth(text, fFont), size);
    const BRect extent(baseline.x, baseline.y - ascent, baseline.x + width, baseline.y + descent);
    if (Reaches(extent))
        fInner->DrawString(text, baseline);
}

void PageAreaContext::StrokeLine(BPoint a, BPoint b)
{
    const BRect extent(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x),
                       std::max(a.y, b.y));
    if (Reaches(extent))
        fInner->StrokeLine(a, b);
}

void PageAreaContext::StrokeRect(BRect rect)
{
    if (Reaches(rect))
        fInner->StrokeRect(rect);
}

void PageAreaContext::FillRect(BRect rect, bool fillWithLow)
{
    if (Reaches(rect))
        fInner->FillRect(rect, fillWithLow);
}

void PageAreaContext::DrawBitmap(const BBitmap* bitmap, BPoint leftTop)
{
    if (bitmap == nullptr)
        return;
    const BRect bounds = bitmap->Bounds();
    if (Reaches(bounds.OffsetToCopy(leftTop.x, leftTop.y)))
        fInner->DrawBitmap(bitmap, leftTop);
}

float PageAreaContext::StringWidth(const char* text, const BFont& font) const
{
    return fInner->StringWidth(text, font);
}
