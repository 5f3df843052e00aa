#pragma once
#include "platform/interface/BControl.h"

class QPushButton;

// A push button. Clicking it posts its message to its target (by default its
// window). A frame lower than the platform's button height (a zero-height frame
// included) is shown at the natural height, growing downwards; Frame() keeps the
// frame the program gave.
class BButton : public BControl {
public:
    // Takes ownership of message.
    BButton(BRect frame, const char* name, const char* label, BMessage* message,
            uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
            uint32 flags = B_WILL_DRAW | B_NAVIGABLE);
    virtual ~BButton();

    void SetLabel(const char* label) override;
    void SetFont(const BFont* font, uint32 mask = B_FONT_ALL) override;

    // Kit internal: the height the button is shown with for the current font.
    float NaturalHeight() const;

protected:
    void SyncPeerGeometry() override;

private:
    QPushButton* fButton;
};
