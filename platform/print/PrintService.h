#pragma once
#include <memory>
#include <string>

#include "platform/app/SupportDefs.h"
#include "platform/interface/BPoint.h"
#include "platform/interface/BRect.h"

class BMessage;
class BView;

// One started print job of a service. Destroying a spool that was not committed
// abandons the job: nothing reaches the printer and no partial file is left.
class PrintSpool {
public:
    virtual ~PrintSpool() = default;
    // Renders the part `area` of the view's drawing onto the current page, with the
    // area's top-left corner at `where` (page units, from the printable area's corner).
    virtual void DrawView(BView* view, BRect area, BPoint where) = 0;
    // Ends the current page; the next drawing goes to a new page.
    virtual void SpoolPage() = 0;
    // False once the job failed or was cancelled.
    virtual bool CanContinue() const = 0;
    // Hands the finished pages over (printer queue or file). An empty job sends nothing.
    virtual void Commit() = 0;
    // The printable part of a page in points, from (0, 0), as the device lays it out.
    virtual BRect PrintableRect() const = 0;
    // After a commit that handed pages over: true, and the file they were written to
    // (empty for a printer). False and empty before, after a failure, for an empty job.
    virtual bool Committed() const = 0;
    virtual std::string OutputFile() const = 0;
};

// Where BPrintJob goes: the page set-up dialog and the spooler.
class PrintService {
public:
    virtual ~PrintService() = default;

    // Shows the page set-up for the job, starting from `settings` (may be empty).
    // B_OK when confirmed, with `settings` replaced by the choices; otherwise
    // B_CANCELED (or an error) and `settings` unchanged.
    virtual status_t ConfigPage(const char* jobName, BMessage* settings) = 0;
    // Starts a job with confirmed settings. documentName is what the output is called (a
    // PDF's file name in the documents folder, its title, the printer queue's entry);
    // empty: the job's name. Never null; a spool that could not start answers
    // CanContinue() false.
    virtual std::unique_ptr<PrintSpool> BeginJob(const char* jobName, const std::string& documentName,
                                                 const BMessage& settings) = 0;

    // The installed service: the test one if set, otherwise the Qt one.
    static PrintService* Current();
    // Test seam: routes every print job to `service` (not owned); null restores
    // the Qt service. The shipped program never calls it.
    static void SetServiceForTests(PrintService* service);
};
