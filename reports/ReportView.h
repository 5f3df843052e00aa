#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/interface/BView.h"
#include "reports/ReportPages.h"

class BMessage;

// A report's pages, one under another with a grey gap between them on screen, and the
// same pages for the printer: page n is the area (0, n * kPagePitch)-(616, n * kPagePitch
// + 780). The page set-up settings live with the view, in memory only.
class ReportView : public BView {
public:
    static constexpr float kPagePitch = ReportPages::kPageHeight + 20;

    explicit ReportView(BRect frame);
    ~ReportView() override;

    // Takes the report's pages, made of the table (laid out in the fonts Draw uses), and
    // grows to show them all.
    void SetReport(const ReportTable& table);
    int32 CountPages() const { return int32(fPages.size()); }
    const std::vector<ReportPage>& Pages() const { return fPages; }
    BRect PageArea(int32 page) const;

    // The pages that meet the update rectangle.
    void Draw(BRect updateRect) override;

    // Prints every page under `jobName` (the PDF's title) after the page set-up, which
    // starts from the last one's answer; a cancelled set-up prints nothing.
    void Print(const std::string& jobName);

    // The widths of texts in the fonts the pages are drawn with.
    static float TextWidth(const std::string& text, bool bold, float size);

private:
    std::vector<ReportPage> fPages;
    std::unique_ptr<BMessage> fSettings;
};
