#pragma once
// Kit internal: a print job on Qt PrintSupport, to a CUPS printer or a PDF file.
#include <memory>
#include <string>

#include "platform/print/PrintService.h"
#include "platform/print/PrintSettings.h"

class PagePainter;
class QPagedPaintDevice;
class QPrinter;
class QSaveFile;

class QtPrintSpool : public PrintSpool {
public:
    // A PDF written to path when the job is committed (atomically: an abandoned or
    // failed job leaves no file and an existing file untouched).
    static std::unique_ptr<QtPrintSpool> ToPdf(const std::string& path, const char* jobName,
                                               const PrintSettings& settings);
    // A job for the CUPS printer of the settings.
    static std::unique_ptr<QtPrintSpool> ToPrinter(const char* jobName,
                                                   const PrintSettings& settings);
    ~QtPrintSpool() override;

    void DrawView(BView* view, BRect area, BPoint where) override;
    void SpoolPage() override;
    bool CanContinue() const override { return fError.empty() && !fCommitted; }
    void Commit() override;
    bool Committed() const override { return fHandedOver; }
    BRect PrintableRect() const override;
    std::string OutputFile() const override { return fWrote; }

    // Why the job failed, or empty.
    const std::string& Error() const { return fError; }
    // When set, a failure (one that already happened included) is also told to the
    // user in an alert.
    void SetReportErrors(bool report);

private:
    QtPrintSpool();
    void Fail(const std::string& error);
    void Tell() const;

    std::unique_ptr<QSaveFile> fFile;
    std::unique_ptr<QPagedPaintDevice> fDevice;
    QPrinter* fPrinter = nullptr; // fDevice when printing to CUPS
    std::unique_ptr<PagePainter> fPainter;
    std::string fError;
    bool fCommitted = false;
    bool fHandedOver = false; // committed with pages: an empty job hands nothing over
    std::string fWrote;       // the file, once written
    bool fReportErrors = false;
};
