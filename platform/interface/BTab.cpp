/*
 * Holds a tab's label, view and enabled state, and reports label and state changes to the owning
 * tab view, which updates its bar. BTabView sets and clears fOwner; without an owner, changes are
 * only stored until the tab is added.
 */
#include "platform/interface/BTab.h"

#include "platform/interface/BTabView.h"
#include "platform/interface/BView.h"

BTab::BTab(BView* view) : fView(view)
{
    if (view != nullptr)
        fLabel = view->Name();
}

BTab::~BTab()
{
    // A view still in a tree is left to its parent.
    if (fView != nullptr && fView->Parent() == nullptr && fView->Window() == nullptr)
        delete fView;
}

void BTab::SetLabel(const char* label)
{
    fLabel = label != nullptr ? label : "";
    if (fOwner != nullptr)
        fOwner->TabChanged(this);
}

void BTab::SetView(BView* view)
{
    if (fOwner != nullptr)
        return; // the view of an added tab lives in the tab view's container
    fView = view;
    if (view != nullptr && fLabel.empty())
        fLabel = view->Name();
}

bool BTab::IsSelected() const
{
    return fOwner != nullptr && fOwner->Selection() == fOwner->IndexOf(this);
}

void BTab::SetEnabled(bool enabled)
{
    fEnabled = enabled;
    if (fOwner != nullptr)
        fOwner->TabChanged(this);
}
