#include "printing/PrintedDocumentView.h"

#include <algorithm>

#include "platform/print/BPrintJob.h"
#include "printing/FullInvoiceLayout.h"

namespace {

// Below the drawing's lowest point, before the view's bottom.
const float kRoomBelow = 5;

} // namespace

PrintedDocumentView::PrintedDocumentView(BRect frame, PrintedInvoice document, std::string name, std::string what)
    : PrintableView(frame, "documentview", true), fName(std::move(name)), fWhat(std::move(what))
{
    // A file name needs no "/".
    std::replace(fName.begin(), fName.end(), '/', '-');
    std::replace(fName.begin(), fName.end(), '\\', '-');
    // Pages as tall as A4 allows at the default set-up; a print lays them out anew for its paper.
    const BRect a4 = BPrintJob::PageAreaFor(nullptr, FullInvoiceLayout::kPageWidth);
    fLayout = std::make_unique<FullInvoiceLayout>(std::move(document), a4.IsValid() ? a4.Height() + 1 : 0);
}

PrintedDocumentView::~PrintedDocumentView() = default;

void PrintedDocumentView::Draw(BRect updateRect)
{
    fLayout->Draw(this, updateRect);
    FitDrawing(fLayout->Bottom() + kRoomBelow);
}

int32 PrintedDocumentView::CountPages() const { return fLayout->CountPages(); }

BRect PrintedDocumentView::PageArea(int32 page) const { return fLayout->PageArea(page); }

BRect PrintedDocumentView::DrawingArea() const { return BRect(0, 0, FullInvoiceLayout::kPageWidth, fLayout->Bottom()); }

const PrintedInvoice& PrintedDocumentView::Document() const { return fLayout->Invoice(); }

void PrintedDocumentView::FitPages(float height)
{
    if (height > 0 && height != fLayout->PageHeight())
        fLayout = std::make_unique<FullInvoiceLayout>(fLayout->Invoice(), height);
}

std::string PrintedDocumentView::DocumentName(const std::vector<bool>&) { return fName; }

std::string PrintedDocumentView::WhatPrinted(const std::vector<bool>&) const { return fWhat; }
