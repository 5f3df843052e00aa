#pragma once
#include "platform/interface/BWindow.h"

class AboutView;

enum : uint32 {
    kMsgAboutOk = 'abok', // the "OK" button
};

// "O programie": name, version, logo and credits, with one button that closes it.
// Any number may be open; each destroys itself when closed.
class AboutWindow : public BWindow {
public:
    // mainFrame: the main window's frame, for placing the window when shown.
    explicit AboutWindow(BRect mainFrame);
    ~AboutWindow() override;

    void MessageReceived(BMessage* message) override;
    // Moves the window to its place by the main frame, then shows it.
    void Show() override;

private:
    AboutView* fView;
    BRect fMainFrame;
};
