/*
 * Stands in as a drawing context and notes each call in fCalls instead of painting, so that the
 * output of a view's Draw can be examined. Record sends the view through DrawInto, whose font and
 * colour setup is therefore noted before the view's own calls. Add stamps the current font and
 * colours on each entry, so it can be read without replaying earlier ones. Successive recordings
 * add to the same list.
 */
#include "platform/interface/DrawRecorder.h"

#include "platform/interface/BBitmap.h"
#include "platform/interface/BView.h"

static_assert(B_BOLD_FACE == 0x0020, "DrawCall::IsBold tests the bold face bit");

void DrawRecorder::Record(BView* view, BRect update)
{
    if (view != nullptr)
        view->DrawInto(this, update);
}

void DrawRecorder::Record(BView* view)
{
    if (view != nullptr)
        Record(view, view->Bounds());
}

std::vector<DrawCall> DrawRecorder::CallsOf(DrawCall::Kind kind) const
{
    std::vector<DrawCall> result;
    for (const DrawCall& call : fCalls) {
        if (call.kind == kind)
            result.push_back(call);
    }
    return result;
}

std::vector<std::string> DrawRecorder::Texts() const
{
    std::vector<std::string> texts;
    for (const DrawCall& call : fCalls) {
        if (call.kind == DrawCall::kDrawString)
            texts.push_back(call.text);
    }
    return texts;
}

// The pointer leads into fCalls and holds only until something more is recorded. A start index
// past the end gives null.
const DrawCall* DrawRecorder::FindString(const std::string& text, size_t from) const
{
    for (size_t i = from; i < fCalls.size(); i++) {
        if (fCalls[i].kind == DrawCall::kDrawString && fCalls[i].text == text)
            return &fCalls[i];
    }
    return nullptr;
}

// The returned reference is for filling in the details at once; the next Add may move the vector's
// storage.
DrawCall& DrawRecorder::Add(DrawCall::Kind kind)
{
    DrawCall call;
    call.kind = kind;
    call.family = fFont.Family();
    call.face = fFont.Face();
    call.size = fFont.Size();
    call.high = fHigh;
    call.low = fLow;
    fCalls.push_back(call);
    return fCalls.back();
}

void DrawRecorder::SetFont(const BFont& font)
{
    // Stored before Add, so the entry for the change already carries the new font; the colour
    // setters keep the same order.
    fFont = font;
    Add(DrawCall::kSetFont);
}

void DrawRecorder::SetHighColor(rgb_color color)
{
    fHigh = color;
    Add(DrawCall::kSetHighColor);
}

void DrawRecorder::SetLowColor(rgb_color color)
{
    fLow = color;
    Add(DrawCall::kSetLowColor);
}

void DrawRecorder::DrawString(const char* text, BPoint baseline)
{
    DrawCall& call = Add(DrawCall::kDrawString);
    call.text = text != nullptr ? text : "";
    call.a = baseline;
}

void DrawRecorder::StrokeLine(BPoint a, BPoint b)
{
    DrawCall& call = Add(DrawCall::kStrokeLine);
    call.a = a;
    call.b = b;
}

void DrawRecorder::StrokeRect(BRect rect) { Add(DrawCall::kStrokeRect).rect = rect; }

void DrawRecorder::FillRect(BRect rect, bool fillWithLow)
{
    DrawCall& call = Add(DrawCall::kFillRect);
    call.rect = rect;
    call.fillWithLow = fillWithLow;
}

void DrawRecorder::DrawBitmap(const BBitmap* bitmap, BPoint leftTop)
{
    DrawCall& call = Add(DrawCall::kDrawBitmap);
    call.a = leftTop;
    // Only the place and the bounds are kept, not the pixels.
    if (bitmap != nullptr)
        call.rect = bitmap->Bounds();
}
