#pragma once
#include <functional>
#include <string>
#include <vector>

#include "reports/ReportTable.h"

// What one printed page of a report draws, in page units (0, 0)-(616, 780): texts at
// their baselines and thin rules.
struct ReportPage {
    struct Text {
        float x, y;
        std::string text;
        bool bold;
        float size;
    };
    struct Rule {
        float x1, y1, x2, y2;
    };
    std::vector<Text> texts;
    std::vector<Rule> rules;
};

// Lays a report out on pages as many as it needs: the title and heading on the first,
// each section's title and column names again on every page it runs onto, a row never
// split between pages, every cell's text whole (broken into lines within its column;
// amounts never broken), "Strona n z m" at the foot of each. Pure but for the widths of
// texts, which the caller measures in the fonts the page is drawn with.
class ReportPages {
public:
    using Width = std::function<float(const std::string& text, bool bold, float size)>;
    static constexpr float kPageWidth = 616;
    static constexpr float kPageHeight = 780;
    static constexpr float kLeft = 20;
    static constexpr float kRight = 596;

    static std::vector<ReportPage> Lay(const ReportTable& table, const Width& width);
    // text broken into lines no wider than `room` (at spaces, after "-" and "/", else
    // between characters).
    static std::vector<std::string> Wrap(const std::string& text, float room, bool bold, float size,
                                         const Width& width);
};
