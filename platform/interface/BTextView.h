#pragma once
#include <set>
#include <string>

#include "platform/interface/BView.h"

class BTextControl;
class TextLineEdit;

// The editable line of text of a text control (or on its own).
//
// Typing filters: what the user types, pastes or drops is filtered character by
// character; text that the program sets (SetText, Insert) never is. Editing keys
// (backspace, delete, arrows, home/end, tab, Enter) always work.
// - DisallowChar/AllowChar work on Unicode code points. A code point up to U+00FF
//   is judged by its own entry. One above is refused when disallowed itself, or -
//   unless allowed itself - when the code of the first byte of its UTF-8 form is
//   disallowed; so refusing every code 0..254 refuses every character (Polish
//   letters included) except those allowed again one by one.
// - SetMaxBytes caps what the user can add at that many bytes of UTF-8 text
//   ("Łódź" takes 7); a paste is cut to the allowed characters, then to whole
//   characters that fit.
// - SetDecimalField turns a typed or pasted "," into "." and keeps one decimal mark.
// - SetUpperCaseField takes a typed or pasted letter as its capital (before the filter).
class BTextView : public BView {
public:
    // textRect is accepted for the usual signature; the text fills the view.
    BTextView(BRect frame, const char* name, BRect textRect,
              uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
              uint32 flags = B_WILL_DRAW | B_NAVIGABLE);
    virtual ~BTextView();

    // Replaces the text (UTF-8) as given: no filter, no byte limit, no message.
    void SetText(const char* text);
    // The UTF-8 text; the pointer stays valid until the text changes or the next
    // call of Text(). Text set by the program comes back byte for byte (also when it
    // is not valid UTF-8) until the user changes it.
    const char* Text() const;
    // Length of the text in bytes.
    int32 TextLength() const;
    // Inserts text at the cursor as the program: unfiltered.
    void Insert(const char* text);
    void SelectAll();
    void Select(int32 startByte, int32 endByte);

    void SetMaxBytes(int32 max);
    int32 MaxBytes() const { return fMaxBytes; }
    void DisallowChar(uint32 codePoint);
    void AllowChar(uint32 codePoint);
    // True when the user may type this character.
    bool IsCharAllowed(uint32 codePoint) const;
    // A field for an amount, a quantity or a rate: a "," the user types or pastes goes in
    // as "." (the stored decimal point), and the text takes one decimal mark at most.
    void SetDecimalField(bool decimal) { fDecimal = decimal; }
    bool IsDecimalField() const { return fDecimal; }
    // A field for a code written in capitals: a lower-case letter goes in as its capital.
    void SetUpperCaseField(bool upper) { fUpperCase = upper; }
    bool IsUpperCaseField() const { return fUpperCase; }

    void SetAlignment(alignment flag);
    alignment Alignment() const { return fAlignment; }
    void MakeEditable(bool editable = true);
    bool IsEditable() const { return fEditable; }
    // Shows every typed character as a dot, for a secret; nothing of it can be copied.
    void HideTyping(bool hide);
    bool IsTypingHidden() const { return fHidden; }
    void MakeFocus(bool focus = true) override;

    // Font and text colour (mask B_FONT_ALL or parts; color may be null).
    void SetFontAndColor(const BFont* font, uint32 mask = B_FONT_ALL,
                         const rgb_color* color = nullptr);
    void SetFont(const BFont* font, uint32 mask = B_FONT_ALL) override;
    // The colour the text is drawn in: the view's high colour or, when that is
    // black, the high colour of the text control holding it (SetHighColor on
    // either, then Invalidate(), shows a red marking).
    rgb_color TextColor() const;

    // Kit internal.
    // Filters a user's insertion (typed, pasted or dropped) into the text that
    // may go in at the cursor, replacing the selected text `replaced`.
    std::string FilterInsertion(const std::string& utf8, const std::string& replaced) const;
    // The user changed the text; the text control hears it.
    void SetChangeListener(BTextControl* control) { fControl = control; }
    BTextControl* ChangeListener() const { return fControl; }
    TextLineEdit* LineEdit() const { return fEdit; }
    // True while the program itself changes the text (no user change then).
    bool IsSettingText() const { return fSettingText; }
    // Applies the current text colour to the editor.
    void SyncTextColor();
    // Height of one line of text in an editor box, for the current font.
    float NaturalHeight() const;

private:
    TextLineEdit* fEdit;
    mutable std::string fTextCache;
    std::string fSetBytes; // the text as the program last set it
    int32 fMaxBytes;
    std::set<uint32> fDisallowed;
    std::set<uint32> fAllowedWide; // above U+00FF, allowed one by one
    alignment fAlignment = B_ALIGN_LEFT;
    bool fEditable = true;
    bool fHidden = false;
    bool fDecimal = false;
    bool fUpperCase = false;
    BTextControl* fControl = nullptr;
    bool fSettingText = false;
};
