// Containers: boxes, tab views and scroll views.
#include <gtest/gtest.h>

#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>

#include <vector>

#include "platform/interface/BBox.h"
#include "platform/interface/BButton.h"
#include "platform/interface/BScrollView.h"
#include "platform/interface/BStringView.h"
#include "platform/interface/BTab.h"
#include "platform/interface/BTabView.h"
#include "platform/interface/BTextControl.h"
#include "tests/controls/ControlsWindow.h"
#include "tests/support/TestSupport.h"

namespace {

using ContainerTest = kt::GuiTest;

// Gives the view's top left corner in the coordinates of its top-level widget, so that views with
// different parents can be compared.
QPoint InWindow(BView* view)
{
    return kt::PeerOf(view)->mapTo(kt::PeerOf(view)->window(), QPoint(0, 0));
}

TEST_F(ContainerTest, BoxChildrenSitInBoxCoordinates)
{
    auto* window = new ControlsWindow(BRect(100, 100, 600, 450));
    auto* box = new BBox(BRect(10, 190, 490, 310), "bank");
    box->SetLabel("Bank");
    window->AddChild(box);
    auto* field = new BTextControl(BRect(20, 20, 460, 40), "bank", "Nazwa banku: ", "", nullptr);
    box->AddChild(field);
    // The difference is the field's place inside the box, wherever the box itself sits in the
    // window.
    EXPECT_EQ(InWindow(field) - InWindow(box), QPoint(20, 20));
    EXPECT_EQ(kt::PeerOf(field)->parentWidget(), kt::PeerOf(box));
    // The box and the field share the name "bank". A view is matched before its children, so
    // searching from the window or from the box itself finds the box, not the field.
    EXPECT_EQ(window->FindView("bank"), box) << "the box comes first, depth first";
    EXPECT_EQ(box->FindView("bank"), box);
    EXPECT_EQ(box->ChildAt(0), field);
}

// Records the selections that reach the overridden Select, as ETab overrides it.
class RecordingTabView : public BTabView {
public:
    explicit RecordingTabView(BRect frame) : BTabView(frame, "") {}
    void Select(int32 index) override
    {
        // The base class makes the switch; the resize below then changes the selected tab's view,
        // as a program's own override might. The tests read the width it sets to see that this
        // body ran.
        BTabView::Select(index);
        fSelected.push_back(index);
        if (BView* view = ViewForTab(index))
            view->ResizeTo(Bounds().Width() - 10, Bounds().Height() - 24);
    }
    std::vector<int32> fSelected;
};

TEST_F(ContainerTest, ClickingATabCallsTheOverriddenSelect)
{
    auto* window = new ControlsWindow(BRect(10, 30, 750, 580));
    auto* tabs = new RecordingTabView(BRect(0, 19, 740, 535));
    tabs->SetFontSize(11);
    // The views' frame is computed from this height, so it must stay the same once tabs are added;
    // it is compared again below.
    const float tabHeight = tabs->TabHeight(); // asked before any tab exists
    EXPECT_GT(tabHeight, 10);
    const BRect listFrame(2, 5, 738, 511 - tabHeight);
    const char* names[] = {"Dokumenty", "Kontrahenci", "Produkty / Usługi"};
    std::vector<BView*> views;
    for (const char* name : names) {
        views.push_back(new BView(listFrame, name, B_FOLLOW_ALL, B_WILL_DRAW));
        tabs->AddTab(views.back());
    }
    window->AddChild(tabs);
    kt::RunUntilIdle();
    EXPECT_EQ(tabs->CountTabs(), 3);
    EXPECT_EQ(tabs->TabHeight(), tabHeight);
    EXPECT_STREQ(tabs->TabAt(2)->Label(), "Produkty / Usługi");
    EXPECT_EQ(tabs->Selection(), 0);
    // Tab 0 is still the selected one, so the override has had no cause to resize this view.
    EXPECT_EQ(views[1]->Frame(), listFrame) << "a tab's view keeps the program's frame";
    EXPECT_EQ(views[1]->Parent(), tabs->ContainerView());

    auto* bar = kt::PeerOf(tabs)->findChild<QTabBar*>();
    ASSERT_NE(bar, nullptr);
    // Drops selections recorded while the tabs were being set up, leaving only what the click
    // causes.
    tabs->fSelected.clear();
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(2).center());
    kt::RunUntilIdle();
    EXPECT_EQ(tabs->fSelected, std::vector<int32>{2});
    EXPECT_EQ(tabs->Selection(), 2);
    EXPECT_TRUE(kt::IsVisible(views[2]));
    EXPECT_FALSE(kt::IsVisible(views[0]));
    EXPECT_TRUE(tabs->TabAt(2)->IsSelected());
    // This is the width set in the override, not the one from listFrame.
    EXPECT_EQ(views[2]->Frame().Width(), tabs->Bounds().Width() - 10);
    // Adds up the tab view's top in the window (19), the height of the tabs and the top of
    // listFrame (5).
    EXPECT_EQ(InWindow(views[0]).y(), 19 + int(tabs->TabHeight()) + 5);
}

