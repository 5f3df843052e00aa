#pragma once
#include <memory>
#include <string>

#include "platform/interface/BView.h"

class BButton;
class CLVSearchBar;
class ColumnListView;
class dbSQL;

// Command codes the "Zakupy" tab sends to the main window.
enum : uint32 {
    kMsgFetchPurchases = 'zpob',    // "Pobierz z KSeF"
    kMsgShowPurchase = 'zpok',      // "Pokaż fakturę", and invoking a row
    kMsgSavePurchaseXml = 'zxml',   // "Zapisz XML..."
    kMsgPurchaseSelected = 'zpsi',  // the selection changed
};

// The "Zakupy" tab: the invoices the firm received through KSeF in the environment it works
// in now, newest first, with the buttons that fetch them, show one and save its file, and
// the search bar that finds one by seller, NIP, number or KSeF number and month. It
// owns its connection, which says nothing when the data file cannot be opened: the three
// tabs before it have said so already.
class CPurchaseView : public BView {
public:
    // Opens the connection, builds the controls and loads the list.
    explicit CPurchaseView(BRect frame);
    ~CPurchaseView() override; // closes the connection

    // Opens the data file again (read-only while it is damaged).
    void Open();
    void CreateGUI();
    // Appends one row per received invoice of the current environment, newest first (one
    // query). Does not empty the list.
    void LoadPurchases();
    // Empties the list and loads it again, keeping the selected invoice selected.
    void Reload();
    // The register id of the selected row, or 0.
    int64 SelectedId() const;
    // Enables the row buttons while a row is selected.
    void UpdateButtons();

    std::unique_ptr<dbSQL> fDbSQL;
    ColumnListView* fList = nullptr;
    CLVSearchBar* fSearch = nullptr; // "Szukaj:" and "Miesiąc:" above the list
    BButton* fFetchButton = nullptr;
    BButton* fShowButton = nullptr;
    BButton* fXmlButton = nullptr;
};
