/*
 * Wraps a QPushButton as a control. A click by mouse, Space or Enter ends in Qt's clicked signal,
 * which calls Invoke(). Changes of label, font and geometry go to BControl first and are then
 * applied to the widget.
 */
#include "platform/interface/BButton.h"

#include <QKeyEvent>
#include <QPushButton>

#include <algorithm>

#include "platform/interface/ControlText.h"
#include "platform/interface/FocusRing.h"

namespace {

// Enter presses the button that has the focus, as Space does: keyboard users reach a
// button with Tab and confirm it with Enter.
class ButtonPeer : public FocusRingButton<QPushButton, QStyle::CE_PushButton> {
protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (IsEnterKey(event)) {
            // Emits clicked just as the mouse does, and does nothing on a disabled button.
            click();
            event->accept();
            return;
        }
        QPushButton::keyPressEvent(event);
    }
};

} // namespace

BButton::BButton(BRect frame, const char* name, const char* label, BMessage* message,
                 uint32 resizingMode, uint32 flags)
    : BControl(frame, name, label, message, resizingMode, flags, new ButtonPeer()),
      fButton(static_cast<QPushButton*>(Peer()))
{
    fButton->setText(LiteralLabel(Label()));
    fButton->setAutoDefault(false);
    fButton->setFocusPolicy((flags & B_NAVIGABLE) ? Qt::StrongFocus : Qt::NoFocus);
    QObject::connect(fButton, &QPushButton::clicked, fButton, [this] { Invoke(); });
    // Needed here because virtual calls made in the base constructors cannot reach this class's
    // override.
    SyncPeerGeometry();
}

BButton::~BButton() = default;

void BButton::SetLabel(const char* label)
{
    BControl::SetLabel(label);
    // Reads Label() back because label itself may be null.
    fButton->setText(LiteralLabel(Label()));
}

void BButton::SetFont(const BFont* font, uint32 mask)
{
    BControl::SetFont(font, mask);
    SyncPeerGeometry();
}

float BButton::NaturalHeight() const { return float(fButton->sizeHint().height()); }

void BButton::SyncPeerGeometry()
{
    BControl::SyncPeerGeometry();
    // With a natural height of 25, a frame height of 0 becomes 25 and one of 40 stays.
    int height = std::max(fButton->height(), int(NaturalHeight()));
    fButton->resize(fButton->width(), height);
}
