#pragma once
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/BMessage.h"
#include "platform/interface/DrawRecorder.h"
#include "platform/print/PrintService.h"

// Test seam: a print service without windows. It answers each page set-up from a
// queue of scripted answers and keeps every job it starts: the pages as recorded
// drawing calls and, when asked, as a PDF file. Installed for its lifetime by
// Install(); the shipped program never creates one.
class ScriptedPrintService : public PrintService {
public:
    struct SetupCall {
        std::string jobName;
        BMessage given;  // the settings the dialog opened with
        status_t answer; // what it returned
    };
    struct Page {
        BRect area;                 // the last DrawView's area and placement
        BPoint where;
        std::vector<DrawCall> calls; // every call of every DrawView on the page
    };
    struct Job {
        std::string name;
        std::string document; // the document name it was given
        BMessage settings;
        std::vector<Page> pages; // spooled pages
        bool committed = false;
        std::string pdf; // the captured PDF, once committed (when capturing)
    };

    ScriptedPrintService();
    ~ScriptedPrintService() override; // uninstalls itself

    // Routes every print job here until destroyed.
    void Install();

    // The next page set-up is confirmed with `settings` (null: the settings it was
    // given, or the defaults when it was given none).
    void QueueConfirm(const BMessage* settings = nullptr);
    // The next page set-up returns `status` (not B_OK), as a cancelled dialog does.
    void QueueCancel(status_t status = B_CANCELED);
    // With nothing queued, every page set-up is confirmed as by QueueConfirm().

    // Every job also writes its pages as a PDF in folder ("<n>-<job name>.pdf", n
    // counting jobs from 1), kept when the job is committed.
    void CapturePdfIn(const std::string& folder);
    // Each job answers CanContinue() false once it spooled this many pages
    // (negative: never), as a cancellation by the user does.
    void CancelAfterPages(int32 pages) { fCancelAfter = pages; }

    const std::vector<SetupCall>& SetupCalls() const { return fSetups; }
    const std::vector<Job>& Jobs() const { return fJobs; }
    void Reset();

    status_t ConfigPage(const char* jobName, BMessage* settings) override;
    std::unique_ptr<PrintSpool> BeginJob(const char* jobName, const std::string& documentName,
                                         const BMessage& settings) override;

private:
    class Spool;
    struct Answer {
        status_t status;
        bool useGiven;
        BMessage settings;
    };

    std::deque<Answer> fAnswers;
    std::vector<SetupCall> fSetups;
    std::vector<Job> fJobs;
    std::string fPdfFolder;
    int32 fCancelAfter = -1;
    bool fInstalled = false;
};
