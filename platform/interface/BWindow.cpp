/*
 * Wraps a top-level Qt widget as a looper and fills it with one top view that holds the window's
 * views. Child calls are forwarded to that top view, while position and size are read from the Qt
 * widget. Size changes reach the views through PeerResized, which resizes the top view and so
 * starts the layout in BView. The constructor registers the window with be_app; Quit and the
 * destructor take it out again.
 */
#include "platform/interface/BWindow.h"

#include <QApplication>
#include <QKeySequence>
#include <QShortcut>
#include <QWindow>

#include <cmath>
#include <memory>

#include "platform/app/BApplication.h"
#include "platform/app/BMessage.h"
#include "platform/interface/BMenuItem.h"
#include "platform/interface/BView.h"
#include "platform/qt/QtKit.h"
#include "platform/qt/WindowPeer.h"

namespace {

const rgb_color kPanelColor{216, 216, 216, 255};

Qt::WindowFlags QtFlagsFor(window_type type, uint32 flags)
{
    // CustomizeWindowHint drops Qt's default title bar buttons, so each one has to be added here.
    // A floating window with no flags gets close and maximize but not minimize.
    Qt::WindowFlags qt = Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    qt |= type == B_FLOATING_WINDOW ? Qt::Tool : Qt::Window;
    if (type == B_BORDERED_WINDOW)
        qt |= Qt::FramelessWindowHint;
    if (!(flags & B_NOT_CLOSABLE))
        qt |= Qt::WindowCloseButtonHint;
    if (!(flags & B_NOT_MINIMIZABLE) && type != B_FLOATING_WINDOW)
        qt |= Qt::WindowMinimizeButtonHint;
    if (!(flags & (B_NOT_ZOOMABLE | B_NOT_RESIZABLE)))
        qt |= Qt::WindowMaximizeButtonHint;
    return qt;
}

QKeySequence ShortcutKeys(uint32 key, uint32 modifiers)
{
    // Qt's key codes for letters are those of the capitals, so 's' (0x73) becomes 0x53 before the
    // modifier bits are added.
    int keys = key == B_ESCAPE ? int(Qt::Key_Escape) : int(QChar(char16_t(key)).toUpper().unicode());
    if (modifiers & B_COMMAND_KEY)
        keys |= int(Qt::CTRL);
    if (modifiers & B_SHIFT_KEY)
        keys |= int(Qt::SHIFT);
    if (modifiers & B_OPTION_KEY)
        keys |= int(Qt::ALT);
    return QKeySequence(keys);
}

} // namespace

BWindow::BWindow(BRect frame, const char* title, window_type type, uint32 flags, uint32)
    : BLooper(title), fTitle(title != nullptr ? title : ""), fType(type), fFlags(flags)
{
    // The peer must exist and have its size before the top view is made, because Bounds() reads
    // the size from it.
    fPeer = new WindowPeer(this, QtFlagsFor(type, flags));
    fPeer->setWindowTitle(ToQString(title));
    if (type == B_MODAL_WINDOW)
        fPeer->setWindowModality(Qt::ApplicationModal);
    QRect geometry = ToPixelRect(frame);
    fPeer->setGeometry(geometry);
    if (flags & B_NOT_RESIZABLE)
        fPeer->setFixedSize(geometry.size());
    fTopView = new BView(Bounds(), "", B_FOLLOW_ALL_SIDES, 0);
    fTopView->SetViewColor(kPanelColor);
    fTopView->fPeer->setParent(fPeer);
    fTopView->SyncPeerGeometry();
    // The top view has no parent view, so no AddChild shows its peer or hands it the window; both
    // are done here.
    fTopView->fPeer->show();
    fTopView->SetWindow(this);
    if (be_app != nullptr)
        be_app->RegisterWindow(this);
}

BWindow::~BWindow()
{
    if (be_app != nullptr)
        be_app->UnregisterWindow(this);
    // The views go before the peer, since their widgets live inside it and would otherwise be
    // deleted twice.
    delete fTopView;
    fTopView = nullptr;
    delete fPeer;
    fPeer = nullptr;
}

void BWindow::MessageReceived(BMessage* message) { BLooper::MessageReceived(message); }

bool BWindow::QuitRequested() { return true; }

void BWindow::Quit()
{
    if (fQuitting)
        return;
    // Set before the rest, so a repeated Quit does nothing and Show can no longer bring the window
    // back.
    fQuitting = true;
    fPeer->hide();
    if (be_app != nullptr)
        be_app->UnregisterWindow(this);
    BLooper::Quit();
}

