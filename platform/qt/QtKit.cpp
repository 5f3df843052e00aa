/*
 * Converts kit values to Qt's and ties a widget to its view. The tie is a dynamic property holding
 * the view's pointer; the search for a view starts at the widget and climbs through its parents.
 */
#include "platform/qt/QtKit.h"

#include <QVariant>
#include <QWidget>

#include <cmath>

namespace {
const char kViewProperty[] = "kolvex_view";
}

QRect ToPixelRect(const BRect& rect)
{
    long left = std::lround(rect.left);
    long top = std::lround(rect.top);
    // Edges are rounded before the width is taken: 0.6 to 10.4 becomes 1 to 10, 10 pixels wide. A
    // right edge far left of the left one gives a negative width, cut to 0 below.
    long width = std::lround(rect.right) - left + 1;
    long height = std::lround(rect.bottom) - top + 1;
    return QRect(int(left), int(top), int(std::max(0L, width)), int(std::max(0L, height)));
}

void SetColorOfAllGroups(QWidget* widget, QPalette::ColorRole role, const QColor& color)
{
    const QPalette::ColorGroup groups[] = {QPalette::Active, QPalette::Inactive,
                                           QPalette::Disabled};
    QPalette palette = widget->palette();
    bool same = true;
    for (QPalette::ColorGroup group : groups)
        same = same && palette.color(group, role) == color;
    if (same)
        return;
    for (QPalette::ColorGroup group : groups)
        palette.setColor(group, role, color);
    widget->setPalette(palette);
}

void SetPeerView(QWidget* widget, BView* view)
{
    // A null view is stored as a null pointer, which ViewOfPeer returns as no view.
    widget->setProperty(kViewProperty, QVariant::fromValue(static_cast<void*>(view)));
}

BView* ViewOfPeer(const QWidget* widget)
{
    if (widget == nullptr)
        return nullptr;
    QVariant value = widget->property(kViewProperty);
    return value.isValid() ? static_cast<BView*>(value.value<void*>()) : nullptr;
}

BView* ViewForWidget(const QWidget* widget)
{
    for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
        if (BView* view = ViewOfPeer(w))
            return view;
    }
    return nullptr;
}
