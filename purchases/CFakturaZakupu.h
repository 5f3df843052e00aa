#pragma once
#include <string>

#include "platform/interface/BWindow.h"

class BLooper;
class BStringView;
class PrintedDocumentView;
class dbSQL;

// Command codes of the window's own controls.
enum : uint32 {
    kMsgPurchasePrint = 'zfdr',        // "Drukuj"
    kMsgPurchaseXml = 'zfxm',     // "Zapisz XML..."
    kMsgPurchaseClose = 'zfzm',   // "Zamknij", Escape
};

// "Faktura zakupu": a received invoice, read-only, as a document: its FA(3) file drawn in
// the full layout of the printed invoice (seller, buyer, lines, sums per rate, payment,
// notes, a correction's corrected invoice and lines before and after, a foreign currency's
// rate), with KOD I for its KSeF number; "Drukuj" prints it (or saves it to PDF), "Zapisz
// XML..." writes the exact file. A file that does not read as FA(3) shows what is known and
// says why. Reads the invoice once, when it is made, on the connection it is given (the
// tab's), which must outlive it.
class CFakturaZakupu : public BWindow {
public:
    // Not shown; a missing invoice shows an empty window that says so. reportTo (may be
    // null) hears where a print went, as PrintWindow::kMsgPrinted.
    CFakturaZakupu(BRect mainFrame, dbSQL& db, int64 id, BLooper* reportTo = nullptr);
    ~CFakturaZakupu() override;

    void MessageReceived(BMessage* message) override;
    // Moves the window to its place by the main frame, then shows it.
    void Show() override;

    // The document drawn, or null when the invoice is not in the data file.
    PrintedDocumentView* Document() const { return fDocument; }
    // What the window says under the document: where the print went, or why there is none.
    const char* Status() const;

private:
    void CreateGUI(const std::string& missing);
    void Print();

    BRect fMainFrame;
    dbSQL& fDb;
    int64 fId;
    BLooper* fReportTo;
    PrintedDocumentView* fDocument = nullptr;
    BStringView* fStatus = nullptr;
};
