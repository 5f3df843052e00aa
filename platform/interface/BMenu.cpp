/*
 * Keeps an ordered list of owned items and mirrors it as QActions on a Qt widget, either a popup
 * QMenu or the peer given by a subclass. For a popup the mirroring waits until the menu opens or
 * gets an item with a shortcut; fItemsInPeer records that it has happened, and later insertions go
 * straight to the widget. Menus nest through items: a submenu knows its superitem, and from there
 * its parent menu. In label-from-marked mode, marking or removing items also updates the
 * superitem's label.
 */
#include "platform/interface/BMenu.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

#include <algorithm>
#include <cstring>

#include "platform/interface/BMenuItem.h"
#include "platform/interface/BSeparatorItem.h"
#include "platform/qt/QtKit.h"

BMenu::BMenu(const char* name, menu_layout layout)
    : BView(BRect(0, 0, 0, 0), name, B_FOLLOW_NONE, 0, new QWidget()),
      fMenuPeer(new QMenu()), fLayout(layout), fItemsInPeer(false)
{
    // The view itself is never shown: the menu pops up from its bar or field.
    fMenuPeer->setFont(ToQFont(*be_plain_font));
    // By default Qt merges adjacent separators and hides those at either end.
    fMenuPeer->setSeparatorsCollapsible(false);
    // A menu of many items (every client) costs nothing until it is opened.
    QObject::connect(fMenuPeer, &QMenu::aboutToShow, fMenuPeer, [this] { ShowItemsInPeer(); });
}

BMenu::BMenu(BRect frame, const char* name, uint32 resizingMode, uint32 flags,
             menu_layout layout, QWidget* peer)
    : BView(frame, name, resizingMode, flags, peer), fLayout(layout)
{
}

BMenu::~BMenu()
{
    // Items go before fMenuPeer: their actions may be its children, and Qt would delete those
    // along with it. Each item is unlinked first, so its destructor finds no way back to this
    // menu.
    for (BMenuItem* item : fItems) {
        item->SetMenu(nullptr);
        delete item;
    }
    fItems.clear();
    delete fMenuPeer;
}

QWidget* BMenu::ItemHost() const
{
    return fMenuPeer != nullptr ? static_cast<QWidget*>(fMenuPeer) : Peer();
}

bool BMenu::AddItem(BMenuItem* item) { return AddItem(item, CountItems()); }

// Takes ownership only when it returns true; an item that already sits in a menu is refused. The
// index is clamped: with 3 items, 9 appends and -1 inserts at the front.
bool BMenu::AddItem(BMenuItem* item, int32 index)
{
    if (item == nullptr || item->Menu() != nullptr)
        return false;
    index = std::clamp(index, int32(0), CountItems());
    // Fetched before the insertion shifts the indices. Null means the end, which insertAction()
    // also takes as "append".
    BMenuItem* next = index < CountItems() ? fItems[size_t(index)] : nullptr;
    fItems.insert(fItems.begin() + index, item);
    item->SetMenu(this);
    if (fItemsInPeer) {
        QAction* before = next != nullptr ? next->Action() : nullptr;
        item->Action()->setParent(ItemHost());
        ItemHost()->insertAction(before, item->Action());
    } else if (item->Shortcut() != 0) {
        // Qt triggers a shortcut only once its action is on a widget, so this menu cannot wait to
        // be opened. The new item is already in fItems and goes in with the rest.
        ShowItemsInPeer();
    }
    if (item->Submenu() != nullptr) {
        item->Submenu()->AttachPopupTo(ItemHost());
        // The menus of a bar are few and small, and their items are in the window at once.
        if (fItemsInPeer)
            item->Submenu()->ShowItemsInPeer();
    }
    if (item->IsMarked())
        ItemMarked(item, true);
    return true;
}

bool BMenu::AddItem(BMenu* submenu)
{
    if (submenu == nullptr || submenu->Superitem() != nullptr)
        return false;
    return AddItem(new BMenuItem(submenu));
}

bool BMenu::AddSeparatorItem() { return AddItem(new BSeparatorItem()); }

// Hands ownership of the item back to the caller, or returns null for an index out of range.
BMenuItem* BMenu::RemoveItem(int32 index)
{
    if (index < 0 || index >= CountItems())
        return nullptr;
    BMenuItem* item = fItems[size_t(index)];
    fItems.erase(fItems.begin() + index);
    if (item->HasAction()) {
        ItemHost()->removeAction(item->Action());
        // Otherwise the host widget would still delete the action when it is destroyed.
        item->Action()->setParent(nullptr);
    }
    if (item->Submenu() != nullptr)
        item->Submenu()->AttachPopupTo(nullptr);
    // Clears the link that AddItem() checks, so the item can go into another menu.
    item->SetMenu(nullptr);
    // If the marked item was the one removed, the label falls back to another marked item or to
    // the menu's name.
    UpdateSuperitemLabel();
    return item;
}

// An unknown item gives index -1, which the other overload rejects.
bool BMenu::RemoveItem(BMenuItem* item) { return RemoveItem(IndexOf(item)) != nullptr; }

// Removes the whole range or, if it does not fit, nothing. Without deleteItems the caller must
// already hold pointers to the items, as they are not returned.
bool BMenu::RemoveItems(int32 index, int32 count, bool deleteItems)
{
    if (index < 0 || count < 0 || index + count > CountItems())
        return false;
    for (int32 i = 0; i < count; i++) {
        // The index stays put because the rest moves down: removing 2 at index 1 from A B C D
        // takes B, then C.
        BMenuItem* item = RemoveItem(index);
        if (deleteItems)
            delete item;
    }
    return true;
}

