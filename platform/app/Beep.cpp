/*
 * Sounds the system beep through QApplication, or calls the listener instead while
 * SetBeepListenerForTests has one set.
 */
#include "platform/app/Beep.h"

#include <QApplication>

namespace {

std::function<void()>& Listener()
{
    static std::function<void()> listener;
    return listener;
}

} // namespace

status_t beep()
{
    if (Listener())
        Listener()();
    else
        QApplication::beep();
    return B_OK;
}

void SetBeepListenerForTests(std::function<void()> heard) { Listener() = std::move(heard); }
