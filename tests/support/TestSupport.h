#pragma once
// Helpers for GUI tests that drive the real windows on Qt's offscreen platform.
// Link kolvex_testsupport: its main() sets QT_QPA_PLATFORM=offscreen (unless set),
// creates one BApplication for the binary (a signature unique to the process) and
// runs every test.
//
//   Loop        RunUntilIdle()             deliver every queued message, deferred
//                                          deletions and Qt events until all is idle
//               CloseAllWindows()          quit every window and run until idle
//               GuiTest                    fixture that closes all windows after a test
//   Windows     Windows(), IsLive(w)       live windows in creation order
//               FindWindow("title"), WindowWithView("name")
//               CloseWindow(w)             as the close box (B_QUIT_REQUESTED)
//   Views       FindView(w, "name"), Find<BButton>(w, "name")
//               PeerOf(view), InputWidget(view)
//   Typing      Type(view, "Zażółć")       one real key event per character
//               Paste(view, "text")        via the clipboard and Ctrl+V
//               Press(view, Key::Enter)    Enter, Tab, Backspace, Delete, arrows, ...
//               ClearText(view)            select all + Backspace, as a user would
//               Focus(view)
//   Clicking    Click(view)                mouse click on the button of a control
//               Choose(item)               choose a BMenuItem (its QAction)
//               ChooseMenuItem(w, "label") the first menu action of that label
//   Reading     Text(view), IsEnabled(view), IsVisible(view), IsChecked(view)
//   Alerts      AlertResponder             records every BAlert and answers it
//               OnNextAlert(act)           acts on the next real (shown) alert
//   Drawing     Record(view)               the view's Draw as DrawRecorder calls
//   Printing    BRect, BPoint and rgb_color print readably in gtest failures
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/interface/BAlert.h"
#include "platform/interface/BView.h"
#include "platform/interface/BWindow.h"
#include "platform/interface/DrawRecorder.h"

class BMenuItem;
class QWidget;

// Readable gtest output for the kit's value types.
void PrintTo(const BRect& rect, std::ostream* out);
void PrintTo(const BPoint& point, std::ostream* out);
void PrintTo(const rgb_color& color, std::ostream* out);

namespace kt {

// Runs the event loop until no looper has a message queued, no quit looper waits
// to be deleted and no Qt event is pending (bounded; fails the test when the
// queues never settle).
void RunUntilIdle();
// Quits every live window (without asking) and runs until idle.
void CloseAllWindows();

std::vector<BWindow*> Windows();
bool IsLive(const BWindow* window);
BWindow* FindWindow(const char* title);
BWindow* WindowWithView(const char* viewName);
// Asks the window to close as its close box does; run the loop to see it go.
void CloseWindow(BWindow* window);

BView* FindView(BWindow* window, const char* name);
template <typename T> T* Find(BWindow* window, const char* name)
{
    return dynamic_cast<T*>(FindView(window, name));
}
QWidget* PeerOf(BView* view);
// The widget that takes the view's keyboard input: the peer's focus proxy, else
// its first text-editing descendant, else the peer.
QWidget* InputWidget(BView* view);

enum class Key { Enter, Tab, Backtab, Backspace, Delete, Left, Right, Up, Down, Home, End, Escape };

void Focus(BView* view);
void Type(BView* view, const std::string& utf8);
void Type(QWidget* widget, const std::string& utf8);
void Paste(BView* view, const std::string& utf8);
void Press(BView* view, Key key);
void Press(QWidget* widget, Key key);
void ClearText(BView* view);

// A left click in the middle of the control's button (or of its peer).
void Click(BView* view);
void Click(QWidget* widget);
void Choose(BMenuItem* item);
// False when the window has no enabled menu action with that label.
bool ChooseMenuItem(BWindow* window, const char* label);

// The shown text: of a line or text edit, a label, a button or a combo box.
std::string Text(BView* view);
std::string Text(QWidget* widget);
bool IsEnabled(BView* view);
bool IsVisible(BView* view);
bool IsChecked(BView* view);

DrawRecorder Record(BView* view);

// While it lives, every BAlert is recorded instead of shown and answered with
// the queued answers in order, then with the default answer.
class AlertResponder {
public:
    explicit AlertResponder(int32 defaultAnswer = 0);
    ~AlertResponder();
    AlertResponder(const AlertResponder&) = delete;
    AlertResponder& operator=(const AlertResponder&) = delete;

    void SetDefaultAnswer(int32 answer) { fDefault = answer; }
    void QueueAnswer(int32 answer) { fQueued.push_back(answer); }
    const std::vector<BAlert::Shown>& Shown() const { return fShown; }
    size_t Count() const { return fShown.size(); }
    const BAlert::Shown& Last() const { return fShown.back(); }
    void Clear() { fShown.clear(); }

private:
    int32 fDefault;
    std::deque<int32> fQueued;
    std::vector<BAlert::Shown> fShown;
};

// Without an AlertResponder, BAlert::Go() shows a real modal box and waits. Before
// calling it, OnNextAlert arranges for `act` to run once that box is up and holds the
// keyboard focus, with the box's window; act as a user would, e.g.
// Press(FocusIn(alert), Key::Enter) or Click(ButtonLabelled(alert, "Usuń")).
void OnNextAlert(std::function<void(QWidget* alert)> act);
// The widget of `window` that holds the keyboard focus (where a key press goes).
QWidget* FocusIn(QWidget* window);
// The push button of `window` with that label, or null.
QWidget* ButtonLabelled(QWidget* window, const char* label);

// Fixture: closes every window after each test so tests do not see each other's.
class GuiTest : public ::testing::Test {
protected:
    void TearDown() override { CloseAllWindows(); }
};

} // namespace kt
