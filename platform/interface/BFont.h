#pragma once
#include <string>

#include "platform/app/SupportDefs.h"

enum : uint16 {
    B_ITALIC_FACE = 0x0001,
    B_UNDERSCORE_FACE = 0x0002,
    B_BOLD_FACE = 0x0020,
    B_REGULAR_FACE = 0x0040,
};

enum : uint32 {
    B_FONT_FAMILY_AND_STYLE = 0x01,
    B_FONT_SIZE = 0x02,
    B_FONT_FACE = 0x04,
    B_FONT_ALL = 0xff,
};

struct font_height {
    float ascent, descent, leading;
};

// A font by family, face and size. be_plain_font is Liberation Sans, be_bold_font
// Liberation Sans Bold, be_fixed_font DejaVu Sans Mono. Size is in drawing units.
class BFont {
public:
    BFont();
    BFont(const BFont* font);

    void SetFamily(const char* family) { fFamily = family; }
    const char* Family() const { return fFamily.c_str(); }
    void SetSize(float size) { fSize = size; }
    float Size() const { return fSize; }
    // B_REGULAR_FACE clears bold and italic; B_BOLD_FACE / B_ITALIC_FACE add them.
    void SetFace(uint16 face);
    uint16 Face() const { return fFace; }
    bool IsBold() const { return (fFace & B_BOLD_FACE) != 0; }
    bool IsItalic() const { return (fFace & B_ITALIC_FACE) != 0; }

    // Width of the UTF-8 text in this font, in units (screen metrics). Needs the
    // application object (it starts Qt's font system): before it exists, 0.
    float StringWidth(const char* text) const;
    // Ascent, descent and leading in units; zeros before the application exists.
    void GetHeight(font_height* height) const;

    bool operator==(const BFont& o) const
    {
        return fFamily == o.fFamily && fSize == o.fSize && fFace == o.fFace;
    }
    bool operator!=(const BFont& o) const { return !(*this == o); }

private:
    std::string fFamily;
    float fSize;
    uint16 fFace;
};

extern const BFont* be_plain_font;
extern const BFont* be_bold_font;
extern const BFont* be_fixed_font;
