/*
 * Measures and paints a push button that draws its own label and arrow over the style's bevel. The
 * label and the drop-down flag decide both the width and the picture, and NaturalWidth and
 * paintEvent share the padding and arrow constants, so a change in one has to be matched in the
 * other. The setters only ask for a repaint; whoever lays the button out has to ask for
 * NaturalWidth again.
 */
#include "platform/interface/MenuFieldButton.h"

#include <QKeyEvent>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <algorithm>

#include "platform/interface/ControlText.h"
#include "platform/interface/FocusRing.h"

namespace {

constexpr int kTextPad = 6;
constexpr int kArrowWidth = 12;
constexpr int kMinimumWidth = 18;
// A button with nothing but its arrow stays narrow: it stands in a frame of a few units
// between two fields.
constexpr int kArrowOnlyWidth = 20;

} // namespace

void MenuFieldButton::SetLabel(const QString& label)
{
    fLabel = label;
    // The label is not handed to QPushButton as its text, so assistive tools get it through this
    // name.
    setAccessibleName(label);
    update();
}

void MenuFieldButton::SetDropDown(bool dropDown)
{
    fDropDown = dropDown;
    update();
}

int MenuFieldButton::NaturalWidth() const
{
    if (fLabel.isEmpty())
        return kArrowOnlyWidth;
    // One pixel more each side than the text needs: no elision by rounding.
    int width = fontMetrics().horizontalAdvance(fLabel) + 2 * kTextPad + 2;
    // A drop-down label 40 pixels wide comes to 40 + 12 + 2 + 12 = 66; without the arrow it is 54.
    if (fDropDown)
        width += kArrowWidth;
    return std::max(kMinimumWidth, width);
}

void MenuFieldButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // With HasMenu set the style could add its own menu arrow to the one drawn below.
    option.features &= ~QStyleOptionButton::HasMenu;
    ShowFocusRing(this, &option);
    painter.drawControl(QStyle::CE_PushButtonBevel, option);

    const QRect inner = rect().adjusted(kTextPad, 0, -kTextPad, 0);
    const bool arrow = fDropDown || fLabel.isEmpty();
    QRect textRect = inner;
    if (arrow) {
        QStyleOption arrowOption(option);
        arrowOption.rect = fLabel.isEmpty()
                               ? QRect(0, 0, width(), height())
                               : QRect(inner.right() - kArrowWidth + 2, 0, kArrowWidth, height());
        // Shrinks the box to a 9 by 7 arrow around the same centre: 4 and 3 are the whole pixels
        // on each side of the middle one.
        arrowOption.rect = QRect(arrowOption.rect.center() - QPoint(4, 3), QSize(9, 7));
        painter.drawPrimitive(QStyle::PE_IndicatorArrowDown, arrowOption);
        textRect.setRight(inner.right() - kArrowWidth);
    }
    const Qt::Alignment align = fDropDown ? (Qt::AlignLeft | Qt::AlignVCenter) : Qt::AlignCenter;
    const QString shown = fontMetrics().elidedText(fLabel, Qt::ElideRight, textRect.width());
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                   QPalette::ButtonText));
    painter.drawText(textRect, int(align) | Qt::TextSingleLine, shown);
}

void MenuFieldButton::keyPressEvent(QKeyEvent* event)
{
    // QPushButton reacts to Enter only as a default or auto-default button of a dialog, so the
    // click is made here.
    if (IsEnterKey(event)) {
        click();
        event->accept();
        return;
    }
    QPushButton::keyPressEvent(event);
}
