/*
 * Passes Qt's close and resize events on to the BWindow.
 */
#include "platform/qt/WindowPeer.h"

#include <QCloseEvent>
#include <QResizeEvent>

#include "platform/app/AppDefs.h"
#include "platform/interface/BWindow.h"

WindowPeer::WindowPeer(BWindow* window, Qt::WindowFlags flags)
    : QWidget(nullptr, flags), fWindow(window)
{
}

void WindowPeer::closeEvent(QCloseEvent* event)
{
    // Ignoring the event keeps the widget open; the window only gets the message.
    event->ignore();
    fWindow->PostMessage(B_QUIT_REQUESTED);
}

void WindowPeer::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fWindow->PeerResized(event->size().width(), event->size().height());
}
