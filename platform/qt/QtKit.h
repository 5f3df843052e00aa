#pragma once
// Kit internal: conversions between the kit's types and Qt's.
#include <QColor>
#include <QFont>
#include <QPalette>
#include <QRect>
#include <QString>

#include "platform/interface/BFont.h"
#include "platform/interface/BRect.h"
#include "platform/interface/GraphicsDefs.h"

class BView;
class QWidget;

// The Qt font for a kit font: its size in units becomes the pixel size, which is
// a pixel on screen and, under the print transform, a point on paper.
QFont ToQFont(const BFont& font);

inline QColor ToQColor(rgb_color c) { return QColor(c.red, c.green, c.blue); }
inline QString ToQString(const char* utf8) { return QString::fromUtf8(utf8 != nullptr ? utf8 : ""); }

// Pixel rectangle of an inclusive kit rectangle: (0,0)-(250,200) is 251 x 201.
QRect ToPixelRect(const BRect& rect);

// Gives the widget's palette this colour for the role in the active, inactive and disabled
// groups alike (a disabled field stays readable); sets nothing when it has it already, so
// it may run from a paint without asking for another.
void SetColorOfAllGroups(QWidget* widget, QPalette::ColorRole role, const QColor& color);

// Marks widget as the peer of view (null: no longer).
void SetPeerView(QWidget* widget, BView* view);
// The view whose peer widget is widget (or contains it), or null.
BView* ViewForWidget(const QWidget* widget);
// The view whose peer is exactly widget, or null.
BView* ViewOfPeer(const QWidget* widget);
