#pragma once
// Kit internal: texts and their alignment in the controls' Qt widgets.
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
