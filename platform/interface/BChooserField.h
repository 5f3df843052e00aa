#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/interface/BControl.h"

class ChooserModel;
class ChooserPopup;
class MenuFieldButton;
class QLineEdit;
class QListView;

// A small button that opens a list of choices to take one from, for catalogues of any size
// (a menu of tens of thousands of items is slow to open and to close): a search field over
// the list, where typing keeps the choices that contain the text without regard to case or
// accents ("laka" finds "Łąka"); Down and Up move, Enter or a click takes the choice,
// Escape or a click elsewhere closes. The choices stand in Polish collation of their
// labels, a detail (the product's name beside its code) after the label. The choice taken
// becomes the marked one, shown current the next time the list opens, and the control's
// message is posted with "index" (int32, the choice's place).
class BChooserField : public BControl {
public:
    // buttonLabel: the button's title (empty: an arrow only). Takes ownership of message.
    BChooserField(BRect frame, const char* name, const char* buttonLabel, BMessage* message,
                  uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
                  uint32 flags = B_WILL_DRAW | B_NAVIGABLE | B_NAVIGABLE_JUMP);
    ~BChooserField() override;

    // The choices (label, detail) in any order; the mark goes.
    void SetChoices(const std::vector<std::pair<std::string, std::string>>& choices);
    int32 CountChoices() const;
    // The label and detail of the choice at index (in collation order), "" for a bad index.
    const char* LabelAt(int32 index) const;
    const char* DetailAt(int32 index) const;
    // The place of the first choice with this label, or -1.
    int32 IndexOf(const char* label) const;

    // The marked choice, -1 for none; its label ("" for none).
    int32 Marked() const { return fMarked; }
    const char* MarkedLabel() const;
    void SetMarked(int32 index);

    // Opens the list at the button, as a click does; and closes it.
    void Open();
    void Close();
    bool IsOpen() const;
    // Takes the choice at index as the user does: marks it and posts the message.
    void Choose(int32 index);

    void SetEnabled(bool enabled) override;
    void SetFont(const BFont* font, uint32 mask = B_FONT_ALL) override;

    // Kit internal (tests): the pop-up's search field and list, made at the first Open.
    QLineEdit* SearchField() const;
    QListView* List() const;

protected:
    void SyncPeerGeometry() override;

private:
    MenuFieldButton* Button() const;

    std::unique_ptr<ChooserModel> fModel;
    std::unique_ptr<ChooserPopup> fPopup;
    int32 fMarked = -1;
};
