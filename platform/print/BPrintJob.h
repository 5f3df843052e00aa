#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/app/SupportDefs.h"
#include "platform/interface/BPoint.h"
#include "platform/interface/BRect.h"

class BMessage;
class BView;
class PrintSpool;

// A named print job on the installed print service. The settings (a BMessage
// produced by ConfigPage) are kept by the caller between jobs; the job owns the
// copy it is given. Typical use:
//   BPrintJob job("Drukujemy");
//   job.SetSettings(new BMessage(*settings));
//   job.BeginJob();
//   job.DrawView(view, area, BPoint(0, 0)); job.SpoolPage();
//   if (job.CanContinue()) job.CommitJob();
// A job destroyed without CommitJob is abandoned. A drawing of several pages goes out in
// one job with SpoolPages, one area of the view per page.
class BPrintJob {
public:
    explicit BPrintJob(const char* name);
    ~BPrintJob();

    BPrintJob(const BPrintJob&) = delete;
    BPrintJob& operator=(const BPrintJob&) = delete;

    const char* Name() const { return fName.c_str(); }
    // What the output is called: a PDF written to the documents folder is "name.pdf"
    // (numbered, never over an earlier file), printers list it by that name. Empty (the
    // default): the job's name. Set before BeginJob.
    void SetDocumentName(const std::string& name) { fDocumentName = name; }

    // Takes ownership of settings (null drops the held ones).
    void SetSettings(BMessage* settings);
    // A copy of the held settings that the caller owns, or null when there are none.
    BMessage* Settings() const;

    // Runs the page set-up dialog starting from the held settings. B_OK when the
    // user confirmed; the job then holds the new settings. Otherwise they are kept.
    status_t ConfigPage();

    // The page range of the held settings (0 when there are none).
    int32 FirstPage() const;
    int32 LastPage() const;

    // Opens the spool with the held settings (running ConfigPage first if there are
    // none; when that is not confirmed the job cannot continue).
    void BeginJob();
    // Renders the area of the view's drawing onto the current page at `where`.
    void DrawView(BView* view, BRect area, BPoint where);
    // Ends the current page.
    void SpoolPage();
    // Each area of the view on a page of its own, at the page's origin: DrawView and
    // SpoolPage for each, stopping at once when the job cannot continue (then false).
    bool SpoolPages(BView* view, const std::vector<BRect>& areas);
    // What one page shows of a drawing `width` units wide at the job's scale: (0, 0)-
    // (width, height) in the drawing's units, the printer's margins counted. Once the
    // job began; invalid before, and when it cannot continue.
    BRect PageArea(float width) const;
    // The same for settings (null: the defaults) on paper without a printer's margins:
    // what to lay a drawing out for before a job begins.
    static BRect PageAreaFor(const BMessage* settings, float width);
    // False before BeginJob, after a failure or a cancellation, and after commit.
    bool CanContinue() const;
    // Hands the job to the print service.
    void CommitJob();
    // After CommitJob: whether the pages were handed over, and the file written (empty
    // for a printer, or when none was).
    bool Committed() const { return fCommitted; }
    const std::string& OutputFile() const { return fOutputFile; }
    // Abandons the job.
    void CancelJob();

private:
    std::string fName;
    std::string fDocumentName;
    std::unique_ptr<BMessage> fSettings;
    bool fCommitted = false;
    std::string fOutputFile;
    std::unique_ptr<PrintSpool> fSpool;
};
