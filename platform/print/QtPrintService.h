#pragma once
#include <string>

#include "platform/print/PrintService.h"

struct PrintSettings;

// The print service of the program: the page set-up dialog and Qt PrintSupport
// (CUPS printers, PDF files).
class QtPrintService : public PrintService {
public:
    status_t ConfigPage(const char* jobName, BMessage* settings) override;
    std::unique_ptr<PrintSpool> BeginJob(const char* jobName, const std::string& documentName,
                                         const BMessage& settings) override;

    // The user's documents folder (the home folder when there is none).
    static std::string DocumentsFolder();
    // Where a PDF job goes: the chosen file, or else the documents folder with the
    // document's name (characters unfit for a file name replaced) and ".pdf", numbered
    // "name (2).pdf", ... so that no earlier file is overwritten.
    static std::string PdfPath(const std::string& documentName, const PrintSettings& settings);
};
