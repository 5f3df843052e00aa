/*
 * Turns a text into a square grid of dark and light modules through libqrencode and paints that
 * grid on a view. Encode sets width and modules together, and Draw relies on the two agreeing.
 */
#include "printing/QrSymbol.h"

#include <qrencode.h>

#include "platform/interface/BRect.h"
#include "platform/interface/BView.h"

bool QrSymbol::Encode(const std::string& text, QrSymbol* symbol)
{
    // Version 0 lets the library pick the smallest symbol that holds the text.
    QRcode* qr = QRcode_encodeString8bit(text.c_str(), 0, QR_ECLEVEL_M);
    if (qr == nullptr)
        return false;
    symbol->width = qr->width;
    symbol->modules.assign(size_t(qr->width) * size_t(qr->width), false);
    for (size_t i = 0; i < symbol->modules.size(); i++)
        symbol->modules[i] = (qr->data[i] & 1) != 0; // the lowest bit is the module's colour
    QRcode_free(qr);
    return true;
}

void QrSymbol::Draw(BView* view, BPoint leftTop, float module) const
{
    for (int row = 0; row < width; row++) {
        for (int column = 0; column < width;) {
            if (!Dark(row, column)) {
                column++;
                continue;
            }
            // With module 3 and a dark run in columns 2 to 4, end is 5 and the rectangle spans x 6
            // to 14.
            int end = column;
            while (end < width && Dark(row, end))
                end++;
            // Inclusive rectangles: the far edge is one unit in.
            view->FillRect(BRect(leftTop.x + column * module, leftTop.y + row * module,
                                 leftTop.x + end * module - 1, leftTop.y + (row + 1) * module - 1));
            column = end;
        }
    }
}
