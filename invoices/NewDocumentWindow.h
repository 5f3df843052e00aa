#pragma once
#include <memory>
#include <string>

#include "invoices/DocumentCommands.h"
#include "invoices/DocumentHeaderFields.h"
#include "platform/interface/ChangeGuard.h"
#include "platform/interface/BRect.h"
#include "platform/interface/BWindow.h"

class BButton;
class BTextControl;
class BView;
class CDocumentView;
class ColumnListView;
class DocumentBuyerFields;
class DocumentLineEntry;
class DocumentLineList;
class DocumentPaymentFields;
class DocumentSums;
struct DocumentHeader;
class dbSQL;

// The invoice editor ("Faktura"): header, buyer, line items and total of a new or a stored
// invoice. It has no connection of its own: every statement runs on the invoice tab's, and
// after a save it refills that tab's list under the list window's lock. The window builds
// its parts (DocumentHeaderFields, DocumentBuyerFields, DocumentLineList, DocumentLineEntry,
// DocumentSums) on its background view, routes the command codes to them, and numbers and
// saves the invoice.
class NewDocumentWindow : public BWindow {
public:
    // mainFrame: the main window's frame (placement only); view: the invoice tab;
    // id: the stored invoice's id text, or null for a new invoice; copyFrom (a new invoice
    // only): the id text of a stored invoice whose buyer, lines and payment it starts with
    // ("Kopiuj dokument"), under the next number and today's dates. Not shown yet.
    NewDocumentWindow(BRect mainFrame, CDocumentView* view, const char* id, const char* copyFrom = nullptr);
    ~NewDocumentWindow() override;

    // Centres the window on the main frame given at construction, then shows it.
    void Show() override;
    void MessageReceived(BMessage* message) override;
    // "Anuluj", Escape and the close box ask "Porzucić zmiany?" when something was changed
    // since the invoice was opened or saved; the end of the program does not ask.
    bool QuitRequested() override;

    // Header -------------------------------------------------------------------
    // Builds the controls from the header texts.
    void CreateGUI();
    // Loads the header texts of stored invoice `id`; no row leaves them as they are.
    void GetRow(const char* id);
    // The place of issue of the company data (empty when there is none).
    std::string GetMiastoFromDatabase();
    // Today's date text (the argument is not used).
    std::string GetDate(int unused);
    // Fills the client menu, the product-code menu and the term menu.
    void GetFirmy();
    void GetProdukty();
    void LoadDniFromDatabase();
    // Buyer and address of the first client named `firma`; no match changes nothing.
    void GetNabywca(const char* firma);
    // The product fields from the first product with code `kod` (quantity "1").
    void ShowProdukt(const char* kod);
    // The due date: issue date plus the days of the marked term; no term, no change.
    void ObliczTermin();
    // Limits typing: only `allowed` characters (all when empty), at most maxBytes bytes.
    void InitTextControl(BTextControl* control, const char* allowed, int maxBytes);

    // Line items -----------------------------------------------------------------
    // Appends the stored lines of invoice `id`.
    void ListProdukty(const char* id);
    // Adds a line from the product fields, or changes the line open for change, then gives
    // the focus to the start of the line entry. False when refused: an alert says why, the
    // field at fault is marked and focused, nothing else changes.
    bool AddPozycja();
    // Opens the selected line for change.
    void EditPozycja();
    // Removes the selected line.
    void DelPozycja();
    // True when a line's name is exactly `name`.
    bool SearchNazwa(const char* name) const;
    // Recomputes the total label.
    void SumaProdukty();

    // Numbering and saving -------------------------------------------------------------
    // The number after the last saved invoice, and its series.
    void GetNextNumber();
    // Writes the invoice (all or nothing) and refills the invoice list. False when refused
    // (empty number, series or buyer; an issue or sale date that does not exist; a new
    // invoice's number taken: the field is marked and an alert says why) or when the
    // database failed (said in an alert); the window then keeps everything typed.
    bool SaveDocument();

    // State, for the main window and tests.
    ColumnListView* LineList() const;
    // True for an invoice KSeF production holds, or one a correction states as its "before":
    // nothing but "Anuluj" and "Wystaw korektę" works.
    bool IsReadOnly() const { return fReadOnly; }
    // What KSeF said of the invoice, above the buttons ("" when nothing); and whether a
    // correction keeps it from change (then the note says that too).
    const std::string& KsefNote() const { return fKsefText; }
    // "Korekty: …", the corrections of this invoice ("" when none).
    const std::string& Corrections() const { return fCorrections; }
    int32 ChangePosition() const;
    const std::string& DocumentId() const { return fId; }
    DocumentPaymentFields* Payment() const { return fPayment.get(); }
    // True when something was changed since the invoice was opened or saved (a copy not
    // saved yet counts).
    bool HasChanges() const;

private:
    void CreateButtons();
    void NumberChanged();
    // The header to save, or false when a field refuses the save (said and marked).
    bool ReadHeader(DocumentHeader* header);
    // The saved invoice's row in the register (isNew: it has none yet), under its lock.
    void ReloadDocumentList(bool isNew);
    // The line above the buttons: final in KSeF production (then the window turns
    // read-only), or refused by KSeF in the environment invoices go to now.
    void ShowKsefState();
    // The corrections of this invoice, named beside the buttons.
    void ShowCorrections();
    // "Wystaw korektę": the main window opens a correction of this invoice; this closes.
    void IssueCorrection();
    // A final invoice takes its payment at once (payment is not part of the invoice).
    void StorePaymentNow();
    dbSQL& Db() const;
    // The invoice id as a number (0 for a new invoice).
    int64 IdNumber() const;

    CDocumentView* fDocumentView;
    std::string fId; // empty for a new invoice
    BRect fMainFrame;
    DocumentHeaderFields::Texts fHeader;
    std::string fBuyerText;
    std::string fAddressText;
    bool fReadOnly = false;
    bool fCopied = false; // a copy not saved yet: closing it asks
    std::string fKsefText;
    std::string fCorrections;

    BView* fBackground = nullptr;
    std::unique_ptr<DocumentHeaderFields> fHeaderFields;
    std::unique_ptr<DocumentBuyerFields> fBuyerFields;
    std::unique_ptr<DocumentLineList> fLines;
    std::unique_ptr<DocumentLineEntry> fLineEntry;
    std::unique_ptr<DocumentSums> fSums;
    std::unique_ptr<DocumentPaymentFields> fPayment;
    ChangeGuard fGuard;
    BButton* fCancelButton = nullptr;
    BButton* fSaveButton = nullptr;
    BButton* fCorrectButton = nullptr;
};
