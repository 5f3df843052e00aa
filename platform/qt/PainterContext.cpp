/*
 * Draws the kit's text, lines, rectangles and bitmaps with a QPainter. The colour setters only
 * store their value, and each drawing call makes its pen or fill from it, while the font goes
 * straight to the painter.
 */
#include "platform/qt/PainterContext.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include "platform/interface/BBitmap.h"
#include "platform/qt/QtKit.h"

PainterContext::PainterContext(QPainter* painter) : fPainter(painter)
{
    fPainter->setRenderHint(QPainter::Antialiasing, false);
    fPainter->setRenderHint(QPainter::TextAntialiasing, true);
}

void PainterContext::SetFont(const BFont& font) { fPainter->setFont(ToQFont(font)); }

void PainterContext::SetHighColor(rgb_color color) { fHigh = color; }

void PainterContext::SetLowColor(rgb_color color) { fLow = color; }

void PainterContext::UsePen(rgb_color color)
{
    QPen pen(ToQColor(color));
    // One unit wide, so the line scales with the painter's transform; a width of 0 would stay one
    // device pixel.
    pen.setWidth(1);
    fPainter->setPen(pen);
    fPainter->setBrush(Qt::NoBrush);
}

void PainterContext::DrawString(const char* text, BPoint baseline)
{
    UsePen(fHigh);
    fPainter->drawText(QPointF(baseline.x, baseline.y), ToQString(text));
}

void PainterContext::StrokeLine(BPoint a, BPoint b)
{
    UsePen(fHigh);
    fPainter->drawLine(QPointF(a.x, a.y), QPointF(b.x, b.y));
}

void PainterContext::StrokeRect(BRect rect)
{
    if (!rect.IsValid())
        return;
    UsePen(fHigh);
    // No 1 is added here: the pen's own width covers the right and bottom edges.
    fPainter->drawRect(QRectF(rect.left, rect.top, rect.Width(), rect.Height()));
}

void PainterContext::FillRect(BRect rect, bool fillWithLow)
{
    if (!rect.IsValid())
        return;
    // Kit rectangles include their last row and column: 0 to 10 is filled 11 wide.
    fPainter->fillRect(QRectF(rect.left, rect.top, rect.Width() + 1, rect.Height() + 1),
                       ToQColor(fillWithLow ? fLow : fHigh));
}

void PainterContext::DrawBitmap(const BBitmap* bitmap, BPoint leftTop)
{
    if (bitmap == nullptr || bitmap->InitCheck() != B_OK)
        return;
    QImage::Format format;
    switch (bitmap->ColorSpace()) {
    case B_RGB16:
        format = QImage::Format_RGB16;
        break;
    case B_RGB32:
        format = QImage::Format_RGB32;
        break;
    case B_RGBA32:
        format = QImage::Format_ARGB32;
        break;
    default:
        // Other colour spaces have no matching format here and draw nothing.
        return;
    }
    // The image uses the bitmap's own bytes without copying them, so the bitmap must stay
    // unchanged until it is drawn.
    QImage image(static_cast<const uchar*>(bitmap->Bits()), bitmap->Width(), bitmap->Height(),
                 bitmap->BytesPerRow(), format);
    fPainter->drawImage(QPointF(leftTop.x, leftTop.y), image);
}

float PainterContext::StringWidth(const char* text, const BFont& font) const
{
    // The device's own metrics: a printer measures without screen hinting.
    QPaintDevice* device = fPainter->device();
    QFontMetricsF metrics = device != nullptr ? QFontMetricsF(ToQFont(font), device)
                                              : QFontMetricsF(ToQFont(font));
    return float(metrics.horizontalAdvance(ToQString(text)));
}
