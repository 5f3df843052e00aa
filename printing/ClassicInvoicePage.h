#pragma once
#include <string>
#include <vector>

#include "platform/interface/BFont.h"
#include "printing/ClassicSheet.h"
#include "printing/PrintedInvoice.h"

class BView;

// Draws the classic page ("Klasyczny") of a sheet on a view: the one-page "FAKTURA VAT"
// of old in its fixed frames, every block moving down with the ones above it. A
// correction adds its block (what it corrects and why) above the table, its lines before
// and after under captions, and per rate the sums before, after and their difference.
// The codes (KOD I and its KSeF number) stand right of the amount due and its words when
// they leave room, else between the words and the signatures.
class ClassicInvoicePage {
public:
    ClassicInvoicePage(BView* view, const ClassicSheet& sheet, bool original);

    // Draws the whole page; the lowest point drawn (the last caption's descent included).
    float Draw(const std::vector<PrintedCode>& codes);
    // The seller block with its first baseline at y.
    void DrawSprzedawca(float y);

private:
    void UseFont(BFont* font, float size, uint16 face);
    void DrawHeader();
    void DrawPlaceAndDates();
    void DrawNabywca();
    float DrawPlatnosc();
    float DrawKorekta(float top);
    float DrawPozycje(float top);
    float DrawRazem(float top, float y);
    float DrawDoZaplaty(float y);
    float DrawPodpisy(float y);
    void DrawKody(float due, const std::vector<PrintedCode>& codes);
    void DrawNote();

    BView* fView;
    const ClassicSheet& fSheet;
    bool fOriginal;
    BFont fFontP, fFontS, fFontF;
};
