#pragma once
#include <string>
#include <vector>

#include "platform/interface/BWindow.h"
#include "printing/PrintReviewView.h"

// The invoice page in a window: in preview mode a scrollable view of the page(s); in
// print mode the pages are printed while the window is built, and the window closes
// itself at once.
class PrintReviewWindow : public BWindow {
public:
    // mainFrame: the main window's frame (places this window in Show). marks: original
    // (true) and/or copy (false); printed in that order in one job, the first previewed.
    PrintReviewWindow(BRect mainFrame, int64 id, bool printMode, const std::vector<bool>& marks,
                      InvoiceLayout layout);
    PrintReviewWindow(BRect mainFrame, int64 id, bool printMode, bool original,
                      InvoiceLayout layout = InvoiceLayout::kClassic);
    ~PrintReviewWindow() override;

    // Centres the window on (mainFrame.right / 2, mainFrame.bottom / 2) and shows it.
    void Show() override;

    PrintReviewView* PageView() const { return fView; }

private:
    BRect fMainFrame;
    int64 fId;
    PrintReviewView* fView;
};
