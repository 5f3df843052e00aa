/*
 * Detects unsaved edits by flattening the fields under a view into one string and comparing two
 * such strings. Take stores the string, Changed builds a fresh one, and AllowsClose joins that
 * result with the caller's unsaved flag and the window's current message before it asks the user.
 * The comparison relies on the tree being walked in the same order both times.
 */
#include "platform/interface/ChangeGuard.h"

#include "platform/columnlist/ColumnListView.h"
#include "platform/interface/BAlert.h"
#include "platform/interface/BCheckBox.h"
#include "platform/interface/BMenu.h"
#include "platform/interface/BMenuField.h"
#include "platform/interface/BMenuItem.h"
#include "platform/interface/BTextControl.h"
#include "platform/interface/BWindow.h"

namespace {

// One view's part of the state: unit separators keep the parts apart.
void Append(const BView* view, std::string* state)
{
    if (const auto* field = dynamic_cast<const BTextControl*>(view)) {
        *state += field->Text();
    } else if (const auto* menu = dynamic_cast<const BMenuField*>(view)) {
        const BMenuItem* marked = menu->Menu() ? menu->Menu()->FindMarked() : nullptr;
        *state += marked ? marked->Label() : "";
    } else if (const auto* box = dynamic_cast<const BCheckBox*>(view)) {
        *state += std::to_string(box->Value());
    } else if (const auto* list = dynamic_cast<const ColumnListView*>(view)) {
        // Each cell ends with its own separator, so the cells "ab", "" and "a", "b" give different
        // strings.
        for (const CLVListItem* row : list->Items())
            for (int32 column = 0; column < list->CountColumns(); column++)
                (*state += row->ColumnText(column)) += '\x1f';
    } else {
        // Other views leave no trace, not even a separator, but Walk still visits their children.
        return;
    }
    *state += '\x1e';
}

void Walk(const BView* view, std::string* state)
{
    Append(view, state);
    for (int32 i = 0; i < view->CountChildren(); i++)
        Walk(view->ChildAt(i), state);
}

} // namespace

void ChangeGuard::Take(const BView* root)
{
    fState = StateOf(root);
    fTaken = true;
}

bool ChangeGuard::Changed(const BView* root) const
{
    return fTaken && StateOf(root) != fState;
}

bool ChangeGuard::AskDiscard()
{
    // "Wróć" goes last: the kit makes the last button the default one.
    BAlert* alert = new BAlert("Kolvex", "Porzucić zmiany?", "Porzuć", "Wróć", nullptr, 0, B_WARNING_ALERT);
    return alert->Go() == 0;
}

bool ChangeGuard::AllowsClose(const BWindow* window, const BView* root, bool unsaved) const
{
    const BMessage* asked = window->CurrentMessage();
    const bool ownClose = asked != nullptr && asked->what == B_QUIT_REQUESTED;
    // The order of the tests matters: the alert opens only for the window's own close, and only
    // when there is something to lose.
    return !ownClose || !(unsaved || Changed(root)) || AskDiscard();
}

std::string ChangeGuard::StateOf(const BView* root)
{
    std::string state;
    if (root != nullptr)
        Walk(root, &state);
    return state;
}
