#pragma once
#include <string>
#include <vector>

#include "platform/interface/BWindow.h"
#include "purchases/PurchaseFacts.h"

class BStringView;
class ColumnListView;
class dbSQL;

// Command codes of the window's own controls.
enum : uint32 {
    kMsgPurchaseFactSelected = 'zfsi', // a row of the facts chosen
    kMsgPurchaseFactsXml = 'zfxm',     // "Zapisz XML..."
    kMsgPurchaseFactsClose = 'zfzm',   // "Zamknij", Escape
};

// "Faktura zakupu": a received invoice, read-only, as its file states it: its facts row by
// row (PurchaseFacts), the chosen row's text in full below, and "Zapisz XML..." for the exact
// file. Reads the invoice once, when it is made, on the connection it is given (the tab's),
// which must outlive it.
class CFakturaZakupu : public BWindow {
public:
    // Not shown; a missing invoice shows an empty window that says so.
    CFakturaZakupu(BRect mainFrame, dbSQL& db, int64 id);
    ~CFakturaZakupu() override;

    void MessageReceived(BMessage* message) override;
    // Moves the window to its place by the main frame, then shows it.
    void Show() override;

    ColumnListView* Facts() const { return fFacts; }
    const char* Detail() const;

private:
    void CreateGUI();
    void ShowDetail();

    BRect fMainFrame;
    dbSQL& fDb;
    int64 fId;
    std::vector<PurchaseFacts::Fact> fRows;
    ColumnListView* fFacts = nullptr;
    BStringView* fDetail = nullptr;
};
