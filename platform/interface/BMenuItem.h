#pragma once
#include <memory>
#include <string>

#include "platform/app/BMessage.h"

class BHandler;
class BLooper;
class BMenu;
class QAction;

// Modifier keys of a menu item's shortcut.
enum : uint32 {
    B_SHIFT_KEY = 0x0001,
    B_COMMAND_KEY = 0x0002, // Ctrl on this platform
    B_CONTROL_KEY = 0x0004,
    B_OPTION_KEY = 0x0040,
};

// One entry of a menu: a label with a message, or a submenu. Choosing it (when
// enabled) marks it if its menu is in radio mode and then posts a copy of its
// message to its target: the handler set with SetTarget, or else the window of
// the menu bar or menu field the menu belongs to. An item without a message
// posts nothing.
class BMenuItem {
public:
    // Takes ownership of message (may be null).
    BMenuItem(const char* label, BMessage* message, char shortcut = 0, uint32 modifiers = 0);
    // An item that opens submenu (owned); its label is the submenu's name.
    explicit BMenuItem(BMenu* submenu, BMessage* message = nullptr);
    virtual ~BMenuItem(); // destroys the message and the submenu

    virtual void SetLabel(const char* label);
    const char* Label() const { return fLabel.c_str(); }
    virtual void SetEnabled(bool enabled);
    bool IsEnabled() const { return fEnabled; }
    // In a radio-mode menu, marking an item unmarks the others.
    virtual void SetMarked(bool marked);
    bool IsMarked() const { return fMarked; }

    void SetMessage(BMessage* message);
    BMessage* Message() const { return fMessage.get(); }
    uint32 Command() const { return fMessage ? fMessage->what : 0; }
    void SetTarget(BHandler* target) { fTarget = target; }
    BHandler* Target() const { return fTarget; }
    char Shortcut(uint32* modifiers = nullptr) const;

    // The menu holding this item, and the submenu it opens (or null).
    BMenu* Menu() const { return fMenu; }
    BMenu* Submenu() const { return fSubmenu; }

    // Posts a copy of the message (or of message) to the target. B_BAD_VALUE
    // without a message, B_BAD_HANDLER without a target that has a looper.
    virtual status_t Invoke(BMessage* message = nullptr);

    // Kit internal. The Qt action, made the first time it is needed: a menu of ten
    // thousand clients makes its actions only when it is opened.
    QAction* Action() const;
    bool HasAction() const { return fAction != nullptr; }
    // The user chose the item.
    void Chosen();
    void SetMenu(BMenu* menu) { fMenu = menu; }
    // Only the menu's radio-mode bookkeeping calls this: no notification.
    void SetMarkedSilently(bool marked);

private:
    void SyncAction();

    std::string fLabel;
    std::unique_ptr<BMessage> fMessage;
    char fShortcut;
    uint32 fModifiers;
    BMenu* fSubmenu = nullptr;
    BMenu* fMenu = nullptr;
    BHandler* fTarget = nullptr;
    bool fEnabled = true;
    bool fMarked = false;
    mutable QAction* fAction = nullptr;
};
