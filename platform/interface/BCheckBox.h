#pragma once
#include "platform/interface/BControl.h"

class QCheckBox;

// A check box with a label. A toggle by the user sets Value() to B_CONTROL_ON or
// B_CONTROL_OFF and then posts the message; SetValue by the program posts nothing.
class BCheckBox : public BControl {
public:
    // Takes ownership of message.
    BCheckBox(BRect frame, const char* name, const char* label, BMessage* message,
              uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
              uint32 flags = B_WILL_DRAW | B_NAVIGABLE);
    virtual ~BCheckBox();

    void SetValue(int32 value) override;
    void SetLabel(const char* label) override;
    void SetFont(const BFont* font, uint32 mask = B_FONT_ALL) override;

protected:
    void SyncPeerGeometry() override;

private:
    QCheckBox* fBox;
};
