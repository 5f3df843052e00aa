/*
 * Asks which versions of an invoice are wanted and opens a PrintReviewWindow to print or preview
 * them. The check boxes send a message when toggled, and the action buttons are then enabled only
 * while a box is ticked. The choice is kept nowhere else: it is read from the boxes whenever a
 * message arrives. Printing ends by closing the dialog, while a preview leaves it open.
 */
#include "printing/PrintWindow.h"

#include <cmath>

#include "platform/app/AppDefs.h"
#include "platform/app/BMessage.h"
#include "platform/interface/BBox.h"
#include "platform/interface/BButton.h"
#include "platform/interface/BCheckBox.h"
#include "platform/interface/BStringView.h"
#include "printing/PrintReviewWindow.h"

namespace {

const BRect kFrame(0, 0, 300, 180);

} // namespace

PrintWindow::PrintWindow(BRect mainFrame, int64 id)
    : BWindow(kFrame, "Drukuj...", B_FLOATING_WINDOW, B_NOT_RESIZABLE | B_NOT_ZOOMABLE),
      fMainFrame(mainFrame), fId(id)
{
    CreateGUI();
    // Escape closes the dialog as "Anuluj" does.
    AddShortcut(B_ESCAPE, 0, new BMessage(B_QUIT_REQUESTED));
}

PrintWindow::~PrintWindow() = default;

void PrintWindow::CreateGUI()
{
    BView* background = new BView(Bounds(), "pguidraw", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
    background->SetViewColor(216, 216, 216);
    AddChild(background);

    BBox* box = new BBox(BRect(10, 10, 290, 170), nullptr, B_FOLLOW_LEFT | B_FOLLOW_TOP,
                         B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE_JUMP, B_FANCY_BORDER);
    background->AddChild(box);

    const uint32 leftTop = B_FOLLOW_LEFT | B_FOLLOW_TOP;
    const uint32 rightTop = B_FOLLOW_RIGHT | B_FOLLOW_TOP;
    box->AddChild(new BStringView(BRect(10, 10, 270, 30), "text",
                                  "Zaznacz, jaką fakturę chcesz wydrukować...", leftTop));
    fOriginal = new BCheckBox(BRect(20, 50, 200, 70), "original", "Drukuj fakturę (Oryginał)",
                              new BMessage(kMsgCheckChanged), leftTop);
    box->AddChild(fOriginal);
    fKopia = new BCheckBox(BRect(20, 80, 200, 100), "kopia", "Drukuj fakturę (Kopia)",
                           new BMessage(kMsgCheckChanged), leftTop);
    box->AddChild(fKopia);
    // This button sends the window's own quit request, so MessageReceived needs no case for it.
    box->AddChild(new BButton(BRect(10, 130, 90, 150), "anuluj", "Anuluj",
                              new BMessage(B_QUIT_REQUESTED), rightTop));
    fDrukuj = new BButton(BRect(100, 130, 180, 150), "drukuj", "Drukuj", new BMessage(kMsgPrint),
                          rightTop);
    box->AddChild(fDrukuj);
    fPodglad = new BButton(BRect(190, 130, 270, 150), "podglad", "Podgląd",
                           new BMessage(kMsgPreview), rightTop);
    box->AddChild(fPodglad);
    // Comes last because it uses all four controls. Both boxes start unticked, so both action
    // buttons start disabled.
    UpdateButtons();
}

void PrintWindow::UpdateButtons()
{
    const bool any = fOriginal->Value() == B_CONTROL_ON || fKopia->Value() == B_CONTROL_ON;
    fDrukuj->SetEnabled(any);
    fPodglad->SetEnabled(any);
}

void PrintWindow::Open(bool printMode, bool original)
{
    // A print-mode window prints while it is built and then closes by itself.
    (new PrintReviewWindow(fMainFrame, fId, printMode, original))->Show();
}

void PrintWindow::MessageReceived(BMessage* message)
{
    const bool original = fOriginal->Value() == B_CONTROL_ON;
    const bool kopia = fKopia->Value() == B_CONTROL_ON;
    switch (message->what) {
    case kMsgCheckChanged:
        UpdateButtons();
        break;
    case kMsgPrint:
        // With both boxes ticked, two windows are opened one after the other, each with its own
        // print job. The first job has ended before the second window is built, because printing
        // happens in the constructor.
        if (original)
            Open(true, true);
        if (kopia)
            Open(true, false);
        // Posted rather than closed directly, so this handler finishes before the dialog goes
        // away.
        PostMessage(B_QUIT_REQUESTED);
        break;
    case kMsgPreview:
        if (original || kopia)
            Open(false, original);
        break;
    default:
        BWindow::MessageReceived(message);
        break;
    }
}

void PrintWindow::Show()
{
    // For a main frame with right 1000 and bottom 700, the 300 by 180 dialog goes to 500 - 150 =
    // 350 and 350 - 90 = 260.
    MoveTo(std::trunc(fMainFrame.right / 2) - int32(kFrame.Width()) / 2,
           std::trunc(fMainFrame.bottom / 2) - int32(kFrame.Height()) / 2);
    BWindow::Show();
}
