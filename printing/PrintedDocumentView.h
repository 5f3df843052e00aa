#pragma once
#include <memory>
#include <string>
#include <vector>

#include "printing/PrintableView.h"
#include "printing/PrintedInvoice.h"

class FullInvoiceLayout;

// A document made elsewhere (a received invoice) in the full layout: its pages shown one
// under another, printed and saved to PDF as the printed invoice's are. Reads nothing.
class PrintedDocumentView : public PrintableView {
public:
    // name: what the PDF is called ("Faktura zakupu FV-1-2026"); what: the status line's
    // word for what was printed ("Fakturę zakupu").
    PrintedDocumentView(BRect frame, PrintedInvoice document, std::string name, std::string what);
    ~PrintedDocumentView() override;

    void Draw(BRect updateRect) override;

    using PrintableView::Print;
    void Print() { Print({true}); }

    int32 CountPages() const override;
    BRect PageArea(int32 page) const override;
    // Every page, from the first one's top to the last one's bottom.
    BRect DrawingArea() const;
    const PrintedInvoice& Document() const;

private:
    void FitPages(float height) override;
    std::string DocumentName(const std::vector<bool>& marks) override;
    std::string WhatPrinted(const std::vector<bool>& marks) const override;

    std::unique_ptr<FullInvoiceLayout> fLayout;
    std::string fName, fWhat;
};
