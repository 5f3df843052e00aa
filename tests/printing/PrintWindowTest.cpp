// The print choice dialog and the preview / print windows it opens, driven as a user.
#include <gtest/gtest.h>

#include "InvoiceFixture.h"
#include "platform/interface/BBox.h"
#include "platform/interface/BButton.h"
#include "platform/interface/BCheckBox.h"
#include "platform/interface/BMenu.h"
#include "platform/interface/BMenuField.h"
#include "platform/interface/BMenuItem.h"
#include "platform/interface/BScrollView.h"
#include "platform/interface/BStringView.h"
#include "platform/print/ScriptedPrintService.h"
#include "printing/PrintReviewView.h"
#include "printing/PrintReviewWindow.h"
#include "printing/PrintWindow.h"
#include "tests/support/PaintCounter.h"

namespace {

// The odd right and bottom edges give fractional halves, 400.5 and 300.5, so the position checks
// below can tell truncation from rounding up.
const BRect kMainFrame(0, 0, 801, 601);

// Gives each test a shown dialog for a stored one-line invoice, with a scripted service standing
// where the print service goes. A test may close the dialog itself; fDialog is not cleared then,
// so from that point it is passed to kt::IsLive and nothing else.
class PrintWindowTest : public InvoiceFixture {
protected:
    void SetUp() override
    {
        // The order matters: the base fixture comes first because AddInvoice belongs to it, the
        // service goes in before any window that could start a job exists, and the dialog is built
        // last because it takes the invoice's id.
        InvoiceFixture::SetUp();
        fService.Install();
        fId = AddInvoice(InvoiceRow(), {{"Usługa", "1", "usł.", "100.00", "23"}});
        fDialog = new PrintWindow(kMainFrame, fId);
        fDialog->Show();
        // Lets the messages that Show leaves behind be handled, so the tests find a settled
        // dialog.
        kt::RunUntilIdle();
    }

    // Toggles rather than sets: a second call with the same name clears the box again, which
    // several tests rely on.
    void Check(const char* name)
    {
        kt::Click(kt::FindView(fDialog, name));
        kt::RunUntilIdle();
    }

    // The click may close the dialog ("anuluj" and "drukuj" do), so look up no views in fDialog
    // afterwards without asking kt::IsLive.
    void Press(const char* name)
    {
        kt::Click(kt::FindView(fDialog, name));
        kt::RunUntilIdle();
    }

    // Filters the open windows by type at the moment of the call. The pointers are not owned and
    // go stale when a window closes, so the tests ask again after each step that opens or closes
    // one.
    static std::vector<PrintReviewWindow*> ReviewWindows()
    {
        std::vector<PrintReviewWindow*> found;
        for (BWindow* window : kt::Windows()) {
            if (auto* review = dynamic_cast<PrintReviewWindow*>(window))
                found.push_back(review);
        }
        return found;
    }

    // The mark drawn on each job's page, in job order.
    std::vector<std::string> PrintedMarks() const
    {
        // Matches whole strings, the leading space included, so captions that merely contain such
        // a word do not count. The result runs across jobs and pages: one job with an original and
        // a copy gives two marks, in page order.
        std::vector<std::string> marks;
        for (const ScriptedPrintService::Job& job : fService.Jobs()) {
            // A job left uncommitted fails the test here, yet its marks are still collected, so
            // the caller's comparison reports them too.
            EXPECT_TRUE(job.committed);
            for (const ScriptedPrintService::Page& page : job.pages) {
                for (const DrawCall& call : page.calls) {
                    if (call.text == " (ORYGINAŁ)" || call.text == " (KOPIA)")
                        marks.push_back(call.text);
                }
            }
        }
        return marks;
    }

    ScriptedPrintService fService;
    int64 fId = 0;
    PrintWindow* fDialog = nullptr;
};

// Compares the whole string and its case. The layout test depends on that: "Faktura VAT" heads the
// full page and "FAKTURA VAT" the classic one.
bool HasText(const std::vector<DrawCall>& calls, const std::string& text)
{
    for (const DrawCall& call : calls)
        if (call.kind == DrawCall::kDrawString && call.text == text)
            return true;
    return false;
}

TEST_F(PrintWindowTest, ControlsAsTheDialogLaysThemOut)
{
    EXPECT_STREQ(fDialog->Title(), "Drukuj...");
    EXPECT_EQ(fDialog->Type(), B_FLOATING_WINDOW);
    EXPECT_TRUE(fDialog->Flags() & B_NOT_RESIZABLE);
    EXPECT_TRUE(fDialog->Flags() & B_NOT_ZOOMABLE);
    EXPECT_EQ(fDialog->Bounds(), BRect(0, 0, 300, 180));
    // Placed from the main frame: (trunc(801 / 2) - 150, trunc(601 / 2) - 90).
    EXPECT_EQ(fDialog->Frame().LeftTop(), BPoint(250, 210));

    // Checked with ASSERT because the next line dereferences it.
    BView* background = kt::FindView(fDialog, "pguidraw");
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->ViewColor(), make_color(216, 216, 216));

