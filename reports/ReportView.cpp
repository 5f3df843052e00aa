/*
 * Shows a laid-out report as a column of paper pages and prints those same pages. SetReport fills
 * fPages, laying the table out with TextWidth, whose fonts are made by the same FontOf that Draw
 * uses, so measured and drawn widths agree. Draw then works from fPages alone, and Print hands the
 * page areas of this view to the print job.
 */
#include "reports/ReportView.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/app/BMessage.h"
#include "platform/interface/BFont.h"
#include "platform/print/BPrintJob.h"

namespace {

const rgb_color kGap = {216, 216, 216, 255};
const rgb_color kPaper = {255, 255, 255, 255};
const rgb_color kInk = {0, 0, 0, 255};

BFont FontOf(bool bold, float size)
{
    BFont font(bold ? be_bold_font : be_plain_font);
    font.SetSize(size);
    return font;
}

} // namespace

ReportView::ReportView(BRect frame) : BView(frame, "zestawienie", B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW)
{
    // Draw paints only the paper, so this colour is what shows between the pages.
    SetViewColor(kGap);
}

// Defined here, where BMessage is a complete type, because unique_ptr needs that to delete it; the
// header only declares the class.
ReportView::~ReportView() = default;

float ReportView::TextWidth(const std::string& text, bool bold, float size)
{
    // A font of each kind, made once: pages measure many texts.
    static std::map<std::pair<bool, float>, BFont> fonts;
    auto font = fonts.find({bold, size});
    if (font == fonts.end())
        font = fonts.emplace(std::make_pair(bold, size), FontOf(bold, size)).first;
    return font->second.StringWidth(text.c_str());
}

void ReportView::SetReport(const ReportTable& table)
{
    fPages = ReportPages::Lay(table, TextWidth);
    // Three pages give 3 * 800 - 1 = 2399. The lower limit of 1 keeps the height positive when
    // there are no pages.
    ResizeTo(ReportPages::kPageWidth, std::max(1.0f, float(fPages.size()) * kPagePitch - 1));
    Invalidate();
}

BRect ReportView::PageArea(int32 page) const
{
    const float top = float(page) * kPagePitch;
    return BRect(0, top, ReportPages::kPageWidth, top + ReportPages::kPageHeight);
}

void ReportView::Draw(BRect updateRect)
{
    // An update from 790 to 1650 gives pages 0 to 2, as the gap counts with the page above it.
    // With no pages last is -1 and nothing is drawn.
    const int32 first = std::max(int32(0), int32(std::floor(updateRect.top / kPagePitch)));
    const int32 last = std::min(CountPages() - 1, int32(std::floor(updateRect.bottom / kPagePitch)));
    for (int32 page = first; page <= last; page++) {
        const BRect area = PageArea(page);
        SetHighColor(kPaper);
        FillRect(area);
        SetHighColor(kInk);
        const ReportPage& drawn = fPages[size_t(page)];
        for (const ReportPage::Rule& rule : drawn.rules)
            StrokeLine(BPoint(rule.x1, area.top + rule.y1), BPoint(rule.x2, area.top + rule.y2));
        for (const ReportPage::Text& text : drawn.texts) {
            const BFont font = FontOf(text.bold, text.size);
            SetFont(&font);
            DrawString(text.text.c_str(), BPoint(text.x, area.top + text.y));
        }
    }
}

void ReportView::Print(const std::string& jobName)
{
    // Every print asks where to (a printer, or which PDF file), from the last answer.
    BPrintJob setup("Zestawienie setting...");
    // The job gets a copy, so the kept settings stay the view's own.
    if (fSettings)
        setup.SetSettings(new BMessage(*fSettings));
    if (setup.ConfigPage() != B_OK)
        return;
    // Replaced only once the set-up is accepted, so a cancelled one keeps the previous answer for
    // next time.
    fSettings.reset(setup.Settings());
    BPrintJob job(jobName.c_str());
    job.SetSettings(new BMessage(*fSettings));
    job.BeginJob();
    for (int32 page = 0; page < CountPages(); page++) {
        job.DrawView(this, PageArea(page), BPoint(0, 0));
        job.SpoolPage();
        if (!job.CanContinue())
            return; // abandoned: not committed
    }
    job.CommitJob();
}
