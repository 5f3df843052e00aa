// Views: inclusive frames, children, resizing modes, fonts and the recorder.
#include <gtest/gtest.h>

#include <QWidget>

#include "platform/interface/BControl.h"
#include "platform/interface/BView.h"
#include "platform/interface/BWindow.h"
#include "platform/interface/DrawRecorder.h"
#include "tests/support/TestSupport.h"

namespace {

using ViewTest = kt::GuiTest;

// Edges 0 to 250 cover 251 pixels, so a Qt size is one more than the BRect width and height.
TEST_F(ViewTest, FrameIsInclusive)
{
    BView view(BRect(0, 0, 250, 200), "v", B_FOLLOW_NONE, 0);
    EXPECT_EQ(view.Peer()->size(), QSize(251, 201));
    EXPECT_EQ(view.Bounds(), BRect(0, 0, 250, 200));
    view.MoveTo(180, 170);
    // ResizeTo takes edge distances, not pixel counts: 180 + 60 puts the right edge at 240, and
    // the peer is 61 pixels wide.
    view.ResizeTo(60, 10);
    EXPECT_EQ(view.Frame(), BRect(180, 170, 240, 180));
    EXPECT_EQ(view.Peer()->geometry(), QRect(180, 170, 61, 11));
}

TEST_F(ViewTest, AddChildReparentsThePeerAndRemoveChildGivesItBack)
{
    auto* window = new BWindow(BRect(0, 0, 300, 300), "w", B_TITLED_WINDOW, 0);
    auto* parent = new BView(BRect(10, 10, 200, 200), "parent", B_FOLLOW_NONE, 0);
    auto* child = new BView(BRect(5, 6, 20, 30), "child", B_FOLLOW_NONE, 0);
    window->AddChild(parent);
    parent->AddChild(child);
    EXPECT_EQ(child->Peer()->parentWidget(), parent->Peer());
    EXPECT_EQ(child->Parent(), parent);
    EXPECT_EQ(child->Window(), window);
    // The frame is relative to the parent view, not the window: 5 to 20 is 16 pixels and 6 to 30
    // is 25.
    EXPECT_EQ(child->Peer()->geometry(), QRect(5, 6, 16, 25));
    // The window has not been shown, so isVisible() would be false; isVisibleTo asks whether the
    // child would appear along with it.
    EXPECT_TRUE(child->Peer()->isVisibleTo(window->Peer()));

    EXPECT_TRUE(parent->RemoveChild(child));
    EXPECT_EQ(child->Parent(), nullptr);
    EXPECT_EQ(child->Window(), nullptr);
    EXPECT_EQ(child->Looper(), nullptr);
    EXPECT_EQ(window->FindView("child"), nullptr);
    // A removed child belongs to the caller again, so it is deleted here, while the parent stays
    // in the window.
    delete child;
}

// One row of the resizing table: a follow mode and the frame it should give.
struct FollowCase {
    const char* name;
    uint32 mode;
    BRect expected; // child frame after the parent grew by 100 x 50
};

TEST_F(ViewTest, ResizingModesFollowTheParent)
{
    const BRect start(10, 20, 49, 39);
    const FollowCase cases[] = {
        {"none (left top)", B_FOLLOW_NONE, start},
        {"left top", B_FOLLOW_LEFT | B_FOLLOW_TOP, start},
        {"right", B_FOLLOW_RIGHT | B_FOLLOW_TOP, BRect(110, 20, 149, 39)},
        {"left right", B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP, BRect(10, 20, 149, 39)},
        {"bottom", B_FOLLOW_LEFT | B_FOLLOW_BOTTOM, BRect(10, 70, 49, 89)},
        {"top bottom", B_FOLLOW_LEFT | B_FOLLOW_TOP_BOTTOM, BRect(10, 20, 49, 89)},
        {"all sides", B_FOLLOW_ALL_SIDES, BRect(10, 20, 149, 89)},
        {"centre", B_FOLLOW_H_CENTER | B_FOLLOW_V_CENTER, BRect(60, 45, 99, 64)},
    };
    for (const FollowCase& c : cases) {
        BView parent(BRect(0, 0, 199, 99), "parent", B_FOLLOW_NONE, 0);
        auto* child = new BView(start, "child", c.mode, 0);
        parent.AddChild(child);
        parent.ResizeBy(100, 50);
        // An edge that follows the far side moves by the full growth, 100 across or 50 down, and a
        // centred child by half. For "right" the edges 10 and 49 become 110 and 149; for "centre"
        // they become 60 and 99, and top 20 becomes 45.
        EXPECT_EQ(child->Frame(), c.expected) << c.name;
        EXPECT_EQ(child->Peer()->geometry(), QRect(int(c.expected.left), int(c.expected.top),
                                                   int(c.expected.Width()) + 1,
                                                   int(c.expected.Height()) + 1))
            << c.name;
    }
}

TEST_F(ViewTest, ResizingAWindowResizesItsViewsByTheirModes)
{
    auto* window = new BWindow(BRect(0, 0, 399, 299), "w", B_TITLED_WINDOW, 0);
    auto* filler = new BView(window->Bounds(), "filler", B_FOLLOW_ALL_SIDES, 0);
    auto* status = new BView(BRect(0, 284, 399, 299), "status", B_FOLLOW_LEFT_RIGHT | B_FOLLOW_BOTTOM, 0);
    // The status bar hangs below the filler, so a window resize has to pass through two levels to
    // reach it.
    filler->AddChild(status);
    window->AddChild(filler);
    window->ResizeTo(499, 349);
    EXPECT_EQ(filler->Frame(), BRect(0, 0, 499, 349));
    // The window grew by 100 x 50: the bar widens to 499 and moves from 284 to 334, keeping its 16
    // rows.
    EXPECT_EQ(status->Frame(), BRect(0, 334, 499, 349));
    // A user resize arrives as a Qt resize of the shown peer.
    window->Show();
    // Qt counts pixels, so 600 x 400 gives edges of 599 and 399, and the bar starts at 399 - 15 =
    // 384.
    window->Peer()->resize(600, 400);
    kt::RunUntilIdle();
    EXPECT_EQ(filler->Frame(), BRect(0, 0, 599, 399));
    EXPECT_EQ(status->Frame(), BRect(0, 384, 599, 399));
}

// Draws the way the printed page does: fonts copied from the system fonts.
class PageLikeView : public BView {
public:
    PageLikeView() : BView(BRect(0, 0, 615, 800), "printview", B_FOLLOW_ALL, B_WILL_DRAW) {}
    void Draw(BRect) override
    {
        // Changing a copy leaves the shared system font at its size of 10, which
        // StringWidthFollowsTheFont expects.
        BFont p(be_plain_font);
        p.SetSize(18);
        p.SetFace(B_BOLD_FACE);
        SetFont(&p);
        DrawString("FAKTURA VAT", BPoint(30, 28));
        DrawString(" (ORYGINAŁ)", BPoint(160, 27));
        BFont f(be_fixed_font);
        f.SetSize(11);
        SetFont(&f);
        SetHighColor(255, 0, 0);
        DrawString("1 szt.");
        StrokeLine(BPoint(20, 300), BPoint(595, 300));
    }
};

TEST_F(ViewTest, RecorderKeepsTextPositionFontAndColour)
{
    PageLikeView view;
    DrawRecorder recorder;
    // The view belongs to no window and is not shown; its drawing calls can be recorded all the
    // same.
    recorder.Record(&view);
    EXPECT_EQ(recorder.Texts(), (std::vector<std::string>{"FAKTURA VAT", " (ORYGINAŁ)", "1 szt."}));

    const DrawCall* title = recorder.FindString("FAKTURA VAT");
    // A missing string gives a null pointer, so the test must stop here before reading the call's
    // fields.
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->a, BPoint(30, 28));
    // The recorder reports a concrete family name, so this check depends on the font that
    // be_plain_font stands for.
    EXPECT_EQ(title->family, "Liberation Sans");
    EXPECT_TRUE(title->IsBold());
    EXPECT_EQ(title->size, 18);

