/*
 * Carries a print job from its settings to a spool of the current print service. BeginJob opens
 * the spool, DrawView and SpoolPage fill it page by page, and CommitJob or CancelJob lets it go.
 * The drawing and commit calls ask CanContinue first and do nothing without a working spool.
 */
#include "platform/print/BPrintJob.h"

#include "platform/app/BMessage.h"
#include "platform/print/PagePainter.h"
#include "platform/print/PrintService.h"
#include "platform/print/PrintSettings.h"

BPrintJob::BPrintJob(const char* name) : fName(name != nullptr ? name : "") {}

BPrintJob::~BPrintJob() = default; // an uncommitted spool abandons the job

void BPrintJob::SetSettings(BMessage* settings) { fSettings.reset(settings); }

BMessage* BPrintJob::Settings() const
{
    return fSettings ? new BMessage(*fSettings) : nullptr;
}

status_t BPrintJob::ConfigPage()
{
    // The service writes into a copy, which replaces the held settings only on B_OK.
    BMessage settings = fSettings ? *fSettings : BMessage();
    status_t status = PrintService::Current()->ConfigPage(fName.c_str(), &settings);
    if (status == B_OK)
        fSettings = std::make_unique<BMessage>(settings);
    return status;
}

int32 BPrintJob::FirstPage() const
{
    return fSettings ? PrintSettings::FromMessage(*fSettings).firstPage : 0;
}

int32 BPrintJob::LastPage() const
{
    return fSettings ? PrintSettings::FromMessage(*fSettings).lastPage : 0;
}

void BPrintJob::BeginJob()
{
    // A spool still open from an earlier BeginJob is abandoned here, even if the set-up below is
    // then cancelled.
    fSpool.reset();
    if (!fSettings && ConfigPage() != B_OK)
        return;
    // Settings exist by now: either they were held already or ConfigPage stored them before
    // returning B_OK.
    fSpool = PrintService::Current()->BeginJob(fName.c_str(), fDocumentName, *fSettings);
}

void BPrintJob::DrawView(BView* view, BRect area, BPoint where)
{
    if (view != nullptr && CanContinue())
        fSpool->DrawView(view, area, where);
}

void BPrintJob::SpoolPage()
{
    if (CanContinue())
        fSpool->SpoolPage();
}

bool BPrintJob::SpoolPages(BView* view, const std::vector<BRect>& areas)
{
    for (const BRect& area : areas) {
        DrawView(view, area, BPoint(0, 0));
        SpoolPage();
        if (!CanContinue())
            return false;
    }
    return CanContinue();
}

namespace {

BRect AreaFor(const PrintSettings& settings, BRect printable, float width)
{
    // A zero width would make the fit scale 0, which the height below is divided by.
    if (!printable.IsValid() || printable.Width() <= 0)
        return BRect();
    // As PagePainter places the drawing: at the page's origin, at the settings' scale.
    const double scale = PagePainter::Scale(settings, printable.Width(), BRect(0, 0, width, 0), BPoint(0, 0));
    // The area is inclusive, so the last coordinate is one less than the units that fit. Fitting a
    // width of 1000 into 500 x 750 points gives scale 0.5 and a bottom of 750 / 0.5 - 1 = 1499.
    return BRect(0, 0, width, float(printable.Height() / scale) - 1);
}

} // namespace

BRect BPrintJob::PageArea(float width) const
{
    if (!CanContinue())
        return BRect();
    return AreaFor(PrintSettings::FromMessage(*fSettings), fSpool->PrintableRect(), width);
}

BRect BPrintJob::PageAreaFor(const BMessage* settings, float width)
{
    const PrintSettings chosen = settings != nullptr ? PrintSettings::FromMessage(*settings) : PrintSettings();
    const QSizeF size = PagePainter::PrintableSize(chosen);
    return AreaFor(chosen, BRect(0, 0, float(size.width()), float(size.height())), width);
}

bool BPrintJob::CanContinue() const { return fSpool && fSpool->CanContinue(); }

void BPrintJob::CommitJob()
{
    if (!CanContinue())
        return;
    fSpool->Commit();
    // The results are copied out because the spool goes next; without it CanContinue is false and
    // a second commit does nothing.
    fCommitted = fSpool->Committed();
    fOutputFile = fSpool->OutputFile();
    fSpool.reset();
}

void BPrintJob::CancelJob() { fSpool.reset(); }
