#pragma once
#include <string>
#include <vector>

#include "platform/app/SupportDefs.h"
#include "platform/interface/BRect.h"
#include "printing/PageBand.h"
#include "printing/PrintedInvoice.h"

class BView;

// The full layout ("Pełny") of an invoice: what art. 106e asks, with the FA(3)'s figures,
// on as many pages as its lines need. A page is 616 units wide and as tall as the paper
// lets it be at that width; on screen the pages stand one under another, kPageGap apart. Every page
// repeats the header (its kind's title, number, "strona n z m") and, while the table goes
// on, its column heads; the sums, payment, words, notes, codes and signatures follow the
// last line. A correction ("FAKTURA KORYGUJĄCA") says what it corrects and why above the
// table, its lines before and after under captions, and its sums before, after and their
// difference; another currency than złoty has its rate and VAT in złoty after the sums.
// Everything is measured, broken into lines and put on its page once, when the layout is
// made; drawing replays that and reads nothing.
class FullInvoiceLayout {
public:
    static constexpr float kPageWidth = 616;
    // The shortest page laid out: the header, the parties, the heads and some lines.
    static constexpr float kLeastPageHeight = 400;
    static constexpr float kPageGap = 20;

    // pageHeight: the units a page has from top to bottom (at least kLeastPageHeight).
    FullInvoiceLayout(PrintedInvoice invoice, float pageHeight);

    int32 CountPages() const { return int32(fPages.size()); }
    float PageHeight() const { return fPageHeight; }
    // A page (from 0) as an area of the drawing: (0, top)-(616, top + height - 1).
    BRect PageArea(int32 page) const;
    // The lowest point of the drawing: the last page's bottom.
    float Bottom() const;
    // The mark of every page: "ORYGINAŁ" or "KOPIA".
    void SetOriginal(bool original) { fInvoice.original = original; }
    const PrintedInvoice& Invoice() const { return fInvoice; }

    // Draws the pages that meet update, and the gaps between them.
    void Draw(BView* view, BRect update) const;

private:
    struct Placed {
        int band;  // in fBands, or kHeads: the table's column heads
        float top; // from the page's top
    };
    static constexpr int kHeads = -1;

    PageBand Header(bool first) const;
    void AddWrapped(float x, float width, PageStyle style, const std::string& text);
    void AddGap(float height);
    void AddWarning();
    void AddParties();
    void AddCorrection();
    void AddCurrency();
    void AddPayment();
    void AddAmountDue();
    void AddNotes();
    void AddCodes();
    void AddSignatures();
    void Paginate();
    void DrawPage(BView* view, int32 page) const;

    PrintedInvoice fInvoice;
    float fPageHeight;
    float fBodyBottom; // nothing of a band lower on a page
    float fMarkX = 0; // where " (ORYGINAŁ)" follows the title
    PageBand fFirstHeader, fNextHeader;
    PageBand fTableHead;
    std::vector<PageBand> fBands;
    std::vector<std::vector<Placed>> fPages;
};
