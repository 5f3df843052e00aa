/*
 * Keeps a row of tabs in step with a container holding their views. A tab's position in fTabs is
 * also its index in the bar, and fSelection decides which view shows. Clicks and shortcuts go
 * through the virtual Select, which hides the old view, shows the new one and moves the bar. Code
 * that changes the bar blocks its signals, so currentChanged reaches Select only for the user's
 * choice.
 */
#include "platform/interface/BTabView.h"

#include <QKeySequence>
#include <QPainter>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>

#include <algorithm>
#include <cmath>

#include "platform/interface/BTab.h"
#include "platform/interface/ControlText.h"
#include "platform/qt/QtKit.h"

namespace {

const rgb_color kPanelColor = make_color(216, 216, 216);
// The tabs start a little right of the panel's left edge.
constexpr int kBarIndent = 2;

// Draws the panel frame under the tabs, around the container.
class TabViewPeer : public QWidget {
public:
    explicit TabViewPeer(BTabView* view) : fView(view) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // The panel starts one pixel above the bottom of the tab row, so its top line meets the
        // tabs: a row 30 high gives top 29.
        const int top = int(std::lround(fView->TabHeight())) - 1;
        QStyleOptionTabWidgetFrame option;
        option.initFrom(this);
        option.rect = QRect(0, top, width(), height() - top);
        option.shape = QTabBar::RoundedNorth;
        option.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
        style()->drawPrimitive(QStyle::PE_FrameTabWidget, &option, &painter, this);
    }

private:
    BTabView* fView;
};

} // namespace

BTabView::BTabView(BRect frame, const char* name, button_width, uint32 resizingMode,
                   uint32 flags)
    : BView(frame, name, resizingMode, flags, new TabViewPeer(this)), fBar(new QTabBar(Peer())),
      fContainer(new BView(BRect(0, 0, 0, 0), "tabcontainer", B_FOLLOW_NONE, 0))
{
    fBar->setDrawBase(false);
    fBar->setExpanding(false);
    fBar->setUsesScrollButtons(true);
    fBar->setFocusPolicy((flags & B_NAVIGABLE) ? Qt::StrongFocus : Qt::NoFocus);
    QObject::connect(fBar, &QTabBar::currentChanged, fBar, [this](int index) {
        if (index >= 0 && index != fSelection)
            Select(index); // the virtual one: a subclass sees the user's choice
    });
    fContainer->SetViewColor(kPanelColor);
    AddChild(fContainer);
    AddSwitchKeys();
    // The base constructor cannot reach this class's override, so the first layout is done here.
    SyncPeerGeometry();
}

// Ctrl+Tab and Ctrl+Page Down go to the next tab, Ctrl+Shift+Tab and Ctrl+Page Up to the
// one before (round the row), wherever the focus is in the tab view.
void BTabView::AddSwitchKeys()
{
    const struct {
        QKeyCombination keys;
        int32 step;
    } switches[] = {
        {Qt::CTRL | Qt::Key_Tab, 1},
        {Qt::CTRL | Qt::Key_PageDown, 1},
        {Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab, -1},
        {Qt::CTRL | Qt::Key_PageUp, -1},
    };
    for (const auto& key : switches) {
        auto* shortcut = new QShortcut(QKeySequence(key.keys), Peer());
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        const int32 step = key.step;
        QObject::connect(shortcut, &QShortcut::activated, Peer(), [this, step] {
            const int32 count = CountTabs();
            if (count > 1)
                Select((std::max(fSelection, int32(0)) + step + count) % count);
        });
    }
}

BTabView::~BTabView()
{
    for (BTab* tab : fTabs) {
        // Both pointers are cleared before the delete, so the tab's destructor does not touch its
        // view.
        tab->fOwner = nullptr;
        tab->fView = nullptr; // the container destroys the views
        delete tab;
    }
}

void BTabView::Select(int32 index)
{
    if (index < 0 || index >= CountTabs())
        return;
    // Only the previous view needs hiding, because AddTab hides each view as it comes in.
    if (fSelection >= 0 && fSelection != index) {
        if (BView* old = ViewForTab(fSelection))
            old->Hide();
    }
    fSelection = index;
    if (BView* view = ViewForTab(index))
        view->Show();
    QSignalBlocker blocker(fBar);
    fBar->setCurrentIndex(index);
}

