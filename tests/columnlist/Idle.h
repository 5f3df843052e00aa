#pragma once
#include <QApplication>

// Runs the event loop until nothing is waiting.
inline void Idle()
{
    for (int round = 0; round < 10; round++) {
        QApplication::sendPostedEvents();
        QApplication::processEvents(QEventLoop::AllEvents);
    }
}
