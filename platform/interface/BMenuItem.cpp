/*
 * Keeps a menu entry's state in plain fields and mirrors it into a QAction that is made on first
 * use. The setters change the field first and then call SyncAction, which does nothing while there
 * is no action. When the user triggers the action, Chosen settles the mark and then calls Invoke,
 * which posts the message. Marking also tells the owning menu, so that it can adjust its other
 * items.
 */
#include "platform/interface/BMenuItem.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>

#include "platform/app/Invocation.h"
#include "platform/interface/BMenu.h"
#include "platform/interface/BWindow.h"
#include "platform/interface/ControlText.h"

namespace {

QKeySequence ShortcutSequence(char shortcut, uint32 modifiers)
{
    if (shortcut == 0)
        return QKeySequence();
    // Ctrl is part of any shortcut, whatever the modifiers say: 's' with B_SHIFT_KEY becomes
    // Ctrl+Shift+S.
    int keys = int(Qt::CTRL);
    if (modifiers & B_SHIFT_KEY)
        keys |= int(Qt::SHIFT);
    if (modifiers & B_OPTION_KEY)
        keys |= int(Qt::ALT);
    // Qt's key codes for letters are those of the capitals, so 's' must become 'S'.
    keys |= int(QChar(QLatin1Char(shortcut)).toUpper().unicode());
    return QKeySequence(keys);
}

} // namespace

BMenuItem::BMenuItem(const char* label, BMessage* message, char shortcut, uint32 modifiers)
    : fLabel(label != nullptr ? label : ""), fMessage(message), fShortcut(shortcut),
      fModifiers(modifiers)
{
}

BMenuItem::BMenuItem(BMenu* submenu, BMessage* message)
    : BMenuItem(submenu != nullptr ? submenu->ShownLabel() : "", message)
{
    fSubmenu = submenu;
    if (submenu != nullptr)
        submenu->SetSuperitem(this);
}

BMenuItem::~BMenuItem()
{
    // Leaves the menu first, so that its list keeps no pointer to a destroyed item.
    if (fMenu != nullptr)
        fMenu->RemoveItem(this);
    // The action lets go of the pop-up before the submenu is deleted.
    if (fAction != nullptr)
        fAction->setMenu(static_cast<QMenu*>(nullptr));
    delete fSubmenu;
    delete fAction;
}

QAction* BMenuItem::Action() const
{
    if (fAction == nullptr) {
        fAction = new QAction();
        // The shortcut is set just once, here; SyncAction does not touch it.
        fAction->setShortcut(ShortcutSequence(fShortcut, fModifiers));
        BMenuItem* self = const_cast<BMenuItem*>(this);
        QObject::connect(fAction, &QAction::triggered, fAction, [self] { self->Chosen(); });
        if (fSubmenu != nullptr)
            fAction->setMenu(fSubmenu->MenuPeer());
        self->SyncAction();
    }
    return fAction;
}

void BMenuItem::SetLabel(const char* label)
{
    fLabel = label != nullptr ? label : "";
    SyncAction();
}

void BMenuItem::SetEnabled(bool enabled)
{
    fEnabled = enabled;
    SyncAction();
}

void BMenuItem::SetMarked(bool marked)
{
    fMarked = marked;
    SyncAction();
    // The menu is told after the item's own state is in place. It changes other items through
    // SetMarkedSilently, which does not call back.
    if (fMenu != nullptr)
        fMenu->ItemMarked(this, marked);
}

void BMenuItem::SetMarkedSilently(bool marked)
{
    fMarked = marked;
    SyncAction();
}

void BMenuItem::SetMessage(BMessage* message) { fMessage.reset(message); }

char BMenuItem::Shortcut(uint32* modifiers) const
{
    if (modifiers != nullptr)
        *modifiers = fModifiers;
    return fShortcut;
}

status_t BMenuItem::Invoke(BMessage* message)
{
    BHandler* target = fTarget;
    // An item's own target wins; the menu's window is the fallback. Without either, the target
    // stays null.
    if (target == nullptr && fMenu != nullptr)
        target = fMenu->ItemWindow();
    return PostInvocation(message != nullptr ? message : fMessage.get(), target, this,
                          fMenu != nullptr ? fMenu->IndexOf(this) : -1);
}

void BMenuItem::Chosen()
{
    // The action is put back in step with the item, and nothing is posted.
    if (!fEnabled) {
        SyncAction();
        return;
    }
    // The mark is set before Invoke, so it is already in place when the message is posted.
    if (fMenu != nullptr && fMenu->IsRadioMode())
        SetMarked(true);
    else
        SyncAction(); // Qt toggled the check of a marked item; the mark stays
    Invoke();
}

void BMenuItem::SyncAction()
{
    if (fAction == nullptr)
        return; // made with the current state when needed
    fAction->setText(LiteralLabel(fLabel.c_str()));
    fAction->setEnabled(fEnabled);
    // Only a marked item shows a check; the others show none.
    fAction->setCheckable(fMarked);
    // Comes after setCheckable, as Qt shows no check on an action that is not checkable.
    fAction->setChecked(fMarked);
}
