/*
 * Shows progress as a bar under a row of two labels. The setters change only the stored strings
 * and numbers and then call Refresh, which rebuilds both labels and the bar from them, so the
 * widgets hold no state of their own. The value stays between 0 and the maximum.
 */
#include "platform/interface/BStatusBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <cmath>

#include "platform/qt/QtKit.h"

namespace {

// The bar counts in thousandths of the maximum, so fractional values still move it.
constexpr int kSteps = 1000;

std::string Or(const char* text) { return text != nullptr ? text : ""; }

} // namespace

BStatusBar::BStatusBar(BRect frame, const char* name, const char* label, const char* trailingLabel)
    : BView(frame, name, B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW, new QWidget()),
      fLeft(new QLabel()), fRight(new QLabel()), fBar(new QProgressBar()), fLabel(Or(label)),
      fTrailingLabel(Or(trailingLabel))
{
    auto* column = new QVBoxLayout(Peer());
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto* texts = new QHBoxLayout();
    texts->setContentsMargins(0, 0, 0, 0);
    for (QLabel* text : {fLeft, fRight})
        text->setTextFormat(Qt::PlainText);
    fRight->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    texts->addWidget(fLeft, 1);
    texts->addWidget(fRight);
    column->addLayout(texts);
    fBar->setRange(0, kSteps);
    fBar->setTextVisible(false);
    column->addWidget(fBar);
    Refresh();
}

BStatusBar::~BStatusBar() = default;

void BStatusBar::SetMaxValue(float max)
{
    // A negative maximum becomes 0, which SetTo needs as a valid upper bound for its clamp.
    // Lowering the maximum pulls the value down with it.
    fMax = max > 0 ? max : 0;
    fValue = std::min(fValue, fMax);
    Refresh();
}

void BStatusBar::Update(float delta, const char* text, const char* trailingText)
{
    SetTo(fValue + delta, text, trailingText);
}

void BStatusBar::SetTo(float value, const char* text, const char* trailingText)
{
    fValue = std::clamp(value, 0.0f, fMax);
    // Null keeps the text from the last call; an empty string clears it.
    if (text != nullptr)
        fText = text;
    if (trailingText != nullptr)
        fTrailingText = trailingText;
    Refresh();
}

void BStatusBar::Reset(const char* label, const char* trailingLabel)
{
    fLabel = Or(label);
    fTrailingLabel = Or(trailingLabel);
    fText.clear();
    fTrailingText.clear();
    fValue = 0;
    Refresh();
}

void BStatusBar::Refresh()
{
    fLeft->setText(ToQString((fLabel + fText).c_str()));
    fRight->setText(ToQString((fTrailingText + fTrailingLabel).c_str()));
    // A value of 12.5 with a maximum of 100 gives step 125 of 1000. A maximum of 0 shows an empty
    // bar instead of dividing by zero.
    fBar->setValue(fMax > 0 ? int(std::lround(fValue / fMax * kSteps)) : 0);
}
