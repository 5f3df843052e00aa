#pragma once
#include "platform/interface/BFont.h"
#include "platform/interface/BRect.h"
#include "platform/interface/GraphicsDefs.h"

class BBitmap;

// Where a view's drawing calls go while its Draw runs: the screen, a printed page
// (1 unit = 1 point) or a recorder (tests). Coordinates are the view's own.
class BDrawContext {
public:
    virtual ~BDrawContext() = default;
    virtual void SetFont(const BFont& font) = 0;
    virtual void SetHighColor(rgb_color color) = 0;
    virtual void SetLowColor(rgb_color color) = 0;
    // text at the left end of its baseline
    virtual void DrawString(const char* text, BPoint baseline) = 0;
    virtual void StrokeLine(BPoint a, BPoint b) = 0;
    virtual void StrokeRect(BRect rect) = 0;
    // fills with the high colour (fillWithLow: the low colour)
    virtual void FillRect(BRect rect, bool fillWithLow) = 0;
    virtual void DrawBitmap(const BBitmap* bitmap, BPoint leftTop) = 0;
    virtual float StringWidth(const char* text, const BFont& font) const;
};