    const DrawCall* mark = recorder.FindString(" (ORYGINAŁ)");
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->a, BPoint(160, 27));

    // Drawn at the pen, which the previous string moved by its width.
    const DrawCall* row = recorder.FindString("1 szt.");
    ASSERT_NE(row, nullptr);
    // Rebuilds the font in force when the mark was drawn. The pen moved by the width in bold 18,
    // not in the fixed 11 set before the row was drawn.
    BFont bold(be_plain_font);
    bold.SetSize(18);
    bold.SetFace(B_BOLD_FACE);
    EXPECT_FLOAT_EQ(row->a.x, 160 + bold.StringWidth(" (ORYGINAŁ)"));
    // Guards the line above, which would also hold if both widths were 0 and the pen had not
    // moved.
    EXPECT_GT(bold.StringWidth(" (ORYGINAŁ)"), 50);
    EXPECT_EQ(row->family, "DejaVu Sans Mono");
    EXPECT_FALSE(row->IsBold());
    EXPECT_EQ(row->size, 11);
    // The colour was set after the two title strings, so the recorder has to store the state with
    // the call.
    EXPECT_EQ(row->high, make_color(255, 0, 0));

    auto lines = recorder.CallsOf(DrawCall::kStrokeLine);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].a, BPoint(20, 300));
    EXPECT_EQ(lines[0].b, BPoint(595, 300));
}