// A floating window stays above the application's first ordinary window.
void BWindow::KeepAboveMainWindow()
{
    if (fType != B_FLOATING_WINDOW || be_app == nullptr)
        return;
    for (int32 i = 0; i < be_app->CountWindows(); i++) {
        BWindow* window = be_app->WindowAt(i);
        if (window == this || window->fType == B_FLOATING_WINDOW)
            continue;
        // Asking for winId() makes Qt create the native window; until then windowHandle() is null,
        // also for a window not yet shown. The search ends at the first registered window that is
        // not floating, even if it is hidden.
        fPeer->winId();
        window->fPeer->winId();
        if (fPeer->windowHandle() != nullptr)
            fPeer->windowHandle()->setTransientParent(window->fPeer->windowHandle());
        return;
    }
}

void BWindow::Show()
{
    if (fQuitting)
        return;
    // Done on each Show and before the peer appears, because the first ordinary window may have
    // changed since the last time.
    KeepAboveMainWindow();
    fPeer->show();
    Activate(true);
}

void BWindow::Hide() { fPeer->hide(); }

bool BWindow::IsHidden() const { return !fPeer->isVisible(); }

void BWindow::Activate(bool active)
{
    if (!active || !fPeer->isVisible())
        return;
    // The offscreen platform (tests) cannot raise and says so on every call.
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        fPeer->raise();
    fPeer->activateWindow();
}

void BWindow::AddChild(BView* child, BView* before) { fTopView->AddChild(child, before); }

bool BWindow::RemoveChild(BView* child) { return fTopView->RemoveChild(child); }

int32 BWindow::CountChildren() const { return fTopView->CountChildren(); }

BView* BWindow::ChildAt(int32 index) const { return fTopView->ChildAt(index); }

BView* BWindow::FindView(const char* name) const
{
    // Starts below the top view, whose name is empty, so the internal view itself is never
    // returned.
    for (int32 i = 0; i < fTopView->CountChildren(); i++) {
        if (BView* found = fTopView->ChildAt(i)->FindView(name))
            return found;
    }
    return nullptr;
}

BRect BWindow::Frame() const
{
    QRect g = fPeer->geometry();
    // Qt counts pixels and BRect names the last one: x 100 with 200 pixels gives 100 to 299.
    return BRect(g.x(), g.y(), g.x() + g.width() - 1, g.y() + g.height() - 1);
}

BRect BWindow::Bounds() const
{
    QSize size = fPeer->size();
    return BRect(0, 0, size.width() - 1, size.height() - 1);
}

void BWindow::MoveTo(float x, float y)
{
    QRect g = fPeer->geometry();
    g.moveTo(int(std::lround(x)), int(std::lround(y)));
    fPeer->setGeometry(g);
}

void BWindow::MoveBy(float dx, float dy)
{
    BRect frame = Frame();
    MoveTo(frame.left + dx, frame.top + dy);
}

void BWindow::ResizeTo(float width, float height)
{
    // The reverse of Frame(): a width of 199 makes 200 pixels.
    QSize size(int(std::lround(width)) + 1, int(std::lround(height)) + 1);
    if (fFlags & B_NOT_RESIZABLE)
        fPeer->setFixedSize(size);
    else
        fPeer->resize(size);
    // Qt delays the resize event of a hidden widget, so the views are laid out at once. A later
    // event of the same size changes nothing, as BView::ResizeTo returns on a zero difference.
    PeerResized(size.width(), size.height());
}

void BWindow::PeerResized(int width, int height)
{
    // fTopView is still null early in the constructor and again late in the destructor.
    if (fTopView != nullptr)
        fTopView->ResizeTo(float(width - 1), float(height - 1));
}

void BWindow::SetTitle(const char* title)
{
    fTitle = title != nullptr ? title : "";
    fPeer->setWindowTitle(ToQString(title));
}

void BWindow::AddShortcut(uint32 key, uint32 modifiers, BMessage* message)
{
    // Ownership is taken first. The lambda then shares the message, which lives as long as the
    // shortcut, and that belongs to the peer and ends with it.
    std::shared_ptr<BMessage> model(message);
    if (!model)
        return;
    auto* shortcut = new QShortcut(ShortcutKeys(key, modifiers), fPeer);
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, shortcut,
                     [this, model] { PostMessage(model.get()); });
}

BView* BWindow::CurrentFocus() const
{
    QWidget* focus = QApplication::focusWidget();
    // Focus is application-wide in Qt, so a widget in another window counts as no focus here.
    if (focus == nullptr || focus->window() != fPeer)
        return nullptr;
    BView* view = ViewForWidget(focus);
    return view != nullptr && view->Window() == this ? view : nullptr;
}
