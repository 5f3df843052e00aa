#pragma once
#include <memory>

#include "platform/interface/BControl.h"

class BTextView;
class QLabel;

// A label and an editable text, side by side: the label takes the room left of
// the divider, the text the rest. A frame lower than the platform's text field
// height is shown at the natural height, growing downwards.
//
// The control's message is posted (the commit) when the user presses Enter, and
// when the focus leaves the field after the user changed the text; leaving an
// unchanged field posts nothing. The modification message, if set, is posted on
// every change by the user. SetText never posts.
class BTextControl : public BControl {
public:
    // Takes ownership of message.
    BTextControl(BRect frame, const char* name, const char* label, const char* initialText,
                 BMessage* message, uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
                 uint32 flags = B_WILL_DRAW | B_NAVIGABLE);
    virtual ~BTextControl();

    void SetText(const char* text);
    const char* Text() const;
    BTextView* TextView() const { return fText; }

    void SetDivider(float xCoordinate);
    float Divider() const { return fDivider; }
    void SetAlignment(alignment label, alignment text);
    void GetAlignment(alignment* label, alignment* text) const;

    // Takes ownership; null removes it.
    void SetModificationMessage(BMessage* message);
    BMessage* ModificationMessage() const { return fModificationMessage.get(); }

    void SetLabel(const char* label) override;
    void SetEnabled(bool enabled) override;
    void SetFont(const BFont* font, uint32 mask = B_FONT_ALL) override;
    void MakeFocus(bool focus = true) override;

    // Kit internal, from the text view.
    void TextChangedByUser();
    void CommitRequested(bool fromEnter);
    bool IsModified() const { return fModified; }
    // True when the latest commit came from Enter (not from the focus leaving).
    bool CommittedByEnter() const { return fCommittedByEnter; }
    // Lays label and text out again (after a font change of the text view).
    void Relayout() { SyncPeerGeometry(); }

protected:
    void SyncPeerGeometry() override;

private:
    void LayoutParts();

    QLabel* fLabelWidget;
    BTextView* fText;
    float fDivider;
    alignment fLabelAlignment = B_ALIGN_LEFT;
    bool fModified = false;
    std::unique_ptr<BMessage> fModificationMessage;
    bool fCommittedByEnter = false;
};
