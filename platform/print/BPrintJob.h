#pragma once
#include <memory>
#include <string>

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
// A job destroyed without CommitJob is abandoned.
class BPrintJob {
public:
    explicit BPrintJob(const char* name);
    ~BPrintJob();

    BPrintJob(const BPrintJob&) = delete;
    BPrintJob& operator=(const BPrintJob&) = delete;

    const char* Name() const { return fName.c_str(); }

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
    // False before BeginJob, after a failure or a cancellation, and after commit.
    bool CanContinue() const;
    // Hands the job to the print service.
    void CommitJob();
    // Abandons the job.
    void CancelJob();

private:
    std::string fName;
    std::unique_ptr<BMessage> fSettings;
    std::unique_ptr<PrintSpool> fSpool;
};
