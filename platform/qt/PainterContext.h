#pragma once
// Drawing context on a QPainter: the screen (a view's paint event) and the printed
// page (a QPainter on a QPrinter scaled so that 1 unit = 1 point).
#include "platform/interface/BDrawContext.h"

class QPainter;

class PainterContext : public BDrawContext {
public:
    // The painter stays the caller's; it must outlive the context.
    explicit PainterContext(QPainter* painter);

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
    void UsePen(rgb_color color);

    QPainter* fPainter;
    rgb_color fHigh{0, 0, 0, 255};
    rgb_color fLow{255, 255, 255, 255};
};