    struct Control {
        const char* name;
        BRect frame;
        const char* label;
        uint32 command;
        bool enabled;
    };
    // Frames are relative to the box that holds the controls. With that box at (10, 10),
    // "original" at (20, 50) starts at (30, 60) in the box's own parent. The print and preview
    // buttons start disabled because neither check box is on yet.
    const Control kControls[] = {
        {"original", BRect(20, 50, 200, 70), "Drukuj fakturę (Oryginał)", 'mchs', true},
        {"kopia", BRect(20, 80, 200, 100), "Drukuj fakturę (Kopia)", 'mchs', true},
        {"anuluj", BRect(10, 130, 90, 150), "Anuluj", B_QUIT_REQUESTED, true},
        {"drukuj", BRect(100, 130, 180, 150), "Drukuj", 'mprd', false},
        {"podglad", BRect(190, 130, 270, 150), "Podgląd", 'mpvi', false},
    };
    for (const Control& c : kControls) {
        // Looked up as BControl, the common base of the check boxes and buttons, so one loop can
        // check label, command, state and value for both kinds.
        auto* control = kt::Find<BControl>(fDialog, c.name);
        ASSERT_NE(control, nullptr) << c.name;
        EXPECT_EQ(control->Frame(), c.frame) << c.name;
        EXPECT_STREQ(control->Label(), c.label) << c.name;
        EXPECT_EQ(control->Command(), c.command) << c.name;
        EXPECT_EQ(control->IsEnabled(), c.enabled) << c.name;
        EXPECT_EQ(control->Value(), B_CONTROL_OFF) << c.name;
        // The cast also proves the parentage: a control hung directly on the background gives null
        // here and stops the test.
        auto* box = dynamic_cast<BBox*>(control->Parent());
        ASSERT_NE(box, nullptr) << c.name;
        EXPECT_EQ(box->Frame(), BRect(10, 10, 290, 170));
    }
    auto* layout = kt::Find<BMenuField>(fDialog, "wzor");
    ASSERT_NE(layout, nullptr);
    EXPECT_STREQ(layout->Label(), "Wzór:");
    EXPECT_EQ(layout->Frame(), BRect(20, 104, 200, 124));
    ASSERT_EQ(layout->Menu()->CountItems(), 2);
    EXPECT_STREQ(layout->Menu()->ItemAt(0)->Label(), "Pełny");
    EXPECT_STREQ(layout->Menu()->ItemAt(1)->Label(), "Klasyczny");
    // The full layout is marked from the start, so a user who never opens the menu prints with it.
    EXPECT_EQ(layout->Menu()->FindMarkedIndex(), 0);
    auto* text = kt::Find<BStringView>(fDialog, "text");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Frame(), BRect(10, 10, 270, 30));
    EXPECT_STREQ(text->Text(), "Zaznacz, jaką fakturę chcesz wydrukować...");
}

TEST_F(PrintWindowTest, ActionButtonsFollowTheCheckBoxes)
{
    BView* drukuj = kt::FindView(fDialog, "drukuj");
    BView* podglad = kt::FindView(fDialog, "podglad");
    // One box is enough to enable both actions, whichever box it is.
    Check("kopia");
    EXPECT_TRUE(kt::IsEnabled(drukuj));
    EXPECT_TRUE(kt::IsEnabled(podglad));
    // After these two clicks the original is on and the copy off again. The buttons must stay
    // enabled, which fails if they merely follow the box clicked last; they go off when the second
    // box is cleared too.
    Check("original");
    Check("kopia");
    EXPECT_TRUE(kt::IsEnabled(drukuj));
    Check("original");
    EXPECT_FALSE(kt::IsEnabled(drukuj));
    EXPECT_FALSE(kt::IsEnabled(podglad));
}

