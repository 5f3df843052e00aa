#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/interface/BView.h"

class BButton;
class BMenuItem;
class CLVSearchBar;
class ColumnListView;
class dbSQL;

// Command codes the invoice tab sends to the main window.
enum : uint32 {
    kMsgAddDocument = 'addd',
    kMsgEditDocument = 'dlid',
    kMsgDeleteDocument = 'deld',
    kMsgPrintDocument = 'prid',
    kMsgDocumentSelected = 'dlsi',
    kMsgSendDocument = 'ksid', // "Wyślij do KSeF"
    // The list's menu.
    kMsgCopyDocument = 'cpyd', // "Kopiuj dokument"
    kMsgMarkPaid = 'mpay',     // "Oznacz jako zapłaconą..."
    kMsgMarkUnpaid = 'mupy',   // "Oznacz jako niezapłaconą"
    // "Koryguj dokument", or "Wystaw korektę" of a window, with "id" (int64) the document
    // corrected; without it, the selected row's.
    kMsgCorrectDocument = 'kord',
};

// The "Dokumenty" tab: the register of invoices with its buttons. It owns its
// connection, which the invoice editor also uses; after a save the editor shows the one
// row (ShowSaved) while holding the list's looper lock.
class CDocumentView : public BView {
public:
    // Opens the connection, builds the controls and loads the list.
    explicit CDocumentView(BRect frame);
    ~CDocumentView() override; // closes the connection

    // Buttons and list; W is the right edge of the bounds at creation.
    void CreateGUI();
    // The list's menu (a right click, or the menu key).
    void CreateListMenu();
    // Empties the list and loads it again, holding the lock of the list's window (an
    // editor calls it from its own window after a save).
    void Reload();
    // Appends one row per stored invoice, in id order, with what the KSeF register says of
    // it in the environment invoices go to now (read with one query). Does not empty the
    // list.
    void LoadDocuments();
    // Shows invoice id as it is stored now, without reading the rest: its row (or a new
    // one) takes the stored texts at the place the list's sort gives, selected and in view.
    // isNew: a new invoice (no row of it yet).
    void ShowSaved(int64 id, bool isNew = false);
    // Takes the row of invoice id (its text) out of the list, after a deletion.
    void RemoveRow(const char* id);
    // The KSeF column of invoice id again from the register (after a send's news), or of
    // every row (all: the environment changed).
    void UpdateKsef(int64 id);
    void UpdateKsefAll();
    // The "Zapłata" column of these invoices again from the data file (after marking
    // them paid or unpaid).
    void UpdatePayments(const std::vector<int64>& ids);
    // Asks the main window for a new correction of document `id` (kMsgCorrectDocument).
    void AskForCorrection(int64 id);
    // True when KSeF accepted the invoice of row index.
    bool KsefAccepted(int32 index) const;
    // Deletes the invoice and its lines in one transaction and disables the row
    // buttons. On failure nothing is deleted and an alert says why; false then.
    bool DelDocument(const char* id);

    // The date text plus days (calendar arithmetic), as "%d-%02d-%02d".
    std::string GetDateSet(const char* date, int32 days) const;
    // The days of payment term `id` as text; "0" when there is no such term.
    std::string GetIleDni(int64 id);

    // Members the main window and the invoice editor use directly.
    std::unique_ptr<dbSQL> fDbSQL;
    ColumnListView* fList = nullptr;
    CLVSearchBar* fSearch = nullptr; // "Szukaj:" above the list
    BButton* fNewButton = nullptr;
    BButton* fDeleteButton = nullptr;
    BButton* fPrintButton = nullptr;
    BButton* fEditButton = nullptr;
    BButton* fSendButton = nullptr;
    // The list's menu: "Kopiuj dokument" (one invoice), the payment marks (any number).
    BMenuItem* fCopyItem = nullptr;
    BMenuItem* fPaidItem = nullptr;
    BMenuItem* fUnpaidItem = nullptr;
    BButton* fCorrectButton = nullptr;
    BRect fFrame;
};
