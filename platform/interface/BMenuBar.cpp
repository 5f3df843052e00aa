#include "platform/interface/BMenuBar.h"

#include <QKeySequence>
#include <QMenuBar>
#include <QShortcut>

#include <algorithm>

#include "platform/interface/BWindow.h"
#include "platform/qt/QtKit.h"

namespace {

// Compact items so that the bar is as low as a BeOS menu bar (the tab view of the
// main window starts at y = 19). A style sheet that pads the items must also say how
// they are painted: otherwise each one shows as a box of its own and the open menu's
// title is lit only behind its text.
const char kBarStyle[] =
    "QMenuBar { padding: 0px; background-color: palette(window); }"
    "QMenuBar::item { padding: 2px 8px; background: transparent; color: palette(window-text); }"
    "QMenuBar::item:selected, QMenuBar::item:pressed {"
    " background: palette(highlight); color: palette(highlighted-text); }"
    "QMenuBar::item:disabled { color: palette(mid); }";
constexpr int kBarHeight = 19;

} // namespace

BMenuBar::BMenuBar(BRect frame, const char* name, uint32 resizingMode, menu_layout layout,
                   bool resizeToFit)
    : BMenu(frame, name, resizingMode, B_WILL_DRAW | B_FRAME_EVENTS, layout, new QMenuBar()),
      fBar(static_cast<QMenuBar*>(Peer())), fResizeToFit(resizeToFit)
{
    fBar->setNativeMenuBar(false);
    fBar->setStyleSheet(QLatin1String(kBarStyle));
    SetOwnerView(this);
    // F10 opens the first menu, as in other desktop programs; the arrow keys go on from
    // there. The key belongs to the bar's window.
    auto* menuKey = new QShortcut(QKeySequence(Qt::Key_F10), fBar);
    menuKey->setContext(Qt::WindowShortcut);
    QObject::connect(menuKey, &QShortcut::activated, fBar, [this] {
        const QList<QAction*> titles = fBar->actions();
        if (!titles.isEmpty() && IsEnabled())
            fBar->setActiveAction(titles.first());
    });
}

BMenuBar::~BMenuBar() = default;

void BMenuBar::AttachedToWindow()
{
    BMenu::AttachedToWindow();
    if (!fResizeToFit)
        return;
    BRect parent = Parent() != nullptr ? Parent()->Bounds() : Window()->Bounds();
    ResizeTo(parent.Width() - Frame().left, NaturalHeight() - 1);
}

void BMenuBar::SetFont(const BFont* font, uint32 mask)
{
    BMenu::SetFont(font, mask);
    if (fResizeToFit && Window() != nullptr)
        ResizeTo(Frame().Width(), NaturalHeight() - 1);
}

float BMenuBar::NaturalHeight() const
{
    return float(std::max(kBarHeight, fBar->sizeHint().height()));
}
