#pragma once
#include <string>

#include "platform/interface/BView.h"

class QLabel;

// One line of static text in the view's font, high colour and alignment, over the
// view colour (transparent until SetViewColor is called with another colour than
// the default).
class BStringView : public BView {
public:
    BStringView(BRect frame, const char* name, const char* text,
                uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP, uint32 flags = B_WILL_DRAW);
    virtual ~BStringView();

    void SetText(const char* text);
    const char* Text() const { return fText.c_str(); }
    void SetAlignment(alignment flag);
    alignment Alignment() const { return fAlignment; }
    // Breaks a text too wide for the frame into lines at blanks (what the frame cannot
    // hold below is cut off).
    void SetWordWrap(bool wrap);

private:
    QLabel* fLabel;
    std::string fText;
    alignment fAlignment = B_ALIGN_LEFT;
    bool fWrap = false;
};
