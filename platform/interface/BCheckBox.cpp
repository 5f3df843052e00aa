/*
 * Keeps a QCheckBox and the control's stored value in step. A click by the user stores the new
 * state and then invokes, while SetValue() stores the value and then updates the box with its
 * signals blocked. The box is made taller than its frame where its size hint asks for it.
 */
#include "platform/interface/BCheckBox.h"

#include <QCheckBox>
#include <QSignalBlocker>

#include <algorithm>

#include "platform/interface/ControlText.h"
#include "platform/interface/FocusRing.h"

namespace {

using CheckBoxPeer = FocusRingButton<QCheckBox, QStyle::CE_CheckBox>;

} // namespace

BCheckBox::BCheckBox(BRect frame, const char* name, const char* label, BMessage* message,
                     uint32 resizingMode, uint32 flags)
    : BControl(frame, name, label, message, resizingMode, flags, new CheckBoxPeer()),
      fBox(static_cast<QCheckBox*>(Peer()))
{
    fBox->setText(LiteralLabel(Label()));
    fBox->setFocusPolicy((flags & B_NAVIGABLE) ? Qt::StrongFocus : Qt::NoFocus);
    // clicked() comes from the user only (mouse or space), never from setChecked.
    QObject::connect(fBox, &QCheckBox::clicked, fBox, [this](bool checked) {
        // Stored before Invoke() so that Value() is already the new one. The qualified call
        // bypasses a subclass's SetValue(), and the box itself has already toggled.
        BControl::SetValue(checked ? B_CONTROL_ON : B_CONTROL_OFF);
        Invoke();
    });
    SyncPeerGeometry();
}

BCheckBox::~BCheckBox() = default;

void BCheckBox::SetValue(int32 value)
{
    BControl::SetValue(value);
    QSignalBlocker blocker(fBox);
    // Whatever differs from B_CONTROL_OFF checks the box, while Value() keeps the exact number.
    fBox->setChecked(value != B_CONTROL_OFF);
}

void BCheckBox::SetLabel(const char* label)
{
    BControl::SetLabel(label);
    fBox->setText(LiteralLabel(Label()));
}

void BCheckBox::SetFont(const BFont* font, uint32 mask)
{
    BControl::SetFont(font, mask);
    SyncPeerGeometry();
}

void BCheckBox::SyncPeerGeometry()
{
    BControl::SyncPeerGeometry();
    int height = std::max(fBox->height(), fBox->sizeHint().height());
    fBox->resize(fBox->width(), height);
}
