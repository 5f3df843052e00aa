#pragma once
// Prints invoices (in the full layout unless asked otherwise) to PDF files through the scripted print service, at
// 100 % with no margin so that a point of the PDF is a unit of the page.
#include <memory>
#include <string>
#include <vector>

#include "PdfWords.h"
#include "platform/app/BMessage.h"
#include "platform/print/ScriptedPrintService.h"
#include "printing/PrintReviewView.h"
#include "printing/PrintedInvoice.h"

class FullPagePrinter {
public:
    // PDFs go to folder; the service stays installed while the printer lives.
    explicit FullPagePrinter(const std::string& folder);

    // A stored invoice, as the print window prints it (its original), in layout.
    std::vector<PdfPage> PrintStored(int64_t id, InvoiceLayout layout = InvoiceLayout::kFull);
    // An invoice built in a test (what the data file cannot express yet).
    std::vector<PdfPage> PrintModel(const PrintedInvoice& invoice);
    // The stored invoice on A4 fitted to the width, as a user prints it: the PDF's path.
    std::string PrintStoredOnA4(int64_t id);
    // The stored invoice with these page set-up choices: the PDF's path.
    std::string PrintStoredWith(int64_t id, const BMessage& settings);

    ScriptedPrintService& Service() { return fService; }

private:
    static BMessage UnitScale();
    void QueueUnitScale();

    ScriptedPrintService fService;
};
