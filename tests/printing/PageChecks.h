#pragma once
// Checks of a full-layout page as pdftotext -bbox reads it back.
#include "PdfWords.h"

// The line table's column edges, left to right.
extern const double kEdges[10];

// Every word on its page, none over another; inside the table (from its heads to the
// payment) every word in one column.
void ExpectWellPlaced(const PdfPage& page);

// The text that starts at a word equal to its first word and reads on as text, or null:
// its first word.
const PdfWord* FindText(const PdfPage& page, const std::string& text);
