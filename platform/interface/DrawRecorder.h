#pragma once
// A drawing context that keeps every call, for tests of what a view draws.
#include <string>
#include <vector>

#include "platform/interface/BDrawContext.h"

class BView;

// One drawing call with the state it was made in.
struct DrawCall {
    enum Kind {
        kSetFont,
        kSetHighColor,
        kSetLowColor,
        kDrawString,
        kStrokeLine,
        kStrokeRect,
        kFillRect,
        kDrawBitmap,
    };
    Kind kind;
    BPoint a;           // DrawString: baseline start; StrokeLine: from; DrawBitmap: left-top
    BPoint b;           // StrokeLine: to
    BRect rect;         // StrokeRect / FillRect; DrawBitmap: the bitmap's bounds
    std::string text;   // DrawString
    bool fillWithLow = false;
    // The state after the call.
    std::string family;
    uint16 face = 0;
    float size = 0;
    rgb_color high{0, 0, 0, 255};
    rgb_color low{255, 255, 255, 255};

    bool IsBold() const { return (face & 0x0020) != 0; }
};

class DrawRecorder : public BDrawContext {
public:
    DrawRecorder() = default;

    // Runs view->Draw(update) into this recorder (appending to the calls so far).
    void Record(BView* view, BRect update);
    // The same for the view's whole bounds.
    void Record(BView* view);

    const std::vector<DrawCall>& Calls() const { return fCalls; }
    void Clear() { fCalls.clear(); }
    // Only the calls of one kind, in order.
    std::vector<DrawCall> CallsOf(DrawCall::Kind kind) const;
    // The texts drawn, in order.
    std::vector<std::string> Texts() const;
    // The first DrawString of exactly text (from index on), or null.
    const DrawCall* FindString(const std::string& text, size_t from = 0) const;

    void SetFont(const BFont& font) override;
    void SetHighColor(rgb_color color) override;
    void SetLowColor(rgb_color color) override;
    void DrawString(const char* text, BPoint baseline) override;
    void StrokeLine(BPoint a, BPoint b) override;
    void StrokeRect(BRect rect) override;
    void FillRect(BRect rect, bool fillWithLow) override;
    void DrawBitmap(const BBitmap* bitmap, BPoint leftTop) override;

private:
    DrawCall& Add(DrawCall::Kind kind);

    std::vector<DrawCall> fCalls;
    BFont fFont;
    rgb_color fHigh{0, 0, 0, 255};
    rgb_color fLow{255, 255, 255, 255};
};
