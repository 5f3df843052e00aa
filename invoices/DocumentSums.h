#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/interface/BRect.h"

class BStringView;
class BView;
class ColumnListView;
class DocumentLineList;
struct DocumentLine;

// The sums of an invoice editor: the label "Do zapłaty: …" under the line list. A
// correction's editor also has the table of its sums per rate - before the correction,
// after it and the difference - with a "Razem" row, and its label says "Do zapłaty" for a
// positive difference and "Do zwrotu" for a negative one. A correction's sums are FA(3)'s
// (CorrectionFigures): what its file states and its page prints.
class DocumentSums {
public:
    // Builds the label at frame on parent, showing "Do zapłaty: 0.00zł".
    DocumentSums(BView* parent, BRect frame);
    // A correction's: the label at frame and the table at tableFrame, empty.
    DocumentSums(BView* parent, BRect frame, BRect tableFrame);

    // Shows the total due of the lines.
    void SumaProdukty(const DocumentLineList& lines);

    // Shows a correction's sums from its lines before and after. False when FA(3) cannot
    // sum them (a rate it does not know, a net that is no number): the label then says why
    // (reason) and the table is empty.
    bool ShowCorrection(const std::vector<DocumentLine>& before, const std::vector<DocumentLine>& after,
                        std::string* reason);
    // The difference last shown, in grosze (after - before).
    int64_t Difference() const { return fDifference; }
    ColumnListView* Table() const { return fTable; }
    const char* Label() const;

private:
    BStringView* fTotal = nullptr;
    ColumnListView* fTable = nullptr;
    int64_t fDifference = 0;
};
