#pragma once
#include <vector>

#include "platform/interface/BView.h"

class BMenuItem;
class BMenuField;
class QMenu;

// A list of items that pops up from a menu bar, a menu field or another menu. It
// owns its items. In radio mode exactly the chosen item is marked; with
// label-from-marked, the item (or field) that opens the menu shows the marked
// item's label instead of the menu's name.
class BMenu : public BView {
public:
    explicit BMenu(const char* name, menu_layout layout = B_ITEMS_IN_COLUMN);
    virtual ~BMenu();

    // Takes ownership. false (and the item not taken) for null or an item already
    // in a menu.
    bool AddItem(BMenuItem* item);
    bool AddItem(BMenuItem* item, int32 index);
    // Adds an item opening submenu (owned), labelled with the submenu's name.
    bool AddItem(BMenu* submenu);
    bool AddSeparatorItem();
    // Takes the item out; the caller owns it. Null for a bad index.
    BMenuItem* RemoveItem(int32 index);
    bool RemoveItem(BMenuItem* item);
    // Removes count items from index; destroys them when deleteItems.
    bool RemoveItems(int32 index, int32 count, bool deleteItems = false);

    BMenuItem* ItemAt(int32 index) const;
    int32 CountItems() const { return static_cast<int32>(fItems.size()); }
    int32 IndexOf(const BMenuItem* item) const;
    int32 IndexOf(const BMenu* submenu) const;
    // The first item with that label (submenus searched too), or null.
    BMenuItem* FindItem(const char* label) const;
    BMenuItem* FindItem(uint32 command) const;
    BMenuItem* FindMarked() const;
    int32 FindMarkedIndex() const;

    void SetRadioMode(bool on);
    bool IsRadioMode() const { return fRadioMode; }
    void SetLabelFromMarked(bool on);
    bool IsLabelFromMarked() const { return fLabelFromMarked; }
    // Every item's target (B_OK).
    status_t SetTargetForItems(BHandler* target);
    void SetEnabled(bool enabled);
    bool IsEnabled() const { return fEnabled; }
    menu_layout Layout() const { return fLayout; }

    // The item that opens this menu (in a bar, a field or a menu), and its menu.
    BMenuItem* Superitem() const { return fSuperitem; }
    BMenu* Supermenu() const;

    // Kit internal.
    QMenu* MenuPeer() const { return fMenuPeer; }
    // The window that gets the messages of items without a target of their own.
    BWindow* ItemWindow() const;
    void SetSuperitem(BMenuItem* item);
    void SetOwnerView(BView* owner) { fOwnerView = owner; }
    // The pop-up becomes a Qt child of widget (it stays a pop-up window), so that
    // it and its items live in the window's widget tree.
    void AttachPopupTo(QWidget* widget);
    // An item was marked (or unmarked) by the user or the program.
    void ItemMarked(BMenuItem* item, bool marked);
    // The label the opening item shows: the marked label or the menu's name.
    const char* ShownLabel() const;

protected:
    // For the menu bar: items go into a bar instead of a pop-up.
    BMenu(BRect frame, const char* name, uint32 resizingMode, uint32 flags,
          menu_layout layout, QWidget* peer);
    // Where the items' actions live.
    QWidget* ItemHost() const;

private:
    void UpdateSuperitemLabel();
    // Puts every item's action into the pop-up (once, before it first opens, or as soon
    // as an item has a shortcut, which works only while its action is in the window).
    void ShowItemsInPeer();

    std::vector<BMenuItem*> fItems;
    QMenu* fMenuPeer = nullptr; // the pop-up; null for a bar
    menu_layout fLayout;
    bool fRadioMode = false;
    bool fLabelFromMarked = false;
    bool fEnabled = true;
    BMenuItem* fSuperitem = nullptr;
    BView* fOwnerView = nullptr;
    bool fItemsInPeer = true; // false: the pop-up is filled when it first opens
};
