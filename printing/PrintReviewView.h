#pragma once
#include <memory>
#include <string>

#include "platform/interface/BFont.h"
#include "platform/interface/BView.h"
#include "store/dbSQL.h"

class BMessage;
class dbResult;

// One stored invoice drawn as a one-page "FAKTURA VAT", marked original or copy, for
// the preview and the printed page alike. Every Draw reads the invoice, the seller,
// the payment term and the lines again from the view's own connection. The page set-up
// settings live with the view, in memory only.
class PrintReviewView : public BView {
public:
    // The page area printed is the frame's bounds lowered by 200 units at the bottom.
    PrintReviewView(BRect frame, int64 id, bool original);
    ~PrintReviewView() override;

    // The whole page, whatever the update rectangle.
    void Draw(BRect updateRect) override;
    void MessageReceived(BMessage* message) override;

    // The seller block with its first baseline at y; keeps the bank name and the
    // first account number for the payment block.
    void DrawSprzedawca(float y);

    // Runs the page set-up ("Faktura setting..."), starting from the held settings;
    // B_OK when confirmed, which replaces them. Otherwise they stay.
    status_t PageSetup();
    // Prints the page once ("Drukujemy"), asking for the page set-up first when the
    // view holds no settings; cancelled set-up prints nothing. Reports nothing.
    void Print();

    // The printed area: (0, 0)-(616, 780) for the preview window's view.
    BRect PrintArea() const { return fPrintArea; }
    // The held settings, or null.
    const BMessage* Settings() const { return fSettings.get(); }

    // Asks the view to grow to the height its drawing needs (posted by Draw).
    static constexpr uint32 kMsgFitDrawing = 'pvfd';

private:
    struct Totals {
        double net = 0;
        double vat = 0;
        double gross = 0;
    };

    void UseFont(BFont* font, float size, uint16 face);
    void DrawHeader(const dbResult& invoice);
    void DrawPlaceAndDates(const dbResult& invoice);
    void DrawNabywca(const dbResult& invoice);
    float DrawPlatnosc(const dbResult& invoice);
    float DrawPozycje(float top, Totals* totals);
    void DrawRazem(float top, float y, const Totals& totals);
    float DrawDoZaplaty(float y, double gross);
    float DrawPodpisy(float y);
    void FitDrawing(float bottom);

    int64 fId;
    bool fOriginal;
    dbSQL fDb;
    std::string fBank;
    std::string fKonto;
    std::unique_ptr<BMessage> fSettings;
    BRect fPrintArea;
    BFont fFontP;
    BFont fFontS;
    BFont fFontF;
};