TEST_F(PrintWindowTest, OriginalAndCopyGoInOneJobAndOneFile)
{
    // Makes the scripted jobs leave PDF files in the test's folder, so the pages of the one file
    // can be counted below.
    fService.CapturePdfIn(fFolder);
    Check("original");
    Check("kopia");
    Press("drukuj");

    // Two marks but one page set-up: the user is asked once for the whole job. The ASSERT also
    // guards the index on the next line.
    ASSERT_EQ(fService.SetupCalls().size(), 1u);
    EXPECT_EQ(fService.SetupCalls()[0].jobName, "Faktura setting...");
    // The set-up starts from an empty message, with no settings carried in from elsewhere.
    EXPECT_TRUE(fService.SetupCalls()[0].given.IsEmpty());
    ASSERT_EQ(fService.Jobs().size(), 1u);
    EXPECT_EQ(fService.Jobs()[0].document, "Faktura 0007-2024");
    // The original comes before the copy, in the order of the pages within the single job.
    EXPECT_EQ(PrintedMarks(), (std::vector<std::string>{" (ORYGINAŁ)", " (KOPIA)"}));
    EXPECT_EQ(PdfPages(fService.Jobs()[0].pdf), 2);
    // The dialog and the print window have closed.
    EXPECT_FALSE(kt::IsLive(fDialog));
    EXPECT_TRUE(ReviewWindows().empty());
}

TEST_F(PrintWindowTest, CancellingTheOnePageSetupPrintsNeither)
{
    // Has to be queued before the press, since the page set-up is asked for while the click is
    // being handled.
    fService.QueueCancel();
    Check("original");
    Check("kopia");
    Press("drukuj");

    // A count of one shows that the copy does not ask again after the original's set-up was
    // refused.
    EXPECT_EQ(fService.SetupCalls().size(), 1u);
    EXPECT_TRUE(fService.Jobs().empty());
    EXPECT_FALSE(kt::IsLive(fDialog));
}

// "Wzór:": the full layout unless the classic one is chosen; a classic page its lines
// would run past is said and printed full. The file is named after the invoice.
TEST_F(PrintWindowTest, TheLayoutChosenIsPrinted)
{
    // A null layout leaves the menu untouched and so tests the default. The mark is the name of
    // the check box to click, and said tells whether the fallback alert is expected.
    struct Case {
        const char* layout;
        int lines;
        const char* forma;
        const char* mark;
        const char* title; // what the page starts with
        bool said;
    };
    // The pairs sit on both sides of the limit of 780. With the payment block, 22 lines put the
    // lowest caption at 175 + 260 + 330 = 765, and 23 put it at 780, where its descenders run
    // past. Without the block, 25 lines give 140 + 260 + 375 = 775 and 26 give 790. The last case
    // has as many lines but asks for the full layout, so nothing is said.
    const Case cases[] = {
        {nullptr, 1, "1", "kopia", "Faktura VAT", false},
        {"Klasyczny", 1, "1", "original", "FAKTURA VAT", false},
        // The lowest caption at 175 + 260 + 15 n and its descenders: 22 lines fit above 780.
        {"Klasyczny", 22, "1", "original", "FAKTURA VAT", false},
        {"Klasyczny", 23, "1", "original", "Faktura VAT", true},
        // Without the payment block the table starts at 140.
        {"Klasyczny", 25, "0", "original", "FAKTURA VAT", false},
        {"Klasyczny", 26, "0", "original", "Faktura VAT", true},
        {"Pełny", 26, "0", "original", "Faktura VAT", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.layout ? c.layout : "default") + ", " + std::to_string(c.lines));
        // The cases share one service and one alert log. Without clearing both, the counts below
        // would include the earlier cases' jobs and alerts.
        fService.Reset();
        fAlerts->Clear();
        InvoiceRow invoice;
        invoice.numer = "0012/2027";
        invoice.forma = c.forma;
        // A dialog of its own for each case, because printing closes it. The one from SetUp stays
        // open and unused here.
        auto* dialog = new PrintWindow(kMainFrame, AddInvoice(invoice, std::vector<LineRow>(size_t(c.lines), {"Usługa", "1", "usł.", "100.00", "23"})));
        dialog->Show();
        kt::RunUntilIdle();
        if (c.layout != nullptr)
            kt::Choose(kt::Find<BMenuField>(dialog, "wzor")->Menu()->FindItem(c.layout));
        kt::RunUntilIdle();
        kt::Click(kt::FindView(dialog, c.mark));
        kt::RunUntilIdle();
        kt::Click(kt::FindView(dialog, "drukuj"));
        kt::RunUntilIdle();
        ASSERT_EQ(fService.Jobs().size(), 1u);
        const ScriptedPrintService::Job& job = fService.Jobs()[0];
        // The slash in the number becomes a dash in the document name, and a copy printed alone
        // gets a suffix. Wrapping "kopia" in std::string makes this a comparison of text; two
        // plain pointers would compare addresses.
        EXPECT_EQ(job.document, std::string("Faktura 0012-2027") + (c.mark == std::string("kopia") ? " (kopia)" : ""));
        // Guards pages[0] on the next line.
        ASSERT_FALSE(job.pages.empty());
        EXPECT_TRUE(HasText(job.pages[0].calls, c.title));
        // An ASSERT, because reading the last alert makes sense only if there is one.
        ASSERT_EQ(fAlerts->Count(), c.said ? 1u : 0u);
        if (c.said) {
            EXPECT_EQ(fAlerts->Last().text,
                      "Faktura ma za dużo pozycji, by zmieścić się na stronie wzoru „Klasyczny”. Zostanie "
                      "wydrukowana we wzorze „Pełny”.");
        }
    }
}

