/*
 * Draws one stored invoice in a form settled once, in the constructor. When fFull is set, it gives
 * the pages, their areas and the drawing; otherwise fSheet holds a classic page made ready, and
 * with both null the classic page is read again at each drawing. The other methods choose by these
 * pointers, and the base class's Print reaches the pages through FitPages, CountPages and
 * PageArea.
 */
#include "printing/PrintReviewView.h"

#include <algorithm>

#include "platform/interface/DrawRecorder.h"
#include "platform/print/BPrintJob.h"
#include "printing/ClassicInvoicePage.h"
#include "printing/ClassicSheet.h"
#include "printing/FullInvoiceLayout.h"
#include "printing/InvoiceLoader.h"
#include "store/CorrectionRegister.h"

namespace {

const float kPrintExtra = 200;
const float kPageWidth = FullInvoiceLayout::kPageWidth;
// Below the drawing's lowest point, before the view's bottom.
const float kRoomBelow = 5;

// The units a page has from top to bottom, from the area it shows (inclusive).
float PageHeightFor(BRect area) { return area.IsValid() ? area.Height() + 1 : 0; }

} // namespace

PrintReviewView::PrintReviewView(BRect frame, int64 id, bool original, InvoiceLayout layout)
    : PrintableView(frame, "printview", original), fId(id)
{
    // Taken before the view is resized or grows, so the limit FitsPrintArea checks stays put: a
    // frame with its bottom at 580 gives 780.
    fPrintArea = Bounds();
    fPrintArea.bottom += kPrintExtra;
    fHasCode = VerificationCode::Find(fDb, fId, &fCode);
    if (fHasCode)
        fCodes.push_back({fCode.symbol, fCode.ksefNumber});
    fCorrection = CorrectionRegister(fDb).IsCorrection(fId);
    InvoiceLoader loader(fDb);
    if (layout != InvoiceLayout::kFull && !loader.PrintsDocument(fId))
        return;
    PrintedInvoice invoice;
    std::string reason;
    // An invoice without FA(3)'s figures is drawn classic, which says why.
    if (!loader.Load(fId, &invoice, &reason))
        return;
    if (layout != InvoiceLayout::kFull) {
        fSheet = std::make_unique<ClassicSheet>(ClassicSheet::Of(invoice.document));
        fCodes = invoice.codes;
        return;
    }
    invoice.original = original;
    // Pages as tall as A4 allows at the default set-up; a print lays them out anew for its paper.
    fFull = std::make_unique<FullInvoiceLayout>(std::move(invoice), PageHeightFor(BPrintJob::PageAreaFor(nullptr, kPageWidth)));
}

// Defined here because the header only declares the types the two unique_ptr members would have to
// delete.
PrintReviewView::~PrintReviewView() = default;

BRect PrintReviewView::PrintArea() const
{
    return fFull ? BRect(0, 0, FullInvoiceLayout::kPageWidth, fFull->Bottom()) : fPrintArea;
}

int32 PrintReviewView::CountPages() const { return fFull ? fFull->CountPages() : 1; }

BRect PrintReviewView::PageArea(int32 page) const { return fFull ? fFull->PageArea(page) : fPrintArea; }

bool PrintReviewView::FitsPrintArea()
{
    if (fFull)
        return true;
    // fDrawnBottom is 0 until a classic drawing has run, so without this recording every page
    // would seem to fit.
    DrawRecorder measured;
    measured.Record(this);
    return fDrawnBottom <= fPrintArea.bottom;
}

void PrintReviewView::Draw(BRect updateRect)
{
    if (fFull) {
        // Print changes the mark between its passes, so the layout is told it at each drawing.
        fFull->SetOriginal(Original());
        fFull->Draw(this, updateRect);
        FitDrawing(fFull->Bottom() + kRoomBelow);
        return;
    }
    DrawClassic();
}

void PrintReviewView::DrawClassic()
{
    if (fSheet) {
        fDrawnBottom = ClassicInvoicePage(this, *fSheet, Original()).Draw(fCodes);
    } else {
        const ClassicSheet sheet = ClassicSheet::Read(fDb, fId);
        fDrawnBottom = ClassicInvoicePage(this, sheet, Original()).Draw(fCodes);
    }
    FitDrawing(fDrawnBottom + kRoomBelow);
}

void PrintReviewView::FitPages(float height)
{
    // A height of 0 or the present one keeps the layout. The new layout is built from the old
    // one's invoice before the old one is let go, and the preview keeps it after the print.
    if (fFull && height > 0 && height != fFull->PageHeight())
        fFull = std::make_unique<FullInvoiceLayout>(fFull->Invoice(), height);
}

std::string PrintReviewView::DocumentName(const std::vector<bool>& marks)
{
    // "Faktura 0001-2027": a file name needs no "/".
    std::string number = fDb.fetch_row("SELECT numer FROM documents WHERE id=?", {fId}).Text(1, 0);
    std::replace(number.begin(), number.end(), '/', '-');
    std::replace(number.begin(), number.end(), '\\', '-');
    // {false} gives "Faktura 0001-2027 (kopia)"; {true, false} holds an original, so it gets no
    // suffix.
    const bool copyOnly = std::find(marks.begin(), marks.end(), true) == marks.end();
    return std::string(fCorrection ? "Faktura korygująca " : "Faktura ") + number + (copyOnly ? " (kopia)" : "");
}

// marks must not be empty, since marks[0] is read; two marks are taken as original and copy
// without looking at their values.
std::string PrintReviewView::WhatPrinted(const std::vector<bool>& marks) const
{
    if (fCorrection)
        return marks.size() > 1 ? "Fakturę korygującą (oryginał i kopię)"
               : marks[0]       ? "Fakturę korygującą"
                                : "Kopię faktury korygującej";
    return marks.size() > 1 ? "Fakturę (oryginał i kopię)" : marks[0] ? "Fakturę" : "Kopię faktury";
}
