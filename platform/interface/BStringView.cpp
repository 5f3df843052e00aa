/*
 * Shows static text through a QLabel that reads its colours from the view at each paint, so a new
 * high or view colour takes effect at the next repaint. The view keeps text, alignment and
 * wrapping itself and passes them on to the label.
 */
#include "platform/interface/BStringView.h"

#include <QLabel>
#include <QPainter>

#include "platform/interface/ControlText.h"
#include "platform/qt/QtKit.h"

namespace {

const rgb_color kDefaultViewColor = make_color(255, 255, 255);

// Paints the view colour (when the program chose one) and the text in the high colour.
class StringLabel : public QLabel {
public:
    explicit StringLabel(BStringView* view) : fView(view) {}

protected:
    void paintEvent(QPaintEvent* event) override
    {
        const QColor text = ToQColor(fView->HighColor());
        // Setting a palette can schedule another paint, so it is done only when the colour
        // differs.
        if (palette().color(QPalette::WindowText) != text) {
            QPalette p = palette();
            p.setColor(QPalette::WindowText, text);
            setPalette(p);
        }
        // The fill comes before QLabel draws, so the text lands on top.
        if (fView->ViewColor() != kDefaultViewColor) {
            QPainter painter(this);
            painter.fillRect(rect(), ToQColor(fView->ViewColor()));
        }
        QLabel::paintEvent(event);
    }

private:
    BStringView* fView;
};


} // namespace

BStringView::BStringView(BRect frame, const char* name, const char* text, uint32 resizingMode,
                         uint32 flags)
    : BView(frame, name, resizingMode, flags, new StringLabel(this)),
      fLabel(static_cast<QLabel*>(Peer()))
{
    fLabel->setTextFormat(Qt::PlainText);
    fLabel->setAlignment(ToQtAlignment(fAlignment));
    SetText(text);
}

BStringView::~BStringView() = default;

void BStringView::SetText(const char* text)
{
    fText = text != nullptr ? text : "";
    fLabel->setText(ToQString(fText.c_str()));
}

void BStringView::SetWordWrap(bool wrap)
{
    fWrap = wrap;
    fLabel->setWordWrap(wrap);
    // The vertical alignment depends on fWrap, so it is worked out again.
    SetAlignment(fAlignment);
}

void BStringView::SetAlignment(alignment flag)
{
    fAlignment = flag;
    // Wrapped lines start at the top; one line sits in the middle.
    const Qt::Alignment line = ToQtAlignment(flag);
    // Wrapping keeps the horizontal part of the alignment and replaces the vertical part with top.
    fLabel->setAlignment(fWrap ? (line & Qt::AlignHorizontal_Mask) | Qt::AlignTop : line);
}
