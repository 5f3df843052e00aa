#pragma once
#include "platform/interface/BWindow.h"

class PrintReviewView;

// The invoice page in a window: in preview mode a scrollable view of the page; in
// print mode the page is printed while the window is built, and the window closes
// itself at once.
class PrintReviewWindow : public BWindow {
public:
    // mainFrame: the main window's frame (places this window in Show).
    PrintReviewWindow(BRect mainFrame, int64 id, bool printMode, bool original);
    ~PrintReviewWindow() override;

    // Centres the window on (mainFrame.right / 2, mainFrame.bottom / 2) and shows it.
    void Show() override;

    PrintReviewView* PageView() const { return fView; }

private:
    BRect fMainFrame;
    int64 fId;
    PrintReviewView* fView;
};
