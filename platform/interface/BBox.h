#pragma once
#include <string>

#include "platform/interface/BView.h"

class QWidget;

// A labelled frame around a group of controls. Children are placed in the box's
// own coordinates: (10, 20) is 10 right of and 20 below the box's top-left corner.
// The label (bold system font) sits on the top edge of the frame.
class BBox : public BView {
public:
    BBox(BRect frame, const char* name = nullptr,
         uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
         uint32 flags = B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE_JUMP,
         border_style border = B_FANCY_BORDER);
    virtual ~BBox();

    // Null or "" removes the label.
    void SetLabel(const char* label);
    const char* Label() const { return fLabel.c_str(); }
    void SetBorder(border_style border);
    border_style Border() const { return fBorder; }
    void SetFont(const BFont* font, uint32 mask = B_FONT_ALL) override;

private:
    std::string fLabel;
    border_style fBorder;
};
