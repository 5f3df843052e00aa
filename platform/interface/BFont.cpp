// Fonts. Widths and heights come from Qt's font metrics and therefore need the
// application object (BApplication, which creates the QApplication): without it
// StringWidth returns 0 and GetHeight zeros.
#include "platform/interface/BFont.h"

#include <QFontMetricsF>
#include <QGuiApplication>

#include <cmath>

#include "platform/qt/QtKit.h"

namespace {

// The classic system sizes: plain text at 10, titles and fixed-width text at 12. The
// windows' fixed frames were laid out for them.
constexpr float kPlainFontSize = 10;
constexpr float kBoldFontSize = 12;
constexpr float kFixedFontSize = 12;

BFont MakeFont(const char* family, uint16 face, float size)
{
    BFont font;
    font.SetFamily(family);
    font.SetFace(face);
    font.SetSize(size);
    return font;
}

// The layouts (and the printed page) were measured for a Helvetica-width sans: Liberation
// Sans has those widths; DejaVu Sans, some 10 % wider, runs texts into each other.
const BFont sPlain = MakeFont("Liberation Sans", B_REGULAR_FACE, kPlainFontSize);
const BFont sBold = MakeFont("Liberation Sans", B_BOLD_FACE, kBoldFontSize);
const BFont sFixed = MakeFont("DejaVu Sans Mono", B_REGULAR_FACE, kFixedFontSize);

bool HaveGui() { return QGuiApplication::instance() != nullptr; }

} // namespace

const BFont* be_plain_font = &sPlain;
const BFont* be_bold_font = &sBold;
const BFont* be_fixed_font = &sFixed;

BFont::BFont() : fFamily("Liberation Sans"), fSize(kPlainFontSize), fFace(B_REGULAR_FACE) {}

BFont::BFont(const BFont* font) : BFont()
{
    if (font != nullptr)
        *this = *font;
}

void BFont::SetFace(uint16 face)
{
    if (face & B_REGULAR_FACE) {
        fFace = face & ~(B_BOLD_FACE | B_ITALIC_FACE);
        return;
    }
    fFace = (fFace & ~B_REGULAR_FACE) | face;
}

float BFont::StringWidth(const char* text) const
{
    if (!HaveGui() || text == nullptr)
        return 0;
    return float(QFontMetricsF(ToQFont(*this)).horizontalAdvance(ToQString(text)));
}

void BFont::GetHeight(font_height* height) const
{
    if (height == nullptr)
        return;
    *height = font_height{0, 0, 0};
    if (!HaveGui())
        return;
    QFontMetricsF metrics(ToQFont(*this));
    *height = font_height{float(metrics.ascent()), float(metrics.descent()),
                          float(metrics.leading())};
}

QFont ToQFont(const BFont& font)
{
    QFont qfont(QString::fromUtf8(font.Family()));
    qfont.setPixelSize(std::max(1, int(std::lround(font.Size()))));
    qfont.setBold(font.IsBold());
    qfont.setItalic(font.IsItalic());
    qfont.setUnderline((font.Face() & B_UNDERSCORE_FACE) != 0);
    qfont.setKerning(true);
    return qfont;
}
