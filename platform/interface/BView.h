#pragma once
#include <string>
#include <vector>

#include "platform/app/BHandler.h"
#include "platform/interface/BDrawContext.h"
#include "platform/interface/BFont.h"
#include "platform/interface/BRect.h"
#include "platform/interface/GraphicsDefs.h"
#include "platform/interface/InterfaceDefs.h"

class BWindow;
class BBitmap;
class QWidget;

// A rectangle in a window with children, drawing and a Qt widget peer. The frame is
// in the parent's coordinates (inclusive); Bounds() is the frame at (0,0).
class BView : public BHandler {
public:
    BView(BRect frame, const char* name, uint32 resizingMode, uint32 flags);
    virtual ~BView(); // destroys the children

    // Called when the view needs painting, with the drawing context set.
    virtual void Draw(BRect updateRect);
    virtual void AttachedToWindow();
    virtual void DetachedFromWindow();
    virtual void FrameResized(float width, float height);
    virtual void MakeFocus(bool focus = true);

    // Takes ownership of child and places it at its frame.
    void AddChild(BView* child, BView* before = nullptr);
    // Gives ownership back to the caller.
    bool RemoveChild(BView* child);
    bool RemoveSelf();
    int32 CountChildren() const;
    BView* ChildAt(int32 index) const;
    BView* Parent() const { return fParent; }
    BWindow* Window() const;
    // This view or the first descendant with that name (depth first), or null.
    BView* FindView(const char* name) const;

    BRect Frame() const;
    BRect Bounds() const;
    void MoveTo(float x, float y);
    void MoveTo(BPoint where) { MoveTo(where.x, where.y); }
    void MoveBy(float dx, float dy);
    void ResizeTo(float width, float height);
    void ResizeBy(float dw, float dh);
    uint32 ResizingMode() const { return fResizingMode; }
    void SetResizingMode(uint32 mode) { fResizingMode = mode; }
    uint32 Flags() const { return fFlags; }
    void SetFlags(uint32 flags) { fFlags = flags; }

    void Show();
    void Hide();
    // The text shown while the pointer rests on the view (empty: none).
    void SetToolTip(const char* text);
    bool IsHidden() const;

    void SetViewColor(rgb_color color);
    void SetViewColor(uchar r, uchar g, uchar b, uchar a = 255) { SetViewColor(make_color(r, g, b, a)); }
    rgb_color ViewColor() const { return fViewColor; }
    void SetHighColor(rgb_color color);
    void SetHighColor(uchar r, uchar g, uchar b, uchar a = 255) { SetHighColor(make_color(r, g, b, a)); }
    rgb_color HighColor() const { return fHighColor; }
    void SetLowColor(rgb_color color);
    void SetLowColor(uchar r, uchar g, uchar b, uchar a = 255) { SetLowColor(make_color(r, g, b, a)); }
    rgb_color LowColor() const { return fLowColor; }

    // The view's font: used by its drawing and, for controls, by their text.
    virtual void SetFont(const BFont* font, uint32 mask = B_FONT_ALL);
    void GetFont(BFont* font) const { *font = fFont; }
    void SetFontSize(float size);
    float StringWidth(const char* text) const;

    // Drawing calls: valid while Draw runs (they go to the current context);
    // outside Draw they only change the pen state.
    void MovePenTo(BPoint where) { fPen = where; }
    BPoint PenLocation() const { return fPen; }
    void DrawString(const char* text);
    void DrawString(const char* text, BPoint baseline);
    void StrokeLine(BPoint a, BPoint b);
    void StrokeLine(BPoint to);
    void StrokeRect(BRect rect);
    void FillRect(BRect rect);
    void FillRectLow(BRect rect);
    void DrawBitmap(const BBitmap* bitmap, BPoint leftTop);

    void Invalidate();
    void Invalidate(BRect rect);

    // Kit internal.
    QWidget* Peer() const { return fPeer; }
    // Runs Draw(update) with every drawing call going to context.
    void DrawInto(BDrawContext* context, BRect update);
    BDrawContext* CurrentContext() const { return fContext; }

protected:
    // For kit classes whose peer is a specific Qt widget (buttons, fields, lists).
    BView(BRect frame, const char* name, uint32 resizingMode, uint32 flags, QWidget* peer);
    // Peer geometry follows Frame(); called after moves and resizes.
    virtual void SyncPeerGeometry();
    // Kit internal: the parent was resized by (dw, dh); applies the resizing mode.
    void ParentResized(float dw, float dh);

private:
    friend class BWindow;
    void Init();
    void SetWindow(BWindow* window);

    QWidget* fPeer = nullptr;
    BView* fParent = nullptr;
    BWindow* fWindow = nullptr;
    std::vector<BView*> fChildren;
    BRect fFrame;
    uint32 fResizingMode;
    uint32 fFlags;
    rgb_color fViewColor{255, 255, 255, 255};
    rgb_color fHighColor{0, 0, 0, 255};
    rgb_color fLowColor{255, 255, 255, 255};
    BFont fFont;
    BPoint fPen;
    BDrawContext* fContext = nullptr;
    bool fHidden = false;
};
