#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/interface/BFont.h"
#include "platform/interface/BView.h"
#include "printing/VerificationCode.h"
#include "store/dbSQL.h"

class BMessage;
class FullInvoiceLayout;
class dbResult;

// The two layouts of the printed invoice: "Pełny", what art. 106e asks on as many pages
// as it needs, and "Klasyczny", the one-page "FAKTURA VAT" of old.
enum class InvoiceLayout { kFull, kClassic };

// One stored invoice drawn for the preview and the printed page alike, marked original or
// copy. Both layouts print the figures the FA(3) export computes.
//
// Classic: every Draw reads the invoice, the seller, the payment term and the lines again
// from the view's own connection; an invoice KSeF accepted also carries its verification
// code (KOD I) with its KSeF number in the free space right of the amount due, read once
// when the view is made. Lines whose figures FA(3) cannot compute (a rate it does not
// know) are summed as of old, and the page says so.
//
// Full: the invoice is read once, when the view is made, through the FA(3) decision, and
// laid out on its pages; an invoice whose figures cannot be computed is drawn classic.
//
// The page set-up settings live with the view, in memory only.
class PrintReviewView : public BView {
public:
    // The page area printed is the frame's bounds lowered by 200 units at the bottom.
    PrintReviewView(BRect frame, int64 id, bool original, InvoiceLayout layout = InvoiceLayout::kClassic);
    ~PrintReviewView() override;

    // The whole drawing that meets the update rectangle (the classic page: all of it).
    void Draw(BRect updateRect) override;
    void MessageReceived(BMessage* message) override;

    // The seller block with its first baseline at y; keeps the bank name and the
    // first account number for the payment block.
    void DrawSprzedawca(float y);

    // Runs the page set-up ("Faktura setting..."), starting from the held settings;
    // B_OK when confirmed, which replaces them. Otherwise they stay.
    status_t PageSetup();
    // Prints the pages once ("Drukujemy"), asking for the page set-up first when the
    // view holds no settings; a cancelled set-up prints nothing. With several marks
    // (original, then copy) each one's pages follow in the same job, one file. Says
    // nothing itself; Printed() tells where it went.
    void Print(const std::vector<bool>& marks);
    void Print() { Print({fOriginal}); }
    // After Print: "Zapisano ... w pliku ..." or "Wysłano ... do drukarki ..."; empty
    // when nothing was printed.
    const std::string& Printed() const { return fPrinted; }

    // The layout drawn: the one asked for, or classic when the figures cannot be computed.
    InvoiceLayout Layout() const { return fFull ? InvoiceLayout::kFull : InvoiceLayout::kClassic; }
    // The classic page fits its printed area (no line nor signature below 780).
    bool FitsPrintArea();
    // The printed area: (0, 0)-(616, 780) for the preview window's view; all the pages of
    // the full layout.
    BRect PrintArea() const;
    int32 CountPages() const;
    BRect PageArea(int32 page) const;
    // The verification code the page carries, or null for an invoice never accepted.
    const VerificationCode* Code() const { return fHasCode ? &fCode : nullptr; }
    // The held settings, or null.
    const BMessage* Settings() const { return fSettings.get(); }

    // Asks the view to grow to the height its drawing needs (posted by Draw).
    static constexpr uint32 kMsgFitDrawing = 'pvfd';

private:
    // An amount of the classic page: the FA(3)'s grosze, or where FA(3) has no figure, the
    // old arithmetic's double.
    struct Amount {
        double value = 0;
        int64_t grosze = 0;
        bool exact = false;
        std::string Text(int width) const;
    };
    struct Totals {
        Amount net, vat, gross;
    };

    void SetOriginal(bool original);
    std::string DocumentName(const std::vector<bool>& marks);
    void DrawClassic();
    void UseFont(BFont* font, float size, uint16 face);
    void DrawHeader(const dbResult& invoice);
    void DrawPlaceAndDates(const dbResult& invoice);
    void DrawNabywca(const dbResult& invoice);
    float DrawPlatnosc(const dbResult& invoice);
    float DrawPozycje(float top, Totals* totals);
    void DrawRazem(float top, float y, const Totals& totals);
    float DrawDoZaplaty(float y, const Amount& gross);
    float DrawPodpisy(float y);
    // KOD I for rows ending at y, right of the amount due and its words when they leave
    // room, else in the band between the words and the signatures.
    void DrawKodWeryfikacyjny(float y, const Amount& gross);
    void DrawNote();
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
    VerificationCode fCode;
    bool fHasCode = false;
    std::unique_ptr<FullInvoiceLayout> fFull;
    std::string fNote;        // why the classic page's amounts are not the FA(3)'s
    float fDrawnBottom = 0;   // the classic page's lowest point, at the last drawing
    std::string fPrinted;
};
