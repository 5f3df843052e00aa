#pragma once
#include <memory>
#include <string>

#include "platform/interface/BView.h"

class BMenu;
class BMenuItem;
class QLabel;
class MenuFieldButton;

// A label and a button that opens a menu, side by side at the divider. A pop-up
// menu shows as a drop-down button with the marked item's label (label from
// marked) or the menu's name; a plain menu shows as a small button titled with
// the menu's name ("kod"), or an empty one when the name is empty. When the
// frame is narrower or lower than the button needs, the button takes its natural
// size (Frame() keeps the program's frame).
class BMenuField : public BView {
public:
    // Takes ownership of menu.
    BMenuField(BRect frame, const char* name, const char* label, BMenu* menu,
               uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
               uint32 flags = B_WILL_DRAW | B_NAVIGABLE | B_NAVIGABLE_JUMP);
    BMenuField(BRect frame, const char* name, const char* label, BMenu* menu, bool fixedSize,
               uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
               uint32 flags = B_WILL_DRAW | B_NAVIGABLE | B_NAVIGABLE_JUMP);
    virtual ~BMenuField();

    BMenu* Menu() const { return fMenu; }
    // The item whose label the button shows (its submenu is Menu()).
    BMenuItem* MenuItem() const { return fItem.get(); }

    void SetLabel(const char* label);
    const char* Label() const { return fLabel.c_str(); }
    void SetDivider(float xCoordinate);
    float Divider() const { return fDivider; }
    void SetEnabled(bool enabled);
    bool IsEnabled() const { return fEnabled; }
    void SetFont(const BFont* font, uint32 mask = B_FONT_ALL) override;

    // Kit internal: the button's text as shown.
    const char* ButtonLabel() const;
    MenuFieldButton* Button() const { return fButton; }

protected:
    void SyncPeerGeometry() override;

private:
    void Init(const char* label, BMenu* menu);
    // Opens the menu at the button: its marked item over the button and selected.
    void OpenMenu();
    void LayoutParts();
    float NaturalHeight() const;

    std::string fLabel;
    BMenu* fMenu;
    std::unique_ptr<BMenuItem> fItem;
    QLabel* fLabelWidget;
    MenuFieldButton* fButton;
    float fDivider;
    bool fEnabled = true;
    bool fFixedSize = false;
};
