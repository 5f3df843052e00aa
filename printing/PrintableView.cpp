/*
 * Prints a derived view's pages and lets its preview grow to the drawing. Print gets the settings,
 * begins the job, has the pages laid out for the paper, spools them once for each mark and fills
 * fPrinted only after a commit. Growing is a separate path: FitDrawing posts a request to the view
 * itself, and MessageReceived does the resizing.
 */
#include "printing/PrintableView.h"

#include "platform/app/BMessage.h"
#include "platform/interface/BWindow.h"
#include "platform/print/BPrintJob.h"
#include "platform/print/PrintSettings.h"

namespace {

// The page width every layout is drawn at.
const float kPageWidth = 616;

} // namespace

PrintableView::PrintableView(BRect frame, const char* name, bool original)
    : BView(frame, name, B_FOLLOW_ALL_SIDES, B_WILL_DRAW), fOriginal(original)
{
}

PrintableView::~PrintableView() = default;

void PrintableView::FitPages(float) {}

void PrintableView::FitDrawing(float bottom)
{
    // Once the view has grown far enough this returns at once, so repeated drawings do not keep
    // posting requests.
    if (bottom <= Bounds().bottom || Window() == nullptr)
        return;
    BMessage request(kMsgFitDrawing);
    request.AddFloat("bottom", bottom);
    Window()->PostMessage(&request, this);
}

void PrintableView::MessageReceived(BMessage* message)
{
    if (message->what != kMsgFitDrawing) {
        BView::MessageReceived(message);
        return;
    }
    float bottom;
    // Compared again because several drawings may have queued requests before the first was
    // handled; a late, smaller one must not shrink the view.
    if (message->FindFloat("bottom", &bottom) == B_OK && bottom > Bounds().bottom)
        ResizeTo(Bounds().Width(), bottom);
}

status_t PrintableView::PageSetup()
{
    BPrintJob job("Faktura setting...");
    // The job gets a copy, so a cancelled set-up leaves the held settings as they were.
    if (fSettings)
        job.SetSettings(new BMessage(*fSettings));
    const status_t status = job.ConfigPage();
    if (status == B_OK)
        fSettings.reset(job.Settings());
    return status;
}

void PrintableView::Print(const std::vector<bool>& marks)
{
    fPrinted.clear();
    BPrintJob job("Drukujemy");
    if (!fSettings && PageSetup() != B_OK)
        return;
    job.SetSettings(new BMessage(*fSettings));
    job.SetDocumentName(DocumentName(marks));
    const int32 firstPage = job.FirstPage() > 0 ? job.FirstPage() : 1;
    job.BeginJob();
    // A layout of pages fills the pages of the paper and margins chosen.
    const BRect area = job.PageArea(kPageWidth);
    if (area.IsValid())
        FitPages(area.Height() + 1);
    // Collected after FitPages, which may change the number of pages and their areas. Job pages
    // count from 1 and areas from 0: starting at page 3 of 5 takes areas 2, 3 and 4.
    std::vector<BRect> pages;
    for (int32 page = firstPage; page <= CountPages(); page++)
        pages.push_back(PageArea(page - 1));
    const bool shown = fOriginal;
    bool spooled = true;
    for (size_t i = 0; i < marks.size() && spooled; i++) {
        fOriginal = marks[i];
        spooled = job.SpoolPages(this, pages);
    }
    // Restored before the failure check, so the preview gets its own mark back even when spooling
    // stops.
    fOriginal = shown;
    if (!spooled)
        return; // abandoned: not committed
    job.CommitJob();
    if (!job.Committed())
        return;
    const std::string what = WhatPrinted(marks);
    if (!job.OutputFile().empty())
        fPrinted = what + " zapisano w pliku " + job.OutputFile();
    else
        fPrinted = what + " wysłano do drukarki " + PrintSettings::FromMessage(*fSettings).printer;
}
