#pragma once
#include "platform/interface/BRect.h"

class BStringView;
class BView;
class DocumentLineList;

// The sums of an invoice editor: the label "Do zapłaty: …" under the line list.
class DocumentSums {
public:
    // Builds the label at frame on parent, showing "Do zapłaty: 0.00zł".
    DocumentSums(BView* parent, BRect frame);

    // Shows the total due of the lines.
    void SumaProdukty(const DocumentLineList& lines);

private:
    BStringView* fTotal = nullptr;
};
