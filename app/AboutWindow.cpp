/*
 * Wraps the drawing view in a fixed-size window whose button and Escape key send the same command,
 * which is turned into a quit request. The main window's frame is only stored at construction and
 * used when the window is shown.
 */
#include "app/AboutWindow.h"

#include "app/AboutView.h"
#include "app/WindowPlacement.h"
#include "platform/app/AppDefs.h"
#include "platform/interface/BButton.h"

namespace {
const BRect kWindowFrame(0, 0, 250, 200);
} // namespace

AboutWindow::AboutWindow(BRect mainFrame)
    : BWindow(kWindowFrame, "O programie", B_FLOATING_WINDOW, B_NOT_RESIZABLE | B_NOT_ZOOMABLE,
              B_CURRENT_WORKSPACE),
      fView(new AboutView(kWindowFrame)),
      fMainFrame(mainFrame)
{
    // The view fills the whole window, but its Draw paints only the panel, so this grey is what
    // shows around the panel and behind the button.
    fView->SetViewColor(212, 212, 212);
    AddChild(fView);
    // Added after the drawing view, so it lies in front of it.
    AddChild(new BButton(BRect(180, 170, 240, 180), "pok", "OK", new BMessage(kMsgAboutOk),
                         B_FOLLOW_LEFT | B_FOLLOW_TOP));
    // Escape closes it as "OK" does.
    AddShortcut(B_ESCAPE, 0, new BMessage(kMsgAboutOk));
}

AboutWindow::~AboutWindow() = default;

void AboutWindow::MessageReceived(BMessage* message)
{
    if (message->what == kMsgAboutOk)
        PostMessage(B_QUIT_REQUESTED);
    else
        BWindow::MessageReceived(message);
}

void AboutWindow::Show()
{
    MoveTo(PlaceFromMainFrame(fMainFrame, kWindowFrame));
    BWindow::Show();
}
