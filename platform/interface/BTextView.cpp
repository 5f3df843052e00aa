#include "platform/interface/BTextView.h"

#include <QLineEdit>
#include <QPalette>

#include <algorithm>
#include <limits>

#include "platform/interface/BTextControl.h"
#include "platform/interface/TextLineEdit.h"
#include "platform/interface/UnwantedCharacters.h"
#include "platform/interface/ControlText.h"
#include "platform/qt/QtKit.h"

namespace {

constexpr int32 kNoLimit = std::numeric_limits<int32>::max();

// The value of the first byte of the UTF-8 form of a code point above U+007F.
uint32 LeadByte(uint32 codePoint)
{
    if (codePoint < 0x800)
        return 0xC0 | (codePoint >> 6);
    if (codePoint < 0x10000)
        return 0xE0 | (codePoint >> 12);
    return 0xF0 | (codePoint >> 18);
}

int Utf8Length(uint32 codePoint)
{
    return codePoint < 0x80 ? 1 : codePoint < 0x800 ? 2 : codePoint < 0x10000 ? 3 : 4;
}

// The QString position of a byte offset into the UTF-8 form of text.
int IndexOfByte(const QString& text, int32 byteOffset)
{
    int32 bytes = 0;
    int index = 0;
    for (char32_t c : text.toUcs4()) {
        if (bytes >= byteOffset)
            break;
        bytes += Utf8Length(c);
        index += c > 0xFFFF ? 2 : 1;
    }
    return index;
}


bool SameRgb(rgb_color a, rgb_color b)
{
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

} // namespace

BTextView::BTextView(BRect frame, const char* name, BRect, uint32 resizingMode, uint32 flags)
    : BView(frame, name, resizingMode, flags, new TextLineEdit(this)),
      fEdit(static_cast<TextLineEdit*>(Peer())), fMaxBytes(kNoLimit)
{
    fEdit->setFocusPolicy((flags & B_NAVIGABLE) ? Qt::StrongFocus : Qt::ClickFocus);
    QObject::connect(fEdit, &QLineEdit::textChanged, fEdit, [this] {
        if (!fSettingText && fControl != nullptr)
            fControl->TextChangedByUser();
    });
}

BTextView::~BTextView() = default;

void BTextView::SetText(const char* text)
{
    fSettingText = true;
    fSetBytes = text != nullptr ? text : "";
    fEdit->setText(ToQString(text));
    fSettingText = false;
}

const char* BTextView::Text() const
{
    const QString shown = fEdit->text();
    // Set bytes that are not valid UTF-8 show with replacement characters; while the
    // text is still the one shown for them, they come back unchanged, so saving a record
    // never rewrites a field the user did not touch.
    if (shown == ToQString(fSetBytes.c_str()))
        fTextCache = fSetBytes;
    else
        fTextCache = shown.toStdString();
    return fTextCache.c_str();
}

int32 BTextView::TextLength() const { return int32(fEdit->text().toUtf8().size()); }

void BTextView::Insert(const char* text)
{
    fSettingText = true;
    fEdit->insert(ToQString(text));
    fSettingText = false;
}

void BTextView::SelectAll() { fEdit->selectAll(); }

void BTextView::Select(int32 startByte, int32 endByte)
{
    const QString text = fEdit->text();
    int start = IndexOfByte(text, startByte);
    int end = IndexOfByte(text, endByte);
    fEdit->setSelection(start, std::max(0, end - start));
}

void BTextView::SetMaxBytes(int32 max) { fMaxBytes = max >= 0 ? max : kNoLimit; }

void BTextView::DisallowChar(uint32 codePoint)
{
    fDisallowed.insert(codePoint);
    fAllowedWide.erase(codePoint);
}

void BTextView::AllowChar(uint32 codePoint)
{
    fDisallowed.erase(codePoint);
    if (codePoint > 0xFF)
        fAllowedWide.insert(codePoint);
}

bool BTextView::IsCharAllowed(uint32 codePoint) const
{
    if (fDisallowed.count(codePoint) != 0)
        return false;
    if (codePoint <= 0xFF || fAllowedWide.count(codePoint) != 0)
        return true;
    return fDisallowed.count(LeadByte(codePoint)) == 0;
}

std::string BTextView::FilterInsertion(const std::string& utf8, const std::string& replaced) const
{
    QString text = QString::fromStdString(utf8);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    const int64 budget = int64(fMaxBytes) - (int64(TextLength()) - int64(replaced.size()));
    const std::string current = Text();
    // A mark that stays in the text (outside what is replaced) leaves room for none.
    bool hasMark = std::count(current.begin(), current.end(), '.') >
                   std::count(replaced.begin(), replaced.end(), '.');
    std::string out;
    for (char32_t c : text.toUcs4()) {
        if (c == '\n' || c == '\r' || c == '\t')
            c = ' '; // a pasted line break joins the words
        if (fDecimal && c == ',')
            c = '.'; // the Polish decimal comma
        if (fUpperCase)
            c = QChar::toUpper(c);
        if (UnwantedCharacters::IsUnwanted(c) || !IsCharAllowed(c))
            continue;
        if (fDecimal && c == '.') {
            if (hasMark)
                continue;
            hasMark = true;
        }
        if (int64(out.size()) + Utf8Length(c) > budget)
            break; // cut at the last whole character that fits
        out += QString::fromUcs4(&c, 1).toStdString();
    }
    return out;
}

void BTextView::SetAlignment(alignment flag)
{
    fAlignment = flag;
    fEdit->setAlignment(ToQtAlignment(flag));
}

void BTextView::MakeEditable(bool editable)
{
    fEditable = editable;
    fEdit->setReadOnly(!editable);
}

void BTextView::HideTyping(bool hide)
{
    fHidden = hide;
    fEdit->setEchoMode(hide ? QLineEdit::Password : QLineEdit::Normal);
}

void BTextView::MakeFocus(bool focus) { BView::MakeFocus(focus); }

void BTextView::SetFontAndColor(const BFont* font, uint32 mask, const rgb_color* color)
{
    if (font != nullptr)
        SetFont(font, mask);
    if (color != nullptr) {
        SetHighColor(*color);
        SyncTextColor();
    }
}

void BTextView::SetFont(const BFont* font, uint32 mask)
{
    BView::SetFont(font, mask);
    if (fControl != nullptr)
        fControl->Relayout(); // the line height follows the font
}

rgb_color BTextView::TextColor() const
{
    const rgb_color black = make_color(0, 0, 0);
    if (!SameRgb(HighColor(), black))
        return HighColor();
    if (fControl != nullptr && !SameRgb(fControl->HighColor(), black))
        return fControl->HighColor();
    return black;
}

void BTextView::SyncTextColor()
{
    // A disabled field shows its text in the same colour, on the greyed ground: it
    // holds information the program filled in (the buyer) and must stay readable.
    SetColorOfAllGroups(fEdit, QPalette::Text, ToQColor(TextColor()));
}

float BTextView::NaturalHeight() const { return float(fEdit->sizeHint().height()); }
