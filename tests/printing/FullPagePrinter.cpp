/*
 * Queues the answer to a print confirmation, prints, then hands back the last recorded job as
 * words or as a PDF path. Stored invoices go through PrintReviewView, while a model built in a
 * test is spooled straight to a BPrintJob from a small view around the layout. The answer is
 * queued before printing starts on both routes. With no output, the result is empty.
 */
#include "FullPagePrinter.h"

#include "platform/app/BMessage.h"
#include "platform/interface/BView.h"
#include "platform/print/BPrintJob.h"
#include "platform/print/PrintSettings.h"
#include "printing/FullInvoiceLayout.h"
#include "printing/PrintReviewView.h"

namespace {

// A view that shows a layout made from a model.
class LayoutView : public BView {
public:
    LayoutView(const PrintedInvoice& invoice, float pageHeight)
        : BView(BRect(0, 0, 616, 780), "layout", B_FOLLOW_NONE, B_WILL_DRAW), fLayout(invoice, pageHeight)
    {
    }
    void Draw(BRect update) override { fLayout.Draw(this, update); }
    const FullInvoiceLayout& Layout() const { return fLayout; }

private:
    FullInvoiceLayout fLayout;
};

} // namespace

FullPagePrinter::FullPagePrinter(const std::string& folder)
{
    fService.Install();
    fService.CapturePdfIn(folder);
}

BMessage FullPagePrinter::UnitScale()
{
    PrintSettings settings;
    // A3 is about 842 points wide, so the 616-unit page fits without shrinking.
    settings.paper = "A3";
    settings.scale = 100;
    settings.margin = 0;
    BMessage message;
    settings.ToMessage(&message);
    return message;
}

void FullPagePrinter::QueueUnitScale()
{
    const BMessage settings = UnitScale();
    fService.QueueConfirm(&settings);
}

std::vector<PdfPage> FullPagePrinter::PrintStored(int64_t id, InvoiceLayout layout)
{
    QueueUnitScale();
    PrintReviewView(BRect(0, 0, 616, 580), id, true, layout).Print();
    return fService.Jobs().empty() ? std::vector<PdfPage>() : PdfWords(fService.Jobs().back().pdf);
}

std::string FullPagePrinter::PrintStoredOnA4(int64_t id)
{
    fService.QueueConfirm();
    PrintReviewView(BRect(0, 0, 616, 580), id, true, InvoiceLayout::kFull).Print();
    return fService.Jobs().empty() ? "" : fService.Jobs().back().pdf;
}

std::string FullPagePrinter::PrintStoredWith(int64_t id, const BMessage& settings)
{
    fService.QueueConfirm(&settings);
    PrintReviewView(BRect(0, 0, 616, 580), id, true, InvoiceLayout::kFull).Print();
    return fService.Jobs().empty() ? "" : fService.Jobs().back().pdf;
}

std::vector<PdfPage> FullPagePrinter::PrintModel(const PrintedInvoice& invoice)
{
    QueueUnitScale();
    // The same settings as the queued answer, so the layout breaks its pages for the paper the job
    // prints on.
    const BMessage settings = UnitScale();
    // A BRect includes both edges, so its height is one less than the units it covers: 0 to 99 has
    // height 99 but holds 100.
    LayoutView view(invoice, BPrintJob::PageAreaFor(&settings, 616).Height() + 1);
    BPrintJob job("Drukujemy");
    job.BeginJob();
    std::vector<BRect> pages;
    for (int32 page = 0; page < view.Layout().CountPages(); page++)
        pages.push_back(view.Layout().PageArea(page));
    job.SpoolPages(&view, pages);
    job.CommitJob();
    // Read after CommitJob, once the job has ended.
    return job.OutputFile().empty() ? std::vector<PdfPage>() : PdfWords(job.OutputFile());
}
