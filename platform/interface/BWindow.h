#pragma once
#include <string>

#include "platform/app/BLooper.h"
#include "platform/interface/BRect.h"
#include "platform/interface/InterfaceDefs.h"

class BView;
class QWidget;

// A top-level window: a looper with a Qt widget peer and a top view covering its
// bounds. The frame is the content area in screen coordinates (inclusive). A new
// window is hidden; it registers with be_app and unregisters when destroyed.
class BWindow : public BLooper {
public:
    BWindow(BRect frame, const char* title, window_type type, uint32 flags,
            uint32 workspace = B_CURRENT_WORKSPACE);
    virtual ~BWindow(); // destroys every view

    virtual void MessageReceived(BMessage* message) override;
    // The close box posts B_QUIT_REQUESTED; true (the default) lets the window quit.
    virtual bool QuitRequested() override;
    // Hides the window, forgets it in the registry and destroys it after the
    // current message.
    virtual void Quit() override;

    virtual void Show();
    virtual void Hide();
    bool IsHidden() const;
    void Activate(bool active = true);

    void AddChild(BView* child, BView* before = nullptr);
    bool RemoveChild(BView* child);
    int32 CountChildren() const;
    BView* ChildAt(int32 index) const;
    // The first view with that name in the window, or null.
    BView* FindView(const char* name) const;
    BView* ChildRoot() const { return fTopView; }

    BRect Frame() const;
    BRect Bounds() const;
    void MoveTo(float x, float y);
    void MoveTo(BPoint where) { MoveTo(where.x, where.y); }
    void MoveBy(float dx, float dy);
    void ResizeTo(float width, float height);

    void SetTitle(const char* title);
    const char* Title() const { return fTitle.c_str(); }
    window_type Type() const { return fType; }
    uint32 Flags() const { return fFlags; }

    // The view that gets keyboard input, or null.
    BView* CurrentFocus() const;

    // While the window is active, pressing key (a character, or B_ESCAPE) with exactly
    // these modifiers (B_COMMAND_KEY, B_SHIFT_KEY, B_OPTION_KEY; 0: none) posts a copy
    // of message to the window. Takes ownership of message. An open menu or alert takes
    // the key first.
    void AddShortcut(uint32 key, uint32 modifiers, BMessage* message);

    // Kit internal.
    QWidget* Peer() const { return fPeer; }
    // The peer's size changed to width x height pixels (a user resize).
    void PeerResized(int width, int height);

private:
    void KeepAboveMainWindow();

    QWidget* fPeer = nullptr;
    BView* fTopView = nullptr;
    std::string fTitle;
    window_type fType;
    uint32 fFlags;
    bool fQuitting = false;
};