TEST_F(PrintWindowTest, PrintClosesTheDialogEvenWhenCancelled)
{
    // The cancelled set-up leaves no job, but the dialog and the print window it opened must both
    // be gone all the same.
    fService.QueueCancel();
    Check("original");
    Press("drukuj");

    EXPECT_EQ(fService.SetupCalls().size(), 1u);
    EXPECT_TRUE(fService.Jobs().empty());
    EXPECT_FALSE(kt::IsLive(fDialog));
    EXPECT_TRUE(ReviewWindows().empty());
}

TEST_F(PrintWindowTest, PreviewOpensOnlyTheOriginalAndKeepsTheDialog)
{
    // With both boxes on, the original wins and a single preview opens.
    Check("original");
    Check("kopia");
    Press("podglad");

    const std::vector<PrintReviewWindow*> previews = ReviewWindows();
    ASSERT_EQ(previews.size(), 1u);
    EXPECT_TRUE(kt::IsLive(fDialog));
    // Previewing does not ask for a page set-up; that belongs to printing.
    EXPECT_TRUE(fService.SetupCalls().empty());
    EXPECT_NE(kt::Record(previews[0]->PageView()).FindString(" (ORYGINAŁ)"), nullptr);

    // With only the copy checked, the next preview is the copy's.
    Check("original");
    // The click before this turned the original off, leaving the copy on. The first preview is
    // still open, so the new one is second in the list.
    Press("podglad");
    ASSERT_EQ(ReviewWindows().size(), 2u);
    EXPECT_NE(kt::Record(ReviewWindows()[1]->PageView()).FindString(" (KOPIA)"), nullptr);
}

TEST_F(PrintWindowTest, CancelClosesTheDialog)
{
    // The button carries B_QUIT_REQUESTED, so cancelling takes the window's normal way of closing
    // and opens nothing.
    Press("anuluj");
    EXPECT_FALSE(kt::IsLive(fDialog));
    EXPECT_TRUE(ReviewWindows().empty());
}

TEST_F(PrintWindowTest, EscapeClosesTheDialogAndThenThePreview)
{
    Check("original");
    Press("podglad");
    ASSERT_EQ(ReviewWindows().size(), 1u);
    PrintReviewWindow* preview = ReviewWindows()[0];

    // The preview was opened last, so the dialog is brought forward before it gets the key.
    fDialog->Activate();
    kt::RunUntilIdle();
    // The key goes to a check box, not to the window itself, so Escape must work while a control
    // is being used.
    kt::Press(kt::FindView(fDialog, "original"), kt::Key::Escape);
    kt::RunUntilIdle();
    EXPECT_FALSE(kt::IsLive(fDialog));
    // Fatal on failure, because the preview is dereferenced right after.
    ASSERT_TRUE(kt::IsLive(preview)) << "the preview outlives the dialog";

    preview->Activate();
    kt::RunUntilIdle();
    kt::Press(preview->PageView(), kt::Key::Escape);
    kt::RunUntilIdle();
    EXPECT_FALSE(kt::IsLive(preview));
    EXPECT_TRUE(fService.Jobs().empty()) << "nothing printed";
}

using PreviewTest = InvoiceFixture;

