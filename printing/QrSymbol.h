#pragma once
#include <string>
#include <vector>

#include "platform/interface/BPoint.h"

class BView;

// An ISO/IEC 18004 QR code as its modules, and its drawing on a page.
struct QrSymbol {
    std::vector<bool> modules; // width × width, row by row; true is dark
    int width = 0;

    // The symbol of text (error correction M, the whole text as bytes); false when it
    // cannot be encoded.
    static bool Encode(const std::string& text, QrSymbol* symbol);

    bool Dark(int row, int column) const { return modules[size_t(row) * size_t(width) + size_t(column)]; }
    // Side of the drawn symbol for a module size.
    float Side(float module) const { return module * float(width); }
    // Draws the dark modules with their top-left corner at leftTop, module units a side:
    // one rectangle per run of dark modules in a row, sharp at any scale and on paper.
    void Draw(BView* view, BPoint leftTop, float module) const;
};
