#pragma once
// Kit internal: texts, their alignment and the Enter key in the controls' Qt widgets.
#include <QKeyEvent>
#include <QString>

#include "platform/interface/InterfaceDefs.h"

// A label for a Qt button or menu action: '&' would start a mnemonic there.
inline QString LiteralLabel(const char* utf8)
{
    return QString::fromUtf8(utf8 != nullptr ? utf8 : "").replace(QLatin1Char('&'),
                                                                   QLatin1String("&&"));
}

// Horizontal alignment of a line of text, centred vertically.
inline Qt::Alignment ToQtAlignment(alignment flag)
{
    switch (flag) {
    case B_ALIGN_RIGHT:
        return Qt::AlignRight | Qt::AlignVCenter;
    case B_ALIGN_CENTER:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

// Return or the keypad's Enter, without Ctrl, Alt or Shift.
inline bool IsEnterKey(const QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    return enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}