TEST_F(ViewTest, StringWidthFollowsTheFont)
{
    BView view(BRect(0, 0, 10, 10), "v", B_FOLLOW_NONE, 0);
    EXPECT_EQ(be_plain_font->Size(), 10);
    view.SetFontSize(12);
    float plain12 = view.StringWidth("Zażółć");
    view.SetFontSize(24);
    // Hinting and rounding can keep a doubled size from giving exactly double the width, hence the
    // tolerance of 2.
    EXPECT_NEAR(view.StringWidth("Zażółć"), 2 * plain12, 2);
    BFont fixed(be_fixed_font);
    // Narrow and wide letters take the same space only in a fixed-pitch font.
    EXPECT_FLOAT_EQ(fixed.StringWidth("iiii"), fixed.StringWidth("WWWW"));
}

constexpr uint32 kMsgPressed = 'prsd';

class TargetWindow : public BWindow {
public:
    TargetWindow() : BWindow(BRect(0, 0, 100, 100), "target", B_TITLED_WINDOW, 0) {}
    void MessageReceived(BMessage* message) override
    {
        if (message->what == kMsgPressed) {
            // Starts as null so that a message without "source" adds a null entry and fails the
            // comparison in the test.
            void* source = nullptr;
            message->FindPointer("source", &source);
            fSources.push_back(source);
        }
    }
    std::vector<void*> fSources;
};

TEST_F(ViewTest, ControlInvokePostsACopyToItsWindow)
{
    auto* window = new TargetWindow();
    auto* control = new BControl(BRect(0, 0, 50, 20), "pok", "OK", new BMessage(kMsgPressed),
                                 B_FOLLOW_NONE, 0);
    // A control finds its target through the window it is attached to, so before AddChild there is
    // nowhere to post.
    EXPECT_EQ(control->Invoke(), B_BAD_HANDLER) << "no window yet";
    window->AddChild(control);
    EXPECT_EQ(control->Invoke(), B_OK);
    EXPECT_EQ(control->Invoke(), B_OK);
    EXPECT_TRUE(window->fSources.empty()) << "delivered by the loop";
    kt::RunUntilIdle();
    // Two calls give two deliveries, both naming the control as "source", a field the test did not
    // put into the message it passed in.
    EXPECT_EQ(window->fSources, (std::vector<void*>{control, control}));
    EXPECT_EQ(control->Command(), kMsgPressed) << "the control keeps its own message";
}

} // namespace
