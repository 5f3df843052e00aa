#pragma once
// Kit internal: the focus ring of buttons and check boxes.
#include <QStyle>
#include <QStyleOption>
#include <QStylePainter>
#include <QWidget>

// Marks the style option of a focused widget so the style draws its focus ring. Qt's style
// draws it only after a Tab from the keyboard; ours shows it however the focus came (the
// program moving it, a button that went disabled), so Enter never presses an unseen button.
inline void ShowFocusRing(const QWidget* widget, QStyleOption* option)
{
    if (widget->hasFocus())
        option->state |= QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange;
}

// A Qt button (push button, check box) painted as its own paintEvent does, with the focus
// ring shown.
template <typename Button, QStyle::ControlElement kElement>
class FocusRingButton : public Button {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter painter(this);
        QStyleOptionButton option;
        this->initStyleOption(&option);
        ShowFocusRing(this, &option);
        painter.drawControl(kElement, option);
    }
};