void BTabView::AddTab(BView* target, BTab* tab)
{
    if (tab == nullptr)
        tab = new BTab(target);
    else if (target != nullptr)
        tab->SetView(target);
    if (tab->fLabel.empty() && tab->fView != nullptr)
        tab->fLabel = tab->fView->Name();
    // Set after SetView above, which does nothing once a tab has an owner.
    tab->fOwner = this;
    fTabs.push_back(tab);
    if (tab->fView != nullptr) {
        tab->fView->Hide();
        fContainer->AddChild(tab->fView);
    }
    {
        // QTabBar makes its first tab current by itself; unblocked, that signal would call Select
        // before the label and layout are done.
        QSignalBlocker blocker(fBar);
        fBar->addTab(LiteralLabel(tab->Label()));
    }
    TabChanged(tab);
    if (fSelection < 0)
        Select(0);
}

BTab* BTabView::RemoveTab(int32 index)
{
    if (index < 0 || index >= CountTabs())
        return nullptr;
    BTab* tab = fTabs[size_t(index)];
    fTabs.erase(fTabs.begin() + index);
    // Out of the container the view has no parent, so deleting the returned tab deletes the view
    // too.
    if (tab->fView != nullptr)
        fContainer->RemoveChild(tab->fView);
    tab->fOwner = nullptr;
    {
        // The bar picks a new current tab on removal, while fSelection still holds an index from
        // before it.
        QSignalBlocker blocker(fBar);
        fBar->removeTab(index);
    }
    if (fSelection == index) {
        // Cleared first, so that Select does not hide the view that has moved into this index.
        // Removing the last of three tabs selects min(2, 1) = 1; removing the only tab gives -1,
        // which Select ignores, leaving no selection.
        fSelection = -1;
        Select(std::min(index, CountTabs() - 1));
    } else if (fSelection > index) {
        // The same tab stays selected and only its number drops, so no view is shown or hidden.
        fSelection--;
        QSignalBlocker blocker(fBar);
        fBar->setCurrentIndex(fSelection);
    }
    return tab;
}

BTab* BTabView::TabAt(int32 index) const
{
    return index >= 0 && index < CountTabs() ? fTabs[size_t(index)] : nullptr;
}

BView* BTabView::ViewForTab(int32 index) const
{
    BTab* tab = TabAt(index);
    return tab != nullptr ? tab->View() : nullptr;
}

int32 BTabView::IndexOf(const BTab* tab) const
{
    auto it = std::find(fTabs.begin(), fTabs.end(), tab);
    return it == fTabs.end() ? -1 : int32(it - fTabs.begin());
}

float BTabView::TabHeight() const
{
    if (fBar->count() > 0)
        return float(fBar->sizeHint().height());
    // Without tabs the bar has no height yet; the program sizes the tabs' views
    // before adding them, so measure a bar with one tab in the same font.
    QTabBar probe;
    probe.setFont(fBar->font());
    probe.addTab(QStringLiteral("X"));
    return float(probe.sizeHint().height());
}

void BTabView::SetFont(const BFont* font, uint32 mask)
{
    BView::SetFont(font, mask);
    // The mask may apply only part of the given font, so the bar takes the view's resulting font.
    // A new font can change the tab height, hence the new layout.
    BFont own;
    GetFont(&own);
    fBar->setFont(ToQFont(own));
    LayoutParts();
}

void BTabView::TabChanged(BTab* tab)
{
    int index = IndexOf(tab);
    if (index < 0)
        return;
    fBar->setTabText(index, LiteralLabel(tab->Label()));
    fBar->setTabEnabled(index, tab->IsEnabled());
    LayoutParts();
}

void BTabView::SyncPeerGeometry()
{
    // The base call comes first because LayoutParts reads the peer's size.
    BView::SyncPeerGeometry();
    LayoutParts();
}

void BTabView::LayoutParts()
{
    const QSize size = Peer()->size();
    const int tabHeight = int(std::lround(TabHeight()));
    fBar->setGeometry(kBarIndent, 0, std::max(0, size.width() - 2 * kBarIndent), tabHeight);
    // The container sits on the panel, inside its one-pixel frame.
    fContainer->MoveTo(1, float(tabHeight));
    // A view's width is one less than its pixel count: in a peer 200 wide, 197 covers pixels 1 to
    // 198 and leaves one for the frame on each side.
    fContainer->ResizeTo(float(std::max(0, size.width() - 3)),
                         float(std::max(0, size.height() - tabHeight - 2)));
    Peer()->update();
}
