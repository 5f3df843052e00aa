#pragma once
#include <memory>
#include <string>
#include <vector>

#include "printing/PrintableView.h"
#include "printing/PrintedInvoice.h"
#include "printing/VerificationCode.h"
#include "store/dbSQL.h"

class FullInvoiceLayout;
struct ClassicSheet;

// The two layouts of the printed invoice: "Pełny", what art. 106e asks on as many pages
// as it needs, and "Klasyczny", the one-page "FAKTURA VAT" of old.
enum class InvoiceLayout { kFull, kClassic };

// One stored invoice drawn for the preview and the printed page alike, marked original or
// copy. Both layouts print the figures the FA(3) export computes; an invoice whose FA(3)
// went to KSeF prints as it was sent, and a correction as one ("FAKTURA KORYGUJĄCA").
//
// Classic: every Draw reads the invoice, the seller, the payment term and the lines again
// from the view's own connection; an invoice KSeF accepted also carries its verification
// code (KOD I) with its KSeF number in the free space right of the amount due, read once
// when the view is made. Lines whose figures FA(3) cannot compute (a rate it does not
// know) are summed as of old, and the page says so. A correction, and an invoice as it
// was sent, are read once, when the view is made, and drawn in the same frames.
//
// Full: the invoice is read once, when the view is made, and laid out on its pages; an
// invoice whose figures cannot be computed is drawn classic.
class PrintReviewView : public PrintableView {
public:
    // The page area printed is the frame's bounds lowered by 200 units at the bottom.
    PrintReviewView(BRect frame, int64 id, bool original, InvoiceLayout layout = InvoiceLayout::kClassic);
    ~PrintReviewView() override;

    // The whole drawing that meets the update rectangle (the classic page: all of it).
    void Draw(BRect updateRect) override;

    using PrintableView::Print;
    void Print() { Print({Original()}); }

    // The layout drawn: the one asked for, or classic when the figures cannot be computed.
    InvoiceLayout Layout() const { return fFull ? InvoiceLayout::kFull : InvoiceLayout::kClassic; }
    // The classic page fits its printed area (no line nor signature below 780).
    bool FitsPrintArea();
    // The printed area: (0, 0)-(616, 780) for the preview window's view; all the pages of
    // the full layout.
    BRect PrintArea() const;
    int32 CountPages() const override;
    BRect PageArea(int32 page) const override;
    // The verification code the page carries, or null for an invoice never accepted.
    const VerificationCode* Code() const { return fHasCode ? &fCode : nullptr; }

private:
    void FitPages(float height) override;
    std::string DocumentName(const std::vector<bool>& marks) override;
    std::string WhatPrinted(const std::vector<bool>& marks) const override;
    void DrawClassic();

    int64 fId;
    dbSQL fDb;
    bool fCorrection = false;
    BRect fPrintArea;
    VerificationCode fCode;
    bool fHasCode = false;
    std::unique_ptr<FullInvoiceLayout> fFull;
    // The classic page of a document, made once; null: read from the file at every drawing.
    std::unique_ptr<ClassicSheet> fSheet;
    std::vector<PrintedCode> fCodes; // the classic page's
    float fDrawnBottom = 0;          // the classic page's lowest point, at the last drawing
};