TEST_F(PreviewTest, PreviewWindowScrollsOverThePrintedArea)
{
    const int64 id = AddInvoice(InvoiceRow(), {});
    // The third argument chooses the mode: false opens a preview, while true prints from the
    // constructor, as the print mode test below shows.
    auto* preview = new PrintReviewWindow(kMainFrame, id, false, true);
    preview->Show();
    kt::RunUntilIdle();

    EXPECT_STREQ(preview->Title(), "Drukuj...");
    EXPECT_EQ(preview->Bounds(), BRect(0, 0, 630, 550));
    // (trunc(801 / 2) - 315, trunc(601 / 2) - 275)
    EXPECT_EQ(preview->Frame().LeftTop(), BPoint(85, 25));
    auto* scroll = kt::Find<BScrollView>(preview, "scroll");
    ASSERT_NE(scroll, nullptr);
    EXPECT_TRUE(scroll->HasHorizontalScrollBar());
    EXPECT_TRUE(scroll->HasVerticalScrollBar());
    EXPECT_EQ(scroll->Border(), B_FANCY_BORDER);
    BView* page = kt::FindView(preview, "printview");
    ASSERT_EQ(page, preview->PageView());
    EXPECT_EQ(scroll->Target(), page);
    EXPECT_EQ(scroll->ResizingMode(), B_FOLLOW_LEFT | B_FOLLOW_TOP);
    EXPECT_EQ(page->ResizingMode(), B_FOLLOW_ALL_SIDES);
    // Without this flag a BView's Draw is not called and the preview would stay blank.
    EXPECT_TRUE(page->Flags() & B_WILL_DRAW);
    // The page's own frame is (0, 0)-(616, 580); printing takes it 200 lower.
    EXPECT_EQ(preview->PageView()->PrintArea(), BRect(0, 0, 616, 780));
    // The view may be larger than the printed area but not smaller, or part of what prints could
    // not be seen.
    EXPECT_GE(page->Bounds().Width(), 616);
    EXPECT_GE(page->Bounds().Height(), 780);

    // The bottom-right corner of the printed area can be scrolled into view.
    scroll->ScrollTo(BPoint(616, 780));
    kt::RunUntilIdle();
    // The corner was asked for as the scroll position. What counts is that it ends up visible,
    // wherever the scrolling stops.
    const BRect visible = scroll->VisibleBounds();
    EXPECT_TRUE(visible.Contains(BPoint(616, 780)))
        << visible.left << "," << visible.top << " - " << visible.right << "," << visible.bottom;
}

TEST_F(PreviewTest, LongInvoiceLetsThePreviewScrollToItsSignatures)
{
    // Thirty lines take the page past the 780 that is printed, so the preview's height and the
    // print area must differ here.
    std::vector<LineRow> lines(30, LineRow{"Pozycja", "1", "szt.", "10.00", "8"});
    auto* preview = new PrintReviewWindow(kMainFrame, AddInvoice(InvoiceRow(), lines), false, true);
    preview->Show();
    // The page is drawn once, then the pending work runs, so its height is read only after the
    // lines have been laid out.
    kt::Record(preview->PageView());
    kt::RunUntilIdle();
    // The lowest caption stands at 175 + 260 + 15 * 30 = 885.
    EXPECT_GT(preview->PageView()->Bounds().Height(), 885);
    // Printing still takes the page's area only.
    EXPECT_EQ(preview->PageView()->PrintArea(), BRect(0, 0, 616, 780));
}

TEST_F(PreviewTest, IdlePreviewIsNotDrawnAgain)
{
    auto* preview = new PrintReviewWindow(kMainFrame, AddInvoice(InvoiceRow(), {}), false, true);
    // Attached before Show, so that the first painting is counted.
    kt::PaintCounter paints(preview->PageView());
    preview->Show();
    kt::RunUntilIdle();
    EXPECT_GE(paints.Count(), 1) << "drawn when shown";
    // Every drawing of the page reads the data file: idle, it must not be drawn again.
    paints.Reset();
    kt::IdleFor(20);
    // Leaves room for a stray repaint. A page that asked for a new drawing from within its own
    // Draw would climb past two during the wait.
    EXPECT_LE(paints.Count(), 2);
}

TEST_F(PreviewTest, PrintModeWindowPrintsWhileBuiltAndClosesItself)
{
    // PreviewTest has no service of its own. This one must be installed before the window is
    // created, because the constructor already prints.
    ScriptedPrintService service;
    service.Install();
    auto* window = new PrintReviewWindow(kMainFrame, AddInvoice(InvoiceRow(), {}), true, false);
    // Printed before Show: the constructor ran the whole job.
    ASSERT_EQ(service.Jobs().size(), 1u);
    EXPECT_TRUE(service.Jobs()[0].committed);
    window->Show();
    kt::RunUntilIdle();
    // The window closes once its messages are run, so it is still valid for the Show call above.
    EXPECT_FALSE(kt::IsLive(window));
}

} // namespace
