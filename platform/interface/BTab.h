#pragma once
#include <string>

#include "platform/app/SupportDefs.h"

class BTabView;
class BView;

// One tab of a tab view: a label and the view shown while the tab is selected.
// Its label is its view's name unless set otherwise.
class BTab {
public:
    explicit BTab(BView* view = nullptr);
    // Destroys the view only when it is in no view tree (a tab removed from its
    // tab view takes its view along).
    virtual ~BTab();

    const char* Label() const { return fLabel.c_str(); }
    virtual void SetLabel(const char* label);
    BView* View() const { return fView; }
    // Before the tab is added: the view the tab will show.
    virtual void SetView(BView* view);
    bool IsSelected() const;
    void SetEnabled(bool enabled);
    bool IsEnabled() const { return fEnabled; }
    BTabView* TabView() const { return fOwner; }

private:
    friend class BTabView;
    std::string fLabel;
    BView* fView;
    BTabView* fOwner = nullptr;
    bool fEnabled = true;
};
