#pragma once
#include <string>
#include <vector>

#include "platform/interface/BFont.h"

class BView;
struct PrintedCode;

// The text styles of the full layout: the page's own family (the system plain font's),
// at whole sizes.
enum class PageStyle {
    kTitle,      // "Faktura VAT", bold 18
    kNumber,     // "Nr ...", bold 13
    kSmall,      // "strona n z m", 9
    kPartyTitle, // "Sprzedawca:", bold 11
    kBold,       // names, labels, bold 10
    kBody,       // 10
    kHead,       // the table's column heads, bold 8
    kCell,       // the table's cells, 9
    kCellBold,   // the sums' "Razem", bold 9
    kDue,        // "Do zapłaty", bold 12
    kLabel,      // under a code, 8
    kCaption,    // under the signature lines, 10
};

// One horizontal slice of a page: its texts, rules and codes at offsets from the band's
// top. The layout fills bands once; a page is a stack of them, drawn by replaying.
struct PageBand {
    struct Text {
        float x, dy; // the left end of the baseline
        PageStyle style;
        std::string text;
    };
    struct Rule {
        float x1, dy1, x2, dy2;
    };
    struct Code {
        size_t index; // in the invoice's codes
        float x, dy, module;
    };

    float height = 0;
    std::vector<Text> texts;
    std::vector<Rule> rules;
    std::vector<Code> codes;
    // A band of the line table: on a page where the table has not begun, its column heads
    // come first.
    bool tableHead = false;
    // Goes to a new page together with the band after it.
    bool keepWithNext = false;

    static BFont Font(PageStyle style);
    // The baseline offset of a line in style whose top is at 0, and its height.
    static float Baseline(PageStyle style);
    static float LineHeight(PageStyle style);

    // Texts placed by their left end, right end or centre (width: the text's, when the
    // caller measured it already).
    void Add(float x, float dy, PageStyle style, const std::string& text);
    void AddRight(float right, float dy, PageStyle style, const std::string& text, float width = -1);
    void AddCentred(float centre, float dy, PageStyle style, const std::string& text, float width = -1);
    void AddRule(float x1, float dy1, float x2, float dy2);

    // Draws the band with its top at y.
    void Draw(BView* view, float y, const std::vector<PrintedCode>& codes) const;
};
