/*
 * Paints a view's background and then its content, or nothing while no view is set.
 */
#include "platform/qt/ViewPeer.h"

#include <QPaintEvent>
#include <QPainter>

#include "platform/interface/BView.h"
#include "platform/qt/PainterContext.h"
#include "platform/qt/QtKit.h"

void ViewPeer::paintEvent(QPaintEvent* event)
{
    if (fView == nullptr)
        return;
    QPainter painter(this);
    painter.fillRect(rect(), ToQColor(fView->ViewColor()));
    PainterContext context(&painter);
    QRect r = event->rect();
    // QRect's right() is left + width - 1, already the inclusive edge.
    fView->DrawInto(&context, BRect(r.left(), r.top(), r.right(), r.bottom()));
}