TEST_F(ContainerTest, CtrlTabAndCtrlPageKeysSwitchTabsFromInsideATab)
{
    auto* window = new ControlsWindow(BRect(10, 30, 750, 580));
    auto* tabs = new RecordingTabView(BRect(0, 19, 740, 535));
    std::vector<BButton*> buttons;
    for (const char* name : {"Dokumenty", "Kontrahenci", "Produkty / Usługi"}) {
        auto* view = new BView(BRect(2, 5, 700, 400), name, B_FOLLOW_ALL, B_WILL_DRAW);
        buttons.push_back(new BButton(BRect(20, 0, 160, 25), "b", "Nowy dokument", nullptr));
        view->AddChild(buttons.back());
        tabs->AddTab(view);
    }
    window->AddChild(tabs);
    window->Activate();
    kt::RunUntilIdle();
    tabs->fSelected.clear();
    // The steps depend on their order, each starting from the tab the one before it selected: 0 to
    // 1, 2, round to 0, back round to 2, then 1.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int32 selected;
    } steps[] = {
        {Qt::Key_Tab, Qt::ControlModifier, 1},
        {Qt::Key_PageDown, Qt::ControlModifier, 2},
        {Qt::Key_Tab, Qt::ControlModifier, 0}, // round the row
        {Qt::Key_PageUp, Qt::ControlModifier, 2},
        {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 1},
    };
    std::vector<int32> expected;
    for (const auto& step : steps) {
        BButton* focused = buttons[size_t(tabs->Selection())];
        // The key goes to a button inside the current page, since the switch must work while the
        // focus is there and not only on the tab bar.
        kt::Focus(focused);
        QTest::keyClick(focused->Peer(), step.key, step.modifiers);
        kt::RunUntilIdle();
        // Gathers the targets in order, so the final comparison also catches a switch that called
        // Select twice or not at all.
        expected.push_back(step.selected);
        EXPECT_EQ(tabs->Selection(), step.selected);
    }
    EXPECT_EQ(tabs->fSelected, expected) << "each switch goes through the overridden Select";
}

TEST_F(ContainerTest, TabLabelsFollowTheFontSize)
{
    auto* window = new ControlsWindow();
    auto* tabs = new BTabView(BRect(0, 0, 400, 300), "tabs");
    tabs->AddTab(new BView(BRect(0, 0, 100, 100), "Dokumenty", B_FOLLOW_ALL, 0));
    window->AddChild(tabs);
    auto* bar = kt::PeerOf(tabs)->findChild<QTabBar*>();
    // Here the size is set after the tab exists, so a bar already in use has to take the new font.
    tabs->SetFontSize(11);
    EXPECT_EQ(bar->font().pixelSize(), 11);
    const float small = tabs->TabHeight();
    tabs->SetFontSize(20);
    EXPECT_GT(tabs->TabHeight(), small);
    // The container starts where the tabs end, so it must move down when a larger font makes them
    // taller.
    EXPECT_EQ(tabs->ContainerView()->Frame().top, tabs->TabHeight());
}

TEST_F(ContainerTest, ScrollViewReachesTheWholeTarget)
{
    auto* window = new ControlsWindow(BRect(0, 0, 630, 550));
    // The page is 580 high in a window 550 high, so it cannot show in full without scrolling.
    auto* page = new BView(BRect(0, 0, 616, 580), "page", B_FOLLOW_ALL, B_WILL_DRAW);
    auto* scroll = new BScrollView("scroll", page, B_FOLLOW_LEFT | B_FOLLOW_TOP, 0, true, true,
                                   B_FANCY_BORDER);
    window->AddChild(scroll);
    kt::RunUntilIdle();
    EXPECT_EQ(scroll->Target(), page);
    EXPECT_EQ(window->FindView("page"), page);
    EXPECT_EQ(page->Window(), window);
    QWidget* peer = kt::PeerOf(scroll);
    QRect inWindow(peer->mapTo(peer->window(), QPoint(0, 0)), peer->size());
    // Leaves a small margin around the window: the rectangle reaches from -2 to 637 across and to
    // 557 down, against 630 by 550.
    EXPECT_TRUE(QRect(-2, -2, 640, 560).contains(inWindow));
    EXPECT_LE(inWindow.bottom(), 550) << "the bottom bar stays inside the window";

    // Far past the end on purpose. Scrolling must stop where the visible area's corner meets the
    // page's own, at 616 and 580.
    scroll->ScrollTo(BPoint(10000, 10000));
    BRect visible = scroll->VisibleBounds();
    EXPECT_EQ(visible.bottom, 580);
    EXPECT_EQ(visible.right, 616);
    scroll->ScrollTo(BPoint(0, 0));
    EXPECT_EQ(scroll->VisibleBounds().LeftTop(), BPoint(0, 0));
}

TEST_F(ContainerTest, StringViewShowsItsTextAndColour)
{
    auto* window = new ControlsWindow();
    auto* status = new BStringView(BRect(0, 305, 500, 320), "", "Gotowy");
    status->SetViewColor(216, 216, 216);
    status->SetFontSize(10);
    window->AddChild(status);
    EXPECT_EQ(kt::Text(status), "Gotowy");
    EXPECT_EQ(kt::PeerOf(status)->font().pixelSize(), 10);
    QImage image = kt::PeerOf(status)->grab().toImage();
    // The pixel is near the top right corner, so that it shows the background and not a letter.
    EXPECT_EQ(image.pixelColor(image.width() - 2, 2), QColor(216, 216, 216));
    status->SetText("Zapisano");
    EXPECT_STREQ(status->Text(), "Zapisano");
}

} // namespace
