/*
 * Answers page set-ups from a queue and keeps the drawing of each job in memory instead of sending
 * it to a printer. ConfigPage takes the front answer and logs the call; BeginJob adds a record to
 * fJobs and returns a Spool that fills it. Drawing collects in the spool's current page and enters
 * the record only at SpoolPage. With a capture folder set, the same calls also go to a
 * QtPrintSpool that writes a PDF.
 */
#include "platform/print/ScriptedPrintService.h"

#include "platform/print/PagePainter.h"
#include "platform/print/PrintSettings.h"
#include "platform/print/QtPrintSpool.h"

// Records into the service's job (by index: the job list may grow meanwhile) and
// mirrors every call into a PDF spool when capturing.
class ScriptedPrintService::Spool : public PrintSpool {
public:
    Spool(ScriptedPrintService* service, size_t job, std::unique_ptr<QtPrintSpool> pdf)
        : fService(service), fJob(job), fPdf(std::move(pdf))
    {
    }

    void DrawView(BView* view, BRect area, BPoint where) override
    {
        DrawRecorder recorder;
        recorder.Record(view, area);
        fPage.area = area;
        fPage.where = where;
        fPage.calls.insert(fPage.calls.end(), recorder.Calls().begin(), recorder.Calls().end());
        if (fPdf)
            fPdf->DrawView(view, area, where);
    }

    void SpoolPage() override
    {
        JobRecord().pages.push_back(std::move(fPage));
        // The old page was moved away; a fresh one keeps its calls out of the next page.
        fPage = Page();
        if (fPdf)
            fPdf->SpoolPage();
    }

    bool CanContinue() const override
    {
        // A failed capture stops the job just as the page limit does.
        if (fPdf && !fPdf->CanContinue())
            return false;
        const int32 limit = fService->fCancelAfter;
        // With a limit of 2 this holds at 0 and 1 spooled pages and fails from 2 on; a limit of 0
        // refuses the first page. The limit is read on each call, so changing it affects running
        // jobs too.
        return limit < 0 || int32(fService->fJobs[fJob].pages.size()) < limit;
    }

    void Commit() override
    {
        if (fPdf) {
            // Committed first, because only then is it known whether the path may be recorded.
            fPdf->Commit();
            if (fPdf->Error().empty())
                JobRecord().pdf = fPdfPath;
        }
        JobRecord().committed = true;
    }

    bool Committed() const override { return fService->fJobs[fJob].committed; }
    BRect PrintableRect() const override
    {
        // As the PDF device would lay the page out (a PDF has no printer's margins).
        const QSizeF size = PagePainter::PrintableSize(PrintSettings::FromMessage(fService->fJobs[fJob].settings));
        return BRect(0, 0, float(size.width()), float(size.height()));
    }
    std::string OutputFile() const override { return fService->fJobs[fJob].pdf; }

    std::string fPdfPath;

private:
    // Looked up anew for each use; a reference held across BeginJob could dangle when the vector
    // grows.
    Job& JobRecord() { return fService->fJobs[fJob]; }

    // Not owned: the service must outlive its spools.
    ScriptedPrintService* fService;
    size_t fJob;
    std::unique_ptr<QtPrintSpool> fPdf;
    Page fPage;
};

ScriptedPrintService::ScriptedPrintService() = default;

ScriptedPrintService::~ScriptedPrintService()
{
    // A service installed after this one stays in place.
    if (fInstalled && PrintService::Current() == this)
        PrintService::SetServiceForTests(nullptr);
}

void ScriptedPrintService::Install()
{
    PrintService::SetServiceForTests(this);
    fInstalled = true;
}

void ScriptedPrintService::QueueConfirm(const BMessage* settings)
{
    fAnswers.push_back(Answer{B_OK, settings == nullptr, settings ? *settings : BMessage()});
}

void ScriptedPrintService::QueueCancel(status_t status)
{
    // B_OK would count as a confirmation in ConfigPage, so it is turned into a cancellation.
    fAnswers.push_back(Answer{status == B_OK ? B_CANCELED : status, true, BMessage()});
}

void ScriptedPrintService::CapturePdfIn(const std::string& folder) { fPdfFolder = folder; }

void ScriptedPrintService::Reset()
{
    fAnswers.clear();
    fSetups.clear();
    // Spools reach their records by index, so none may be used after this. Numbering of captured
    // files restarts at 1; the folder, the page limit and the installation stay.
    fJobs.clear();
}

status_t ScriptedPrintService::ConfigPage(const char* jobName, BMessage* settings)
{
    if (settings == nullptr)
        return B_BAD_VALUE;
    Answer answer{B_OK, true, BMessage()};
    if (!fAnswers.empty()) {
        answer = fAnswers.front();
        fAnswers.pop_front();
    }
    // Logged before the message is changed, and for cancelled set-ups as well.
    fSetups.push_back(SetupCall{jobName != nullptr ? jobName : "", *settings, answer.status});
    if (answer.status != B_OK)
        return answer.status;
    // What the dialog would hand back: complete settings.
    const PrintSettings chosen =
        PrintSettings::FromMessage(answer.useGiven ? *settings : answer.settings);
    // A scripted message replaces the given one entirely, then ToMessage completes it: one that
    // holds only "margin" 20 comes back with paper "A4" and the other defaults added.
    if (!answer.useGiven)
        *settings = answer.settings;
    chosen.ToMessage(settings);
    return B_OK;
}

std::unique_ptr<PrintSpool> ScriptedPrintService::BeginJob(const char* jobName, const std::string& documentName,
                                                           const BMessage& settings)
{
    Job job;
    job.name = jobName != nullptr ? jobName : "";
    job.document = documentName;
    job.settings = settings;
    // Recorded at the start, so a job that is never committed still shows up in Jobs().
    fJobs.push_back(std::move(job));
    const size_t index = fJobs.size() - 1;

    std::unique_ptr<QtPrintSpool> pdf;
    std::string path;
    if (!fPdfFolder.empty()) {
        // The first job, named "Raport", is captured as "1-Raport.pdf".
        path = fPdfFolder + "/" + std::to_string(index + 1) + "-" + fJobs[index].name + ".pdf";
        // Error reporting stays off for this spool, so a failed capture raises no alert.
        pdf = QtPrintSpool::ToPdf(path, jobName, PrintSettings::FromMessage(settings));
    }
    auto spool = std::make_unique<Spool>(this, index, std::move(pdf));
    spool->fPdfPath = path;
    return spool;
}