BMenuItem* BMenu::ItemAt(int32 index) const
{
    return index >= 0 && index < CountItems() ? fItems[size_t(index)] : nullptr;
}

int32 BMenu::IndexOf(const BMenuItem* item) const
{
    auto it = std::find(fItems.begin(), fItems.end(), item);
    return it == fItems.end() ? -1 : int32(it - fItems.begin());
}

int32 BMenu::IndexOf(const BMenu* submenu) const
{
    for (size_t i = 0; i < fItems.size(); i++) {
        if (submenu != nullptr && fItems[i]->Submenu() == submenu)
            return int32(i);
    }
    return -1;
}

// Searches depth first, so a match inside an earlier item's submenu wins over a later item of this
// menu. The comparison is exact, including case.
BMenuItem* BMenu::FindItem(const char* label) const
{
    if (label == nullptr)
        return nullptr;
    for (BMenuItem* item : fItems) {
        if (std::strcmp(item->Label(), label) == 0)
            return item;
        if (item->Submenu() != nullptr) {
            if (BMenuItem* found = item->Submenu()->FindItem(label))
                return found;
        }
    }
    return nullptr;
}

BMenuItem* BMenu::FindItem(uint32 command) const
{
    for (BMenuItem* item : fItems) {
        // An item without a message never matches, whatever command is asked for.
        if (item->Message() != nullptr && item->Command() == command)
            return item;
        if (item->Submenu() != nullptr) {
            if (BMenuItem* found = item->Submenu()->FindItem(command))
                return found;
        }
    }
    return nullptr;
}

BMenuItem* BMenu::FindMarked() const { return ItemAt(FindMarkedIndex()); }

// Looks at this menu's own items only, not into submenus.
int32 BMenu::FindMarkedIndex() const
{
    for (size_t i = 0; i < fItems.size(); i++) {
        if (fItems[i]->IsMarked())
            return int32(i);
    }
    return -1;
}

// With marks on items 0, 2 and 3, only 0 keeps its mark. The superitem's label needs no update,
// since FindMarked() already returned the first. Turning the mode off leaves marks alone.
void BMenu::SetRadioMode(bool on)
{
    fRadioMode = on;
    if (!on)
        return;
    // At most one item stays marked: the first.
    bool seen = false;
    for (BMenuItem* item : fItems) {
        if (item->IsMarked() && seen)
            item->SetMarkedSilently(false);
        seen = seen || item->IsMarked();
    }
}

void BMenu::SetLabelFromMarked(bool on)
{
    fLabelFromMarked = on;
    // Set directly, because UpdateSuperitemLabel() does nothing once the mode is off and the
    // menu's name must then come back.
    if (fSuperitem != nullptr)
        fSuperitem->SetLabel(ShownLabel());
}

// Reaches only the items present now; submenu items and later additions keep their own targets.
status_t BMenu::SetTargetForItems(BHandler* target)
{
    for (BMenuItem* item : fItems)
        item->SetTarget(target);
    return B_OK;
}

void BMenu::SetEnabled(bool enabled)
{
    fEnabled = enabled;
    ItemHost()->setEnabled(enabled);
    if (fSuperitem != nullptr)
        fSuperitem->SetEnabled(enabled);
}

BMenu* BMenu::Supermenu() const { return fSuperitem != nullptr ? fSuperitem->Menu() : nullptr; }

// A submenu is not in a window itself, so this climbs to the outermost menu and asks its owner
// view, if it has one, or the menu itself.
BWindow* BMenu::ItemWindow() const
{
    const BMenu* root = this;
    while (root->Supermenu() != nullptr)
        root = root->Supermenu();
    return root->fOwnerView != nullptr ? root->fOwnerView->Window() : root->Window();
}

void BMenu::SetSuperitem(BMenuItem* item) { fSuperitem = item; }

void BMenu::AttachPopupTo(QWidget* widget)
{
    // Passing the flags again keeps the menu a popup window; setParent() without them would turn
    // it into an embedded child.
    if (fMenuPeer != nullptr)
        fMenuPeer->setParent(widget, fMenuPeer->windowFlags());
}

// Expects item to be in fItems already, as the label is worked out from the list.
void BMenu::ItemMarked(BMenuItem* item, bool marked)
{
    if (marked && fRadioMode) {
        for (BMenuItem* other : fItems) {
            if (other != item && other->IsMarked())
                other->SetMarkedSilently(false);
        }
    }
    UpdateSuperitemLabel();
}

const char* BMenu::ShownLabel() const
{
    BMenuItem* marked = fLabelFromMarked ? FindMarked() : nullptr;
    return marked != nullptr ? marked->Label() : Name();
}

void BMenu::ShowItemsInPeer()
{
    if (fItemsInPeer)
        return;
    // The flag makes repeated calls, one at each opening, return at once.
    fItemsInPeer = true;
    QList<QAction*> actions;
    actions.reserve(CountItems());
    for (BMenuItem* item : fItems) {
        item->Action()->setParent(ItemHost());
        actions.append(item->Action());
    }
    ItemHost()->addActions(actions);
    // Goes down the whole tree, so shortcuts in nested menus work as well.
    for (BMenuItem* item : fItems) {
        if (item->Submenu() != nullptr)
            item->Submenu()->ShowItemsInPeer();
    }
}

void BMenu::UpdateSuperitemLabel()
{
    if (fSuperitem != nullptr && fLabelFromMarked)
        fSuperitem->SetLabel(ShownLabel());
}
