#include "printing/PrintReviewWindow.h"

#include <cmath>

#include "platform/app/AppDefs.h"
#include "platform/app/BMessage.h"
#include "platform/interface/BScrollView.h"

namespace {

const BRect kFrame(0, 0, 630, 550);
// Room for the vertical scroll bar at the right; the page runs 30 below the window.
const float kScrollBarRoom = 14;
const float kPageBelowWindow = 30;

} // namespace

PrintReviewWindow::PrintReviewWindow(BRect mainFrame, int64 id, bool printMode, bool original,
                                     InvoiceLayout layout)
    : PrintReviewWindow(mainFrame, id, printMode, std::vector<bool>{original}, layout)
{
}

PrintReviewWindow::PrintReviewWindow(BRect mainFrame, int64 id, bool printMode, const std::vector<bool>& marks,
                                     InvoiceLayout layout)
    : BWindow(kFrame, "Drukuj...", B_FLOATING_WINDOW, B_NOT_RESIZABLE | B_NOT_ZOOMABLE),
      fMainFrame(mainFrame), fId(id)
{
    BRect viewFrame = Bounds();
    viewFrame.right -= kScrollBarRoom;
    viewFrame.bottom += kPageBelowWindow;
    fView = new PrintReviewView(viewFrame, fId, marks.empty() || marks.front(), layout);
    // The scroll bars reach the whole printed area, not only the first 580 units.
    const BRect area = fView->PrintArea();
    fView->ResizeTo(area.Width(), area.Height());
    AddChild(new BScrollView("scroll", fView, B_FOLLOW_LEFT | B_FOLLOW_TOP, 0, true, true,
                             B_FANCY_BORDER));
    // The preview has no buttons: Escape closes it, as its close box does.
    AddShortcut(B_ESCAPE, 0, new BMessage(B_QUIT_REQUESTED));
    if (printMode) {
        fView->Print(marks);
        PostMessage(B_QUIT_REQUESTED);
    }
}

PrintReviewWindow::~PrintReviewWindow() = default;

void PrintReviewWindow::Show()
{
    MoveTo(std::trunc(fMainFrame.right / 2) - int32(kFrame.Width()) / 2,
           std::trunc(fMainFrame.bottom / 2) - int32(kFrame.Height()) / 2);
    BWindow::Show();
}
