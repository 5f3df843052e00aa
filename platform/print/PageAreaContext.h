#pragma once
// Kit internal: passes on only the drawing that reaches a page's area.
#include "platform/interface/BDrawContext.h"

// A printed page shows only the area it was given; a clip hides the rest but a PDF
// would still carry it as invisible text (found by search, copy and text tools).
// This context drops every call whose extent lies wholly outside the area and hands
// the others, unchanged, to the inner context, whose clip cuts what straddles the edge.
class PageAreaContext : public BDrawContext {
public:
    // inner stays the caller's.
    PageAreaContext(BDrawContext* inner, BRect area);

    void SetFont(const BFont& font) override;
    void SetHighColor(rgb_color color) override;
    void SetLowColor(rgb_color color) override;
    void DrawString(const char* text, BPoint baseline) override;
    void StrokeLine(BPoint a, BPoint b) override;
    void StrokeRect(BRect rect) override;
    void FillRect(BRect rect, bool fillWithLow) override;
    void DrawBitmap(const BBitmap* bitmap, BPoint leftTop) override;
    float StringWidth(const char* text, const BFont& font) const override;

private:
    bool Reaches(BRect extent) const;

    BDrawContext* fInner;
    BRect fArea;
    BFont fFont;
};
