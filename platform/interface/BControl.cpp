/*
 * Keeps the label, value, enabled state, owned message and target that controls share, and turns
 * Invoke() into a post of that message.
 */
#include "platform/interface/BControl.h"

#include <QWidget>

#include "platform/app/Invocation.h"
#include "platform/interface/BWindow.h"

BControl::BControl(BRect frame, const char* name, const char* label, BMessage* message,
                   uint32 resizingMode, uint32 flags)
    : BView(frame, name, resizingMode, flags), fLabel(label != nullptr ? label : ""),
      fMessage(message)
{
}

BControl::BControl(BRect frame, const char* name, const char* label, BMessage* message,
                   uint32 resizingMode, uint32 flags, QWidget* peer)
    : BView(frame, name, resizingMode, flags, peer), fLabel(label != nullptr ? label : ""),
      fMessage(message)
{
}

BControl::~BControl() = default;

void BControl::SetLabel(const char* label)
{
    fLabel = label != nullptr ? label : "";
    Invalidate();
}

void BControl::SetValue(int32 value)
{
    // An unchanged value causes no redraw.
    if (value == fValue)
        return;
    fValue = value;
    Invalidate();
}

void BControl::SetEnabled(bool enabled)
{
    // Kept apart from the widget's own state, which Qt also reports as disabled while a parent is
    // disabled.
    fEnabled = enabled;
    Peer()->setEnabled(enabled);
}

// Deletes the previous message, so pointers obtained from Message() go stale.
void BControl::SetMessage(BMessage* message) { fMessage.reset(message); }

status_t BControl::Invoke(BMessage* message)
{
    // The window is looked up at each call, so a control can be built before it has one.
    BHandler* target = fTarget != nullptr ? fTarget : Window();
    return PostInvocation(message != nullptr ? message : fMessage.get(), target, this);
}
