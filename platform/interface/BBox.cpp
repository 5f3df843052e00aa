/*
 * Draws a group frame through a QWidget peer whose paint handler reads colour, label and border
 * back from the BBox each time. The setters therefore only store the new value, or hand it to
 * BView, and call Invalidate(). The height of the label's font decides how far down the top edge
 * runs.
 */
#include "platform/interface/BBox.h"

#include <QPainter>
#include <QWidget>

#include "platform/qt/QtKit.h"

namespace {

const QColor kShadow(152, 152, 152);
const QColor kLight(255, 255, 255);
const rgb_color kDefaultViewColor = make_color(255, 255, 255);
// Gap around the label where it interrupts the top edge, and its indent.
constexpr int kLabelPad = 3;
constexpr int kLabelIndent = 8;

// Draws the border with the label on its top edge; the children are its own
// child widgets, so their positions are in the box's coordinates.
class BoxPeer : public QWidget {
public:
    explicit BoxPeer(BBox* box) : fBox(box) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // White counts as unset and is not filled here.
        if (fBox->ViewColor() != kDefaultViewColor)
            painter.fillRect(rect(), ToQColor(fBox->ViewColor()));
        const QString label = ToQString(fBox->Label());
        const QFontMetrics metrics(font());
        // Runs the border through the middle of the label: a text height of 16 gives top = 8.
        const int top = label.isEmpty() ? 0 : metrics.height() / 2;
        QRect labelRect;
        if (!label.isEmpty()) {
            labelRect = QRect(kLabelIndent, 0, metrics.horizontalAdvance(label) + 2 * kLabelPad,
                              metrics.height());
            painter.setPen(palette().color(QPalette::WindowText));
            painter.drawText(labelRect, Qt::AlignCenter, label);
        }
        // Set only after the label is drawn, since it would clip the text away too. An empty
        // labelRect removes nothing, so the top edge is then unbroken.
        painter.setClipRegion(QRegion(rect()).subtracted(labelRect));
        DrawBorder(&painter, top);
    }

private:
    void DrawBorder(QPainter* painter, int top) const
    {
        const int w = width(), h = height() - top;
        switch (fBox->Border()) {
        case B_FANCY_BORDER: // an etched groove
            painter->setPen(kShadow);
            // A one-pixel pen makes drawRect cover one pixel more than the given width: at w = 100
            // the dark frame spans x 0 to 98 and the light one 1 to 99.
            painter->drawRect(0, top, w - 2, h - 2);
            painter->setPen(kLight);
            painter->drawRect(1, top + 1, w - 2, h - 2);
            break;
        case B_PLAIN_BORDER:
            painter->setPen(kShadow);
            painter->drawRect(0, top, w - 1, h - 1);
            break;
        case B_NO_BORDER:
            break;
        }
    }

    BBox* fBox;
};

} // namespace

// The peer receives the box before fLabel and fBorder are constructed, so its constructor may only
// store the pointer.
BBox::BBox(BRect frame, const char* name, uint32 resizingMode, uint32 flags, border_style border)
    : BView(frame, name, resizingMode, flags, new BoxPeer(this)), fBorder(border)
{
    BView::SetFont(be_bold_font);
}

BBox::~BBox() = default;

void BBox::SetLabel(const char* label)
{
    fLabel = label != nullptr ? label : "";
    Invalidate();
}

void BBox::SetBorder(border_style border)
{
    fBorder = border;
    Invalidate();
}

void BBox::SetFont(const BFont* font, uint32 mask)
{
    BView::SetFont(font, mask);
    Invalidate();
}
