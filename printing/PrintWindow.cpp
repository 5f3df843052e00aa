/*
 * Turns two check boxes and a layout menu into a PrintReviewWindow that prints or previews one
 * invoice. The controls only send messages; their state is read when a message is handled, so no
 * choice is kept in fields of its own. Both actions go through Open, which has LayoutFor settle
 * the layout before the new window is built. After a print the outcome is taken from that window's
 * view, posted to fReportTo if there is one, and the dialog closes; a preview leaves it open.
 */
#include "printing/PrintWindow.h"

#include <cmath>

#include "platform/app/AppDefs.h"
#include "platform/app/BLooper.h"
#include "platform/app/BMessage.h"
#include "platform/interface/BAlert.h"
#include "platform/interface/BBox.h"
#include "platform/interface/BButton.h"
#include "platform/interface/BCheckBox.h"
#include "platform/interface/BMenuField.h"
#include "platform/interface/BMenuItem.h"
#include "platform/interface/BPopUpMenu.h"
#include "platform/interface/BStringView.h"
#include "printing/PrintReviewWindow.h"

namespace {

const BRect kFrame(0, 0, 300, 180);
// "Wzór:" items, in the order shown; the first is the default.
const char* const kLayouts[] = {"Pełny", "Klasyczny"};

} // namespace

PrintWindow::PrintWindow(BRect mainFrame, int64 id, BLooper* reportTo)
    : BWindow(kFrame, "Drukuj...", B_FLOATING_WINDOW, B_NOT_RESIZABLE | B_NOT_ZOOMABLE),
      fMainFrame(mainFrame), fId(id), fReportTo(reportTo)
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
    BPopUpMenu* layouts = new BPopUpMenu("");
    // An item's place in the menu is its meaning: LayoutFor knows the classic layout by index 1,
    // so a change of order in kLayouts must be matched there.
    for (const char* label : kLayouts)
        layouts->AddItem(new BMenuItem(label, new BMessage(kMsgLayoutChosen)));
    layouts->ItemAt(0)->SetMarked(true);
    fLayout = new BMenuField(BRect(20, 104, 200, 124), "wzor", "Wzór:", layouts, leftTop);
    // The divider follows the label's measured width, two spaces included, so the menu starts just
    // after "Wzór:" whatever the font.
    fLayout->SetDivider(be_plain_font->StringWidth("Wzór:  "));
    box->AddChild(fLayout);
    box->AddChild(new BButton(BRect(10, 130, 90, 150), "anuluj", "Anuluj",
                              new BMessage(B_QUIT_REQUESTED), rightTop));
    fDrukuj = new BButton(BRect(100, 130, 180, 150), "drukuj", "Drukuj", new BMessage(kMsgPrint),
                          rightTop);
    box->AddChild(fDrukuj);
    fPodglad = new BButton(BRect(190, 130, 270, 150), "podglad", "Podgląd",
                           new BMessage(kMsgPreview), rightTop);
    box->AddChild(fPodglad);
    // Comes last, since it reads both check boxes and sets both buttons, which must exist by then.
    UpdateButtons();
}

void PrintWindow::UpdateButtons()
{
    const bool any = fOriginal->Value() == B_CONTROL_ON || fKopia->Value() == B_CONTROL_ON;
    fDrukuj->SetEnabled(any);
    fPodglad->SetEnabled(any);
}

InvoiceLayout PrintWindow::LayoutFor(bool printMode) const
{
    // Anything but the second item, no marked item included, means the full layout.
    if (fLayout->Menu()->FindMarkedIndex() != 1)
        return InvoiceLayout::kFull;
    // A throwaway view, never put in a window, measures the page. Its 616 by 580 frame is the one
    // PrintReviewWindow gives its own view (630 - 14 and 550 + 30), so both have the same limit: a
    // drawing that ends at 780 fits, one that ends at 781 does not.
    if (PrintReviewView(BRect(0, 0, 616, 580), fId, true).FitsPrintArea())
        return InvoiceLayout::kClassic;
    const std::string text = std::string("Faktura ma za dużo pozycji, by zmieścić się na stronie wzoru „Klasyczny”. ") +
                             (printMode ? "Zostanie wydrukowana" : "Podgląd pokaże ją") + " we wzorze „Pełny”.";
    (new BAlert("Kolvex", text.c_str(), "OK", nullptr, nullptr, 0, B_INFO_ALERT))->Go();
    return InvoiceLayout::kFull;
}

void PrintWindow::Open(bool printMode, const std::vector<bool>& marks)
{
    // A print-mode window prints while it is built and then closes by itself.
    PrintReviewWindow* window = new PrintReviewWindow(fMainFrame, fId, printMode, marks, LayoutFor(printMode));
    // Printing is over once the constructor returns, so the result can be read here. It must be
    // read before Show: in print mode the window already has its own quit request waiting, and
    // this reference points into its view.
    const std::string& printed = window->PageView()->Printed();
    // A cancelled or abandoned print leaves the text empty, and then nothing is reported.
    if (printMode && fReportTo != nullptr && !printed.empty()) {
        BMessage report(kMsgPrinted);
        report.AddString("text", printed);
        fReportTo->PostMessage(&report);
    }
    window->Show();
}

void PrintWindow::MessageReceived(BMessage* message)
{
    const bool original = fOriginal->Value() == B_CONTROL_ON;
    const bool kopia = fKopia->Value() == B_CONTROL_ON;
    switch (message->what) {
    case kMsgCheckChanged:
        UpdateButtons();
        break;
    case kMsgPrint: {
        // Both in one job: one page set-up, one file of the original's pages and the copy's.
        std::vector<bool> marks;
        // Both boxes checked give {true, false}, the original's pages before the copy's.
        if (original)
            marks.push_back(true);
        if (kopia)
            marks.push_back(false);
        if (!marks.empty())
            Open(true, marks);
        // The dialog closes even when the page set-up was cancelled and nothing went out.
        PostMessage(B_QUIT_REQUESTED);
        break;
    }
    case kMsgPreview:
        // With both boxes checked this passes {true}; with only the copy checked, {false}.
        if (original || kopia)
            Open(false, {original});
        break;
    // Nothing to do yet: LayoutFor reads the marked item when a print or preview is asked for.
    case kMsgLayoutChosen:
        break;
    default:
        BWindow::MessageReceived(message);
        break;
    }
}

void PrintWindow::Show()
{
    // Only the main frame's right and bottom edges count: a right edge of 1025 gives 512 - 150 =
    // 362, a bottom of 700 gives 350 - 90 = 260.
    MoveTo(std::trunc(fMainFrame.right / 2) - int32(kFrame.Width()) / 2,
           std::trunc(fMainFrame.bottom / 2) - int32(kFrame.Height()) / 2);
    BWindow::Show();
}
