/*
 * Drives the user interface from tests: it finds windows and views, sends keys and clicks to the
 * Qt widgets behind them, and reads back what they show. View functions go through PeerOf or
 * InputWidget to reach a widget, then share the widget versions. Input is sent directly, but
 * follow-up work may wait in the queues, so a test calls RunUntilIdle before checking such
 * results. Modal alerts are answered either by AlertResponder or, for real message boxes, by
 * OnNextAlert.
 */
#include "tests/support/TestSupport.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include "platform/app/BApplication.h"
#include "platform/interface/BControl.h"
#include "platform/interface/BMenuItem.h"
#include "platform/qt/LooperQueue.h"

// GoogleTest finds PrintTo through the argument's namespace, so these overloads stay outside kt.
void PrintTo(const BRect& r, std::ostream* out)
{
    *out << "BRect(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

void PrintTo(const BPoint& p, std::ostream* out) { *out << "BPoint(" << p.x << ", " << p.y << ")"; }

// The casts make the channels print as numbers; a byte-sized type would be written as a character.
void PrintTo(const rgb_color& c, std::ostream* out)
{
    *out << "rgb(" << int(c.red) << ", " << int(c.green) << ", " << int(c.blue) << ", "
         << int(c.alpha) << ")";
}

namespace kt {

namespace {

constexpr int kMaxRounds = 20000;
constexpr int kQuietRounds = 3;

bool IsEditor(const QWidget* w)
{
    // A combo box counts as an editor only when its text can be typed into.
    if (auto* combo = qobject_cast<const QComboBox*>(w))
        return combo->isEditable();
    return qobject_cast<const QLineEdit*>(w) != nullptr ||
           qobject_cast<const QTextEdit*>(w) != nullptr ||
           qobject_cast<const QPlainTextEdit*>(w) != nullptr ||
           qobject_cast<const QAbstractSpinBox*>(w) != nullptr;
}

// The text a widget shows, when it is a kind that shows one.
bool ShownText(const QWidget* w, QString* text)
{
    if (auto* line = qobject_cast<const QLineEdit*>(w))
        *text = line->text();
    else if (auto* edit = qobject_cast<const QTextEdit*>(w))
        *text = edit->toPlainText();
    else if (auto* plain = qobject_cast<const QPlainTextEdit*>(w))
        *text = plain->toPlainText();
    else if (auto* combo = qobject_cast<const QComboBox*>(w))
        *text = combo->currentText();
    else if (auto* label = qobject_cast<const QLabel*>(w))
        *text = label->text();
    else if (auto* button = qobject_cast<const QAbstractButton*>(w))
        *text = button->text();
    else
        return false;
    // On false the caller's text has been left untouched.
    return true;
}

QAbstractButton* ButtonIn(QWidget* widget)
{
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        return button;
    // For a composite widget this takes the first button found among its descendants.
    return widget != nullptr ? widget->findChild<QAbstractButton*>() : nullptr;
}

Qt::Key QtKey(Key key)
{
    switch (key) {
    case Key::Enter:
        return Qt::Key_Return;
    case Key::Tab:
        return Qt::Key_Tab;
    case Key::Backtab:
        return Qt::Key_Backtab;
    case Key::Backspace:
        return Qt::Key_Backspace;
    case Key::Delete:
        return Qt::Key_Delete;
    case Key::Left:
        return Qt::Key_Left;
    case Key::Right:
        return Qt::Key_Right;
    case Key::Up:
        return Qt::Key_Up;
    case Key::Down:
        return Qt::Key_Down;
    case Key::Home:
        return Qt::Key_Home;
    case Key::End:
        return Qt::Key_End;
    case Key::Escape:
        return Qt::Key_Escape;
    }
    return Qt::Key_unknown;
}

// Menu labels compare without Qt's mnemonic marks.
QString PlainLabel(QString text)
{
    // Doubled marks are parked first so the single ones can be removed: "A && &B" becomes "A \x01
    // &B", then "A \x01 B", and finally "A & B".
    text.replace(QLatin1String("&&"), QLatin1String("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

} // namespace

void RunUntilIdle()
{
    int quiet = 0;
    for (int round = 0; round < kMaxRounds; round++) {
        QCoreApplication::sendPostedEvents();
        // Deferred deletions are asked for by name, because processEvents does not deliver them in
        // every situation.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        // Handling one message can post another, so a single empty look is not enough: three quiet
        // rounds in a row are needed, and pending work starts the count again. After 20000 rounds
        // the test fails instead of hanging.
        if (LooperQueue::AnyPending())
            quiet = 0;
        else if (++quiet >= kQuietRounds)
            return;
    }
    ADD_FAILURE() << "the message queues never became idle";
}

void CloseAllWindows()
{
    // Windows() returns a copy of the list, so windows leaving the application while the loop runs
    // do not upset it.
    for (BWindow* window : Windows()) {
        window->Lock();
        window->Quit();
        window->Unlock();
    }
    RunUntilIdle();
}

std::vector<BWindow*> Windows()
{
    std::vector<BWindow*> windows;
    for (int32 i = 0; i < be_app->CountWindows(); i++)
        windows.push_back(be_app->WindowAt(i));
    return windows;
}

bool IsLive(const BWindow* window) { return be_app->IsLiveWindow(window); }

BWindow* FindWindow(const char* title)
{
    for (BWindow* window : Windows()) {
        if (std::string(window->Title()) == title)
            return window;
    }
    return nullptr;
}

BWindow* WindowWithView(const char* viewName)
{
    for (BWindow* window : Windows()) {
        if (window->FindView(viewName) != nullptr)
            return window;
    }
    return nullptr;
}

void CloseWindow(BWindow* window)
{
    // Liveness is asked of the application first, so a pointer to a window that has gone is not
    // followed. The close goes through the Qt widget, as a user's would.
    if (IsLive(window))
        window->Peer()->close();
}

BView* FindView(BWindow* window, const char* name)
{
    return IsLive(window) ? window->FindView(name) : nullptr;
}

QWidget* PeerOf(BView* view) { return view != nullptr ? view->Peer() : nullptr; }

// Picks the widget that should receive keys: the peer's focus proxy, then the peer if it is an
// editor, then its first editor descendant, and otherwise the peer itself.
QWidget* InputWidget(BView* view)
{
    QWidget* peer = PeerOf(view);
    if (peer == nullptr)
        return nullptr;
    if (peer->focusProxy() != nullptr)
        return peer->focusProxy();
    if (IsEditor(peer))
        return peer;
    for (QWidget* child : peer->findChildren<QWidget*>()) {
        if (IsEditor(child))
            return child;
    }
    return peer;
}

void Focus(BView* view)
{
    QWidget* widget = InputWidget(view);
    if (widget == nullptr)
        return;
    widget->window()->activateWindow();
    widget->setFocus(Qt::OtherFocusReason);
}

void Type(QWidget* widget, const std::string& utf8)
{
    if (widget == nullptr)
        return;
    // Walking by code point keeps a character that takes two UTF-16 units in one piece.
    for (char32_t code : QString::fromUtf8(utf8.data(), qsizetype(utf8.size())).toUcs4()) {
        if (code == '\n') {
            Press(widget, Key::Enter);
            continue;
        }
        QString text = QString::fromUcs4(&code, 1);
        // Qt names printable keys by the upper-case character.
        Qt::Key key = text.size() == 1 ? Qt::Key(text.toUpper().at(0).unicode()) : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Click, widget, key, text, Qt::NoModifier);
    }
}

void Type(BView* view, const std::string& utf8)
{
    Focus(view);
    Type(InputWidget(view), utf8);
}

void Paste(BView* view, const std::string& utf8)
{
    Focus(view);
    // The clipboard is overwritten and not put back afterwards.
    QGuiApplication::clipboard()->setText(QString::fromStdString(utf8));
    QTest::keyClick(InputWidget(view), Qt::Key_V, Qt::ControlModifier);
}

void Press(QWidget* widget, Key key)
{
    if (widget == nullptr)
        return;
    // Qt reports a backward tab together with Shift, so the modifier is sent too.
    Qt::KeyboardModifiers modifiers = key == Key::Backtab ? Qt::ShiftModifier : Qt::NoModifier;
    QTest::keyClick(widget, QtKey(key), modifiers);
}

void Press(BView* view, Key key)
{
    Focus(view);
    Press(InputWidget(view), key);
}

void ClearText(BView* view)
{
    Focus(view);
    QWidget* widget = InputWidget(view);
    // Selects everything and deletes it with one key, so the widget sees ordinary editing and not
    // a text set from code.
    QTest::keyClick(widget, Qt::Key_A, Qt::ControlModifier);
    Press(widget, Key::Backspace);
}

void Click(QWidget* widget)
{
    if (widget == nullptr)
        return;
    QAbstractButton* button = ButtonIn(widget);
    QWidget* target = button != nullptr ? button : widget;
    // The middle suits push buttons and plain widgets. For a checkable button of another kind, x
    // becomes 8, or half the width when that is less: a box 10 wide is clicked at 5.
    QPoint where = target->rect().center();
    // A check box or radio button reacts on its indicator, at the left end.
    if (button != nullptr && button->isCheckable() && qobject_cast<QPushButton*>(button) == nullptr)
        where.setX(std::min(8, target->width() / 2));
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, where);
}

void Click(BView* view) { Click(PeerOf(view)); }

void Choose(BMenuItem* item)
{
    if (item != nullptr && item->Action() != nullptr)
        item->Action()->trigger();
}

bool ChooseMenuItem(BWindow* window, const char* label)
{
    if (!IsLive(window))
        return false;
    QString wanted = QString::fromUtf8(label);
    for (QAction* action : window->Peer()->findChildren<QAction*>()) {
        // Disabled actions are passed over, so false can mean that the item exists but cannot be
        // chosen. The first match is triggered.
        if (action->isEnabled() && PlainLabel(action->text()) == wanted) {
            action->trigger();
            return true;
        }
    }
    return false;
}

std::string Text(QWidget* widget)
{
    if (widget == nullptr)
        return std::string();
    QString text;
    if (ShownText(widget, &text))
        return text.toStdString();
    // When the widget shows no text itself, editors inside it are tried before other children.
    // Otherwise the label of a labelled field could be returned in place of its content.
    QList<QWidget*> children = widget->findChildren<QWidget*>();
    for (QWidget* child : children) {
        if (IsEditor(child) && ShownText(child, &text))
            return text.toStdString();
    }
    for (QWidget* child : children) {
        if (ShownText(child, &text))
            return text.toStdString();
    }
    return std::string();
}

std::string Text(BView* view) { return Text(PeerOf(view)); }

bool IsEnabled(BView* view) { return PeerOf(view) != nullptr && PeerOf(view)->isEnabled(); }

bool IsVisible(BView* view)
{
    QWidget* peer = PeerOf(view);
    // isVisibleTo looks at visibility relative to the window, so a view can count as visible while
    // its window is not shown.
    return peer != nullptr && !view->IsHidden() && peer->isVisibleTo(peer->window());
}

bool IsChecked(BView* view)
{
    if (QAbstractButton* button = ButtonIn(PeerOf(view)))
        return button->isChecked();
    // Views without a Qt button inside fall back on the control's own value.
    auto* control = dynamic_cast<BControl*>(view);
    return control != nullptr && control->Value() == B_CONTROL_ON;
}

DrawRecorder Record(BView* view)
{
    DrawRecorder recorder;
    recorder.Record(view);
    return recorder;
}

AlertResponder::AlertResponder(int32 defaultAnswer) : fDefault(defaultAnswer)
{
    // The callback keeps a pointer to this object, so it must stay at its address until the
    // destructor removes the callback. Queued answers are used up in order; after that the default
    // is given.
    BAlert::SetResponder([this](const BAlert::Shown& shown) {
        fShown.push_back(shown);
        if (fQueued.empty())
            return fDefault;
        int32 answer = fQueued.front();
        fQueued.pop_front();
        return answer;
    });
}

AlertResponder::~AlertResponder() { BAlert::SetResponder(nullptr); }

namespace {

// Polls until a message box is the active modal window with the focus inside it, then
// acts; gives up (failing the test) after about five seconds.
void WaitForAlert(const std::function<void(QWidget*)>& act, int triesLeft)
{
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box != nullptr && box->isVisible() && QApplication::focusWidget() != nullptr &&
        box->isAncestorOf(QApplication::focusWidget())) {
        act(box);
        return;
    }
    // A visible box without the focus is activated, so that a later try can find the focus inside
    // it.
    if (box != nullptr && box->isVisible())
        box->activateWindow();
    if (triesLeft == 0) {
        ADD_FAILURE() << "no alert came up";
        // Rejecting the box ends its modal loop; otherwise the code that opened it would never
        // return and the test would hang.
        if (box != nullptr)
            box->reject();
        return;
    }
    QTimer::singleShot(10, [act, triesLeft] { WaitForAlert(act, triesLeft - 1); });
}

} // namespace

void OnNextAlert(std::function<void(QWidget* alert)> act)
{
    // Call this before the step that opens the alert: that step blocks in the box's own event
    // loop, where these timers still fire. The 500 retries come 10 ms apart.
    QTimer::singleShot(0, [act = std::move(act)] { WaitForAlert(act, 500); });
}

QWidget* FocusIn(QWidget* window)
{
    QWidget* focus = QApplication::focusWidget();
    // Falls back to the window itself when the focus is elsewhere or nowhere, so the caller still
    // has a widget to send keys to.
    return focus != nullptr && window->isAncestorOf(focus) ? focus : window;
}

QWidget* ButtonLabelled(QWidget* window, const char* label)
{
    const QString wanted = QString::fromUtf8(label);
    for (QPushButton* button : window->findChildren<QPushButton*>()) {
        if (PlainLabel(button->text()) == wanted)
            return button;
    }
    return nullptr;
}

} // namespace kt
